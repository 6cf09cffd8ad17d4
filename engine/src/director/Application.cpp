/*
 * Holds the current application, which is the one constructed last, and the GL context attributes.
 */
#include "eng/Application.h"

namespace eng {

namespace {
Application* g_instance = nullptr;
GLContextAttrs g_attrs;
}  // namespace

Application::Application() { g_instance = this; }

Application::~Application() {
    // Destroying an older instance must not unregister a newer one.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }
GLContextAttrs Application::getGLContextAttrs() { return g_attrs; }

}  // namespace eng
