/*
 * Presses the back key and opens message boxes inside a running scene, then checks what the player
 * and the host would notice. Results are read from three places: the form manager's message box
 * slot, the nodes themselves, and the recorded "form", "host" and "sound" events. Most checks
 * depend on time, so frames are stepped by hand between a tap and its expected effect, at 60 to
 * the second. A new action's first frame counts no time, so 20 frames move an animation on by
 * 19/60 s. Answers go into lists that outlive the boxes and, where needed, the handlers too.
 */
#include <gtest/gtest.h>

#include "App/Chomper.h"
#include "App/GameScene.h"
#include "App/HomeScene.h"
#include "App/LogoScene.h"
#include "App/ModeSelectScene.h"
#include "App/SelectScene.h"
#include "GUI/BaseControl.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Dialog_Yes.h"
#include "GUI/Dialog_YesNo.h"
#include "gui/FormTestSupport.h"
#include "GUI/MessageText.h"
#include "Orb/OrbJni.h"
#include "Orb/OrbJniDesktop.h"
#include "eng/EventDispatcher.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/Text.h"

namespace {

using testsupport::FormTest;
using testsupport::TestForm;

class DialogTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The layout comes from the sources; texts from the fixture config.
        eng::FileUtils::getInstance()->addSearchPath(testsupport::sourceDir() + "/assets/UI");
        // The host bridge is a singleton, so a default backend is installed before a scene or box
        // can ask it anything.
        OrbJni::getInstance()->setBackend(std::make_unique<OrbJniDesktop>(OrbJniDesktop::Options{}));
    }
    void TearDown() override {
        // Drops a backend with canned answers, such as the one NativeAdMakesRoomUnderTheCard
        // installs, so that it does not reach the next test.
        OrbJni::getInstance()->setBackend(std::make_unique<OrbJniDesktop>(OrbJniDesktop::Options{}));
        FormTest::TearDown();
    }
    // Dispatch runs the listeners before it returns, so tests can check the effect without
    // stepping a frame. A scene change is the exception: it is only queued here.
    void back() {
        eng::EventKeyboard key(eng::EventKeyboard::KeyCode::KEY_BACK, false);
        eng::Director::getInstance()->getEventDispatcher()->dispatchEvent(&key);
    }
    // Runs scene in place of the test's own and gives it a form that leaves the back key to it.
    TestForm* inScene(eng::Scene* scene) {
        eng::Director::getInstance()->replaceScene(scene);
        // The replacement becomes the running scene on the next frame. scene_ must then be updated
        // before addForm, which adds the form to whatever scene_ points to.
        frames(1);
        scene_ = scene;
        return addForm(WINDOW_DRAW);
    }
    // Matches the raw text of the event, so the order of the fields matters. The comma after 10
    // keeps an id such as 100 from being counted.
    size_t boxesOpened() const {
        size_t n = 0;
        for (const auto& e : events("form")) n += e.find("\"op\":\"open\",\"id\":10,") != std::string::npos;
        return n;
    }
    // Null when the slot is empty or holds something other than a dialog. With two boxes open it
    // gives the one opened last.
    DialogBase* box() const {
        return dynamic_cast<DialogBase*>(UIManager::getInstance()->findForm(WINDOW_MESSAGE_BOX));
    }
    // Counts from the recorded events so far, so a test that cares about one step takes the number
    // before it and compares.
    size_t hostCalls(const std::string& method) const {
        size_t n = 0;
        for (const auto& e : events("host")) n += method == testsupport::parsed(e)["call"].GetString();
        return n;
    }
};

