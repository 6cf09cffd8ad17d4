/*
 * Owns the process's application object and passes the activity's pause and resume on to it.
 * Loading the library stores the Java VM, then sets the host backend, then builds the application;
 * pause and resume do nothing while there is none.
 */
#include "Main.h"

#include "Orb/OrbJni.h"
#include "App/AppDelegate.h"
#include "OrbJniJava.h"
#include "eng/Application.h"
#include "eng/Log.h"

namespace {

eng::Application* g_app = nullptr;

eng::Application* makeApplication() { return new AppDelegate(); }

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    OrbJniJava::setJavaVM(vm);
    // The activity class is visible from this thread only: find it now, once.
    if (auto backend = OrbJniJava::create(vm)) OrbJni::getInstance()->setBackend(std::move(backend));
    // Comes after setBackend, so host calls made while the application is constructed already have
    // their backend.
    molaroo_native_init();
    return JNI_VERSION_1_6;
}

void molaroo_native_init() {
    ENG_LOGD("main", "native init: creating the application");
    eng::Application* previous = g_app;
    g_app = makeApplication();
    delete previous;
}

eng::Application* molaroo_application() { return g_app; }

JNIEXPORT void JNICALL Java_org_molaroo_host_HostActivity_nativeOnPause(JNIEnv*, jclass) {
    if (g_app) g_app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_org_molaroo_host_HostActivity_nativeOnResume(JNIEnv*, jclass) {
    if (g_app) g_app->applicationWillEnterForeground();
}

}  // extern "C"
