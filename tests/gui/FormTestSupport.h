// Forms for the tests and a running scene to put them in.
#pragma once
#include "GUI/Form.h"
#include "GUI/UIFactory.h"
#include "eng/Scene.h"
#include "support/InProcess.h"

namespace testsupport {

class TestForm : public Form {
public:
    explicit TestForm(WINDOW_ID id, bool initOk = true) : Form(id), initOk_(initOk) {}
    bool init() override { return Form::init() && initOk_; }
    void onDone() { ++done; }
    int done = 0;

private:
    bool initOk_;
};

class FormTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene_);
        frames(1);
    }
    // A form added to the running scene.
    TestForm* addForm(WINDOW_ID id) {
        auto* f = new TestForm(id);
        f->init();
        f->autorelease();
        scene_->addChild(f);
        return f;
    }
    eng::Scene* scene_ = nullptr;
};

}  // namespace testsupport