TEST_F(DialogTest, BackKeyPerScene) {
    auto* chomper = Chomper::getInstance();
    chomper->curSceneId = SCENE_HOME;

    inScene(LogoScene::create());
    // The baseline leaves out calls made while the scene was starting.
    size_t before = hostCalls("ExitAD");
    back();
    EXPECT_EQ(hostCalls("ExitAD"), before + 1);
    inScene(HomeScene::create());
    back();
    EXPECT_EQ(hostCalls("ExitAD"), before + 2);

    // Keys other than back do nothing.
    eng::EventKeyboard menu(eng::EventKeyboard::KeyCode::KEY_MENU, false);
    eng::Director::getInstance()->getEventDispatcher()->dispatchEvent(&menu);
    EXPECT_EQ(hostCalls("ExitAD"), before + 2);

    inScene(SelectScene::create());
    // Set after the scene is in place, so that the change to SCENE_HOME checked below can come
    // only from the key press.
    chomper->curSceneId = SCENE_SELECT;
    back();
    EXPECT_EQ(chomper->curSceneId, SCENE_HOME);
    // No frame has run since the press, so the home scene is still the queued one and not yet the
    // running one.
    EXPECT_NE(dynamic_cast<HomeScene*>(eng::Director::getInstance()->getNextScene()), nullptr);

    // The mode selection and a scene that is none of the game's: nothing at all.
    for (bool modeSelect : {true, false}) {
        inScene(modeSelect ? ModeSelectScene::create() : eng::Scene::create());
        chomper->curSceneId = SCENE_MODE_SELECT;
        // Takes in host calls of all kinds, not just ExitAD, so any reaction to the key would
        // show.
        size_t hostBefore = events("host").size();
        back();
        EXPECT_EQ(chomper->curSceneId, SCENE_MODE_SELECT);
        EXPECT_EQ(box(), nullptr);
        EXPECT_EQ(events("host").size(), hostBefore);
    }
}

TEST_F(DialogTest, BackKeyInTheGameSceneAsksThenCloses) {
    inScene(GameScene::create());
    addForm(WINDOW_PHOTO);  // two forms hear the key: one press still acts once

    back();
    DialogBase* first = box();
    ASSERT_NE(dynamic_cast<Dialog_YesNo*>(first), nullptr);
    EXPECT_EQ(first->getText(), "Go home?");
    EXPECT_EQ(first->getParent(), scene_);
    EXPECT_EQ(first->getLocalZOrder(), 200);
    EXPECT_EQ(boxesOpened(), 1u);

    frames(1);
    // The second press removes the box from its parent. Without this extra reference the box could
    // be freed there, and the getParent check below would read a dead object.
    eng::RefPtr<DialogBase> keep(first);
    back();
    EXPECT_EQ(first->getParent(), nullptr);  // removed without an answer
    keep = nullptr;
    frames(1);
    EXPECT_EQ(box(), nullptr);
    // Still one: the second press closed the box and did not open another.
    EXPECT_EQ(boxesOpened(), 1u);

    // While the well-done screen has the key switched off, nothing happens.
    EntityMgr::getInstance()->createPlayer()->backKeyEnabled = false;
    back();
    EXPECT_EQ(box(), nullptr);
}

TEST_F(DialogTest, AnsweringYesToTheBackKeyQuestionGoesHomeEvenWhenTheAskingFormIsGone) {
    TestForm* asking = inScene(GameScene::create());
    Chomper::getInstance()->curSceneId = SCENE_GAME;
    back();
    auto* yesNo = dynamic_cast<Dialog_YesNo*>(box());
    ASSERT_NE(yesNo, nullptr);
    // The question has to be answered without the form that asked it, so the answer must not run
    // through that form.
    scene_->removeChild(asking, true);
    frames(20);  // popped in
    yesNo->onYesButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(Chomper::getInstance()->curSceneId, SCENE_GAME);  // told after the shrink
    // Yes is reported after the shrink. 27 frames advance it by 26/60, about 0.43 s, which is
    // enough for the answer and the removal of the box.
    frames(27);
    EXPECT_EQ(Chomper::getInstance()->curSceneId, SCENE_HOME);
    EXPECT_EQ(box(), nullptr);
}

// A form and a control that can be a box's handler.
struct AnsweringForm : TestForm {
    AnsweringForm() : TestForm(WINDOW_PHOTO) {}
    void onAnswer(MBCLICK_TYPE a, void*) { heard.push_back(static_cast<int>(a)); }
    // Static, because the list is read after the form or control that would have written to it has
    // been freed.
    static inline std::vector<int> heard;
};
struct AnsweringControl : BaseControl {
    // The offset of 10 tells a control's answer from a form's in the shared list.
    void onAnswer(MBCLICK_TYPE a, void*) { AnsweringForm::heard.push_back(10 + static_cast<int>(a)); }
};

