// The scrolling pickers: the grid, the slider that mirrors the scroll, a choice written into the
// player and announced, and closing without a choice.
#include <gtest/gtest.h>

#include "Entity/Yanse.h"
#include "Entity/YanseList.h"
#include "GUI/Game/Drawing/TuAnSelectForm.h"
#include "GUI/Game/Treatment/YaSelectForm.h"
#include "GUI/Game/Drawing/YanseSelectForm.h"
#include "support/Screens.h"

namespace {

using testsupport::GameScreenTest;

class PickerTest : public GameScreenTest {
protected:
    template <class T>
    T* open(Form* made) {
        EXPECT_NE(made, nullptr);
        if (!made) return nullptr;
        eng::Director::getInstance()->getRunningScene()->addChild(made);
        h().seconds(0.8);  // the popup's arrival
        return dynamic_cast<T*>(made);
    }
    eng::Node* cell(ScrollViewSelectForm* picker, int i) { return picker->getScrollView()->getChildByTag(i); }
};

TEST_F(PickerTest, TheGridHasOneRowMoreThanItsEntriesNeed) {
    ASSERT_NE(enter(0, ""), nullptr);
    auto* picker = open<YaSelectForm>(UIFactory::getInstance()->showYaSelectForm(7));
    ASSERT_NE(picker, nullptr);
    eng::ui::ScrollView* view = picker->getScrollView();
    const float ch = picker->getCellHeight(), cw = picker->getCellWidth();
    ASSERT_GT(ch, 0);
    struct Case {
        int entries;
        float viewRows;
        float containerRows;  // after the layout
        bool bar;             // the scroll bar shows: some entry lies outside the view
    };
    // Nine entries in a view taller than four cells: the container keeps its size and the entries
    // fill its top three rows, with no bar. Ten in a view three cells high: four rows, entry 9 alone
    // at the left, and the bar.
    for (const Case& c : {Case{9, 4.5f, 4.5f, false}, Case{10, 3.0f, 4.0f, true}}) {
        SCOPED_TRACE(c.entries);
        view->removeAllChildren();
        view->setContentSize(eng::Size(3 * cw, c.viewRows * ch));
        view->setInnerContainerSize(eng::Size(3 * cw, c.viewRows * ch));
        std::vector<eng::ui::ImageView*> entries;
        for (int i = 0; i < c.entries; ++i) entries.push_back(eng::ui::ImageView::create("ya_07_baiya.png", eng::ui::TextureResType::PLIST));
        picker->SetScorllViewItems(entries);
        const float height = view->getInnerContainerSize().height;
        EXPECT_FLOAT_EQ(height, c.containerRows * ch);
        EXPECT_FLOAT_EQ(cell(picker, 0)->getPositionY(), height - 0.5f * ch);
        EXPECT_FLOAT_EQ(cell(picker, 8)->getPositionY(), height - 2.5f * ch);
        EXPECT_FLOAT_EQ(cell(picker, 8)->getPositionX(), 2.5f * cw);
        if (c.entries == 10) {
            EXPECT_FLOAT_EQ(cell(picker, 9)->getPositionX(), 0.5f * cw);
            EXPECT_FLOAT_EQ(cell(picker, 9)->getPositionY(), 0.5f * ch);
        }
        EXPECT_EQ(cell(picker, 4)->getChildByTag(ScrollViewSelectForm::kEntryTag), entries[4]);
        EXPECT_EQ(picker->getSlider()->getPercent(), 0);
        EXPECT_EQ(picker->getSlider()->isVisible(), c.bar);
    }
    // The slider drives the scroll and the scroll drives the slider.
    eng::ui::Slider* slider = picker->getSlider();
    const float range = view->getInnerContainerSize().height - view->getContentSize().height;
    slider->setPercent(50);
    picker->onSliderEvent(slider, eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
    EXPECT_NEAR(view->getInnerContainerPosition().y, -0.5f * range, 0.5f);
    view->jumpToBottom();
    EXPECT_EQ(slider->getPercent(), 100);
    view->jumpToTop();
    EXPECT_EQ(slider->getPercent(), 0);
}

TEST_F(PickerTest, AChoiceIsStoredAnnouncedAndShownAndTheCloseButtonChangesNothing) {
    GameForm* f = enter(0, "");
    ASSERT_NE(f, nullptr);
    Player* p = EntityMgr::getInstance()->player;

    auto* colours = open<YanseSelectForm>(UIFactory::getInstance()->showYanseSelectForm());
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(UIFactory::getInstance()->showYanseSelectForm(), nullptr) << "one colour picker at a time";
    ASSERT_EQ(static_cast<int>(colours->getItems().size()), p->yanseList->getYanseNum());
    h().tap(testsupport::centre(cell(colours, 3)));
    EXPECT_EQ(p->yanseIndex, 3);
    EXPECT_EQ(notifications("YanseTuanChange"), 1u);
    EXPECT_EQ(f->getYanseSet()->getColor(), p->yanseList->getYanseByID(3)->getColor());
    h().seconds(0.6);
    EXPECT_EQ(run_.form<YanseSelectForm>(WINDOW_YANSE_SELECT), nullptr);

    auto* patterns = open<TuAnSelectForm>(UIFactory::getInstance()->showTuanSelectForm());
    ASSERT_NE(patterns, nullptr);
    h().tap(testsupport::centre(cell(patterns, 5)));
    EXPECT_EQ(p->tuAnIndex, 5);
    EXPECT_EQ(notifications("YanseTuanChange"), 2u);
    EXPECT_EQ(f->getTuanSet()->getTextureName(), "tuan_06.png");
    // Each picker answers its opening and each choice with a sound.
    EXPECT_EQ(sounds(SOUND_PICKER_OPEN), 2u);
    EXPECT_EQ(sounds(SOUND_PICK), 2u);
    h().seconds(0.6);

    // Closing leaves the indices and posts nothing.
    auto* teeth = open<YaSelectForm>(UIFactory::getInstance()->showYaSelectForm(12));
    ASSERT_NE(teeth, nullptr);
    EXPECT_EQ(dynamic_cast<eng::ui::ImageView*>(cell(teeth, 8)->getChildByTag(ScrollViewSelectForm::kEntryTag))->getTextureName(),
              "ya_12_hongbaoshi.png");
    const int ya = p->yaIndex;
    auto close = h().findNode("Button_close");
    ASSERT_TRUE(close.has_value());
    h().tap(*close);
    h().seconds(0.6);
    EXPECT_EQ(run_.form<YaSelectForm>(WINDOW_YA_SELECT), nullptr);
    EXPECT_EQ(p->yaIndex, ya);
    EXPECT_EQ(notifications("KongyaSelected"), 0u);
    EXPECT_EQ(notifications("YanseTuanChange"), 2u);
    EXPECT_EQ(run_.errors(), std::vector<std::string>{});
}

}  // namespace
