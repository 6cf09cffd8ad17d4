// A clean Director per test with an empty scene running (entered by one frame), for the action tests.
#pragma once
#include <gtest/gtest.h>

#include "eng/Director.h"
#include "eng/Scene.h"

namespace engtest {

class RunningSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene_);
        step();
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }
    // One frame of the Director's loop.
    static void step(float dt = 1.f / 60.f) { eng::Director::getInstance()->mainLoop(dt); }

    eng::Scene* scene_ = nullptr;
};

}  // namespace engtest