TEST_F(DialogTest, ABoxDoesNotCallAFormOrControlThatIsGone) {
    struct Case {
        const char* what;
        bool removeTarget;
        std::vector<int> heard;
    };
    const Case cases[] = {
        {"form kept", false, {MBCLICK_NO}},      {"form gone", true, {}},
        {"control kept", false, {10 + MBCLICK_NO}}, {"control gone", true, {}},
    };
    for (const Case& c : cases) {
        AnsweringForm::heard.clear();
        // The label also selects the kind of target, so a control case must keep a name that
        // starts with "control".
        const bool control = std::string(c.what).starts_with("control");
        eng::Node* node = nullptr;
        AlertHandler handler;
        // Generic because the form and the control have different types and member pointers. The
        // node is autoreleased here, so it must be added to the scene before the next frame.
        auto aim = [&](auto* target, auto member) {
            target->init();
            target->autorelease();
            handler.target = target;
            handler.memberCallback = msgbox_selector(member);
            node = target;
        };
        if (control) {
            aim(new AnsweringControl, &AnsweringControl::onAnswer);
        } else {
            aim(new AnsweringForm, &AnsweringForm::onAnswer);
        }
        scene_->addChild(node);
        frames(1);  // the scene is the only owner now
        showMessageBox("Sure?", handler, MT_YES_NO);
        auto* dialog = dynamic_cast<Dialog_YesNo*>(box());
        ASSERT_NE(dialog, nullptr) << c.what;
        if (c.removeTarget) scene_->removeChild(node, true);  // freed here: nothing else holds it
        dialog->onNoButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
        // Checked with no frame in between, since No is reported at the tap.
        EXPECT_EQ(AnsweringForm::heard, c.heard) << c.what;
        // Lets the box shrink and leave, so that box() finds the next case's dialog and not this
        // one.
        frames(30);
        if (!c.removeTarget) scene_->removeChild(node, true);
    }
}

struct Recorder {
    static inline std::vector<int> answers;
    // Adds 100 when data is not null, so an unexpected pointer would change the recorded answer.
    static void plain(MBCLICK_TYPE a, void* data) { answers.push_back(static_cast<int>(a) + (data ? 100 : 0)); }
};

struct Target : eng::Ref {
    void onAnswer(MBCLICK_TYPE a, void*) { answers.push_back(static_cast<int>(a)); }
    std::vector<int> answers;
};

TEST_F(DialogTest, OneButtonBoxShowsItsTextAndClosesOnYes) {
    showMessageBoxID("Item1");
    auto* yes = dynamic_cast<Dialog_Yes*>(box());
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->getText(), "Saved!");
    auto* label = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(yes->getMessageRoot(), "Label_text"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(eng::ui::Helper::seekWidgetByName(yes->getMessageRoot(), "Button_no")->isVisible());
    EXPECT_FALSE(eng::ui::Helper::seekWidgetByName(yes->getMessageRoot(), "Panel_2")->isVisible());
    // Pops in from scale 0 in 0.3 s.
    EXPECT_EQ(yes->getMessageBox()->getScaleX(), 0.0f);
    frames(20);
    EXPECT_NEAR(yes->getMessageBox()->getScaleX(), 1.0f, 1e-4f);
    yes->onYesButtonClicked(nullptr, eng::ui::Widget::TouchEventType::BEGAN);
    EXPECT_NE(box(), nullptr);  // only the end of a touch answers
    yes->onYesButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    // Opening the box, the touch that began and the touch that ended make one sound between them.
    EXPECT_EQ(events("sound").size(), 1u);
    frames(26);
    EXPECT_EQ(box(), nullptr);
    // A missing message still shows a box, with no text.
    showMessageBoxID("Item7");
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getText(), "");
}

