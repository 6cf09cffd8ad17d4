// Shared by the engine's node, director, input and sprite tests: a clean Director with a 720x1280
// view per test, and a log capture that counts error lines.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "eng/Director.h"
#include "eng/GLView.h"
#include "eng/Log.h"
#include "eng/Scene.h"

namespace engtest {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        eng::GLView* view = eng::GLView::createPlain(720, 1280);
        view->setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::SHOW_ALL);
        d->setOpenGLView(view);
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }

    // A running scene (entered by one frame).
    eng::Scene* runScene() {
        eng::Scene* s = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(s);
        frame();
        return s;
    }
    static void frame(float dt = 1.f / 60.f) { eng::Director::getInstance()->mainLoop(dt); }
};

// Collects log lines for the lifetime of the object.
class LogCapture {
public:
    LogCapture() {
        eng::setLogSink([this](eng::LogPriority p, std::string_view tag, std::string_view msg) {
            lines.emplace_back(p, std::string(tag) + ": " + std::string(msg));
        });
    }
    ~LogCapture() { eng::setLogSink({}); }
    int errors() const {
        int n = 0;
        for (auto& [p, m] : lines) n += p >= eng::LogPriority::Error;
        return n;
    }
    bool contains(const std::string& text) const {
        for (auto& [p, m] : lines)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    std::string all() const {
        std::string s;
        for (auto& [p, m] : lines) s += m + "\n";
        return s;
    }
    std::vector<std::pair<eng::LogPriority, std::string>> lines;
};

}  // namespace engtest