TEST_F(DialogTest, TwoButtonAnswersAndWhenTheHandlerHearsThem) {
    Recorder::answers.clear();
    Target target;
    AlertHandler both;
    both.target = &target;
    both.memberCallback = msgbox_selector(&Target::onAnswer);
    // With both kinds of callback set, the plain function gets the answer and target.answers stays
    // empty.
    both.callback = &Recorder::plain;  // takes precedence
    showMessageBox("Really?", both, MT_YES_NO);
    auto* first = dynamic_cast<Dialog_YesNo*>(box());
    ASSERT_NE(first, nullptr);
    first->onNoButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(Recorder::answers, std::vector<int>{MBCLICK_NO});  // at the tap
    first->onNoButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    first->onYesButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    frames(30);
    EXPECT_EQ(Recorder::answers.size(), 1u);  // later taps during the shrink are ignored
    EXPECT_TRUE(target.answers.empty());
    EXPECT_EQ(box(), nullptr);

    AlertHandler member;
    member.target = &target;
    member.memberCallback = msgbox_selector(&Target::onAnswer);
    showMessageBox("Sure?", member, MT_YES_NO);
    auto* second = dynamic_cast<Dialog_YesNo*>(box());
    ASSERT_NE(second, nullptr);
    second->onYesButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    // 22 frames count as 21/60 = 0.35 s and Yes is still unreported; five more reach about 0.43 s
    // and it has arrived. No, in contrast, was heard at the tap.
    frames(22);  // 0.35 s
    EXPECT_TRUE(target.answers.empty());
    frames(5);
    EXPECT_EQ(target.answers, std::vector<int>{MBCLICK_YES});
    EXPECT_GE(hostCalls("hideBannerAD"), 2u);
    EXPECT_GE(hostCalls("hideNativeAd"), 4u);  // each box hides it twice as it goes
}

// The manager keeps one entry per window id, so the newer box takes the slot while the older one
// stays in the scene. An empty slot therefore does not prove that no box is on screen.
TEST_F(DialogTest, TwoBoxesAtOnceAndTheSlot) {
    showMessageBox("one", AlertHandler{}, MT_YES_NO);
    DialogBase* one = box();
    showMessageBox("two");
    DialogBase* two = box();
    ASSERT_NE(one, two);
    EXPECT_EQ(one->getParent(), scene_);
    EXPECT_EQ(two->getParent(), scene_);
    frames(1);
    scene_->removeChild(one);
    EXPECT_EQ(box(), nullptr);  // the slot empties although the second is still shown
    EXPECT_EQ(two->getParent(), scene_);
}

TEST_F(DialogTest, NativeAdMakesRoomUnderTheCard) {
    OrbJniDesktop::Options options;
    options.answers["isNativeLoaded"] = true;
    options.answers["isNativeWithPop"] = true;
    // Must come before the box is opened: the card's position is checked below with no frame in
    // between.
    OrbJni::getInstance()->setBackend(std::make_unique<OrbJniDesktop>(options));
    showMessageBox("With an ad", AlertHandler{}, MT_YES_NO);
    auto* dialog = dynamic_cast<Dialog_YesNo*>(box());
    ASSERT_NE(dialog, nullptr);
    eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::ui::ImageView* card = dialog->getMessageBox();
    const float h = card->getContentSize().height;
    // The card moves up by 0.4 of its own height. A card 300 high in a window 720 high would have
    // its centre at 360 + 120 = 480.
    EXPECT_NEAR(card->getPositionY(), win.height * 0.5f + h * 0.4f, 1e-3f);
    eng::ui::Widget* panel = eng::ui::Helper::seekWidgetByName(dialog->getMessageRoot(), "Panel_2");
    EXPECT_NEAR(panel->getPositionY(), card->getPositionY() - h * 0.5f - panel->getContentSize().height + 25, 1e-3f);
    EXPECT_EQ(dialog->getAdArea().size, panel->getContentSize());

    frames(34);  // 0.57 s: not yet
    EXPECT_EQ(hostCalls("showNativeAdWithRect"), 0u);
    // The ad is requested between the 34th and the 38th frame, and once only.
    frames(4);
    EXPECT_EQ(hostCalls("showNativeAdWithRect"), 1u);
}

TEST_F(DialogTest, NoAdKeepsTheCardCentred) {
    showMessageBox("Plain", AlertHandler{}, MT_YES_NO);
    auto* dialog = dynamic_cast<Dialog_YesNo*>(box());
    ASSERT_NE(dialog, nullptr);
    eng::Size win = eng::Director::getInstance()->getWinSize();
    EXPECT_EQ(dialog->getMessageBox()->getPosition(), eng::Vec2(win.width * 0.5f, win.height * 0.5f));
    // Longer than the 38 frames after which the ad case has made its request, so a late call would
    // be seen.
    frames(40);
    EXPECT_EQ(hostCalls("showNativeAdWithRect"), 0u);
    EXPECT_EQ(hostCalls("isNativeWithPop"), 0u);  // asked only when a native ad is ready
}

}  // namespace
