// The base of the game screen's scrolling pickers: a popup frame holding a three-column grid of
// entries in a vertical scroll view, a slider that mirrors the scroll position, and a close button.
// A derived picker supplies the entry pictures and says what choosing entry i does.
#pragma once
#include <string>
#include <vector>

#include "GUI/Form.h"
#include "eng/ui/ScrollView.h"
#include "eng/ui/Slider.h"

namespace eng::ui {
class ImageView;
}

class ScrollViewSelectForm : public Form {
public:
    static constexpr int kColumns = 3;
    static constexpr int kEntryTag = 10000;
    static constexpr const char* kLayoutFile = "UI_Yanse_Tuan_Select.json";
    static constexpr const char* kCellFrame = "ui_tangkuang_04.png";

    explicit ScrollViewSelectForm(WINDOW_ID id);
    // Releases the entry pictures.
    ~ScrollViewSelectForm() override;

    // The popup frame, the grid's scroll view, the slider and the close button; false when the form
    // base or the layout cannot be made.
    bool init() override;
    // The picker answers its opening with a sound.
    void onEnter() override;

    // Lays the entries out in the grid, entry i in cell i (tag i); the list is retained.
    void SetScorllViewItems(const std::vector<eng::ui::ImageView*>& entries);
    // Entry index was chosen; the base does nothing.
    virtual void onNodeTouch(int index);
    // Writes "picker": the window id and each entry's world centre and whether the scroll view shows
    // it now.
    void writeState(StateJson& w) const override;

    void onItemTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onSliderEvent(eng::Ref* sender, eng::ui::Slider::EventType type);
    void onScrollEvent(eng::Ref* sender, eng::ui::ScrollView::EventType type);
    void onCloseButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    eng::ui::ScrollView* getScrollView() const { return scrollView; }
    eng::ui::Slider* getSlider() const { return scrollSlider; }
    eng::ui::Widget* getFrame() const { return frame_; }
    const std::vector<eng::ui::ImageView*>& getItems() const { return items; }
    float getCellWidth() const { return cellWidth; }
    float getCellHeight() const { return cellHeight; }

protected:
    // A picture view of a sprite-sheet frame.
    static eng::ui::ImageView* framePicture(const std::string& name);
    // Plays the popup's leaving motion, then removes it from its parent with clean-up. Touches on the
    // popup are ignored from here on, so a second choice cannot follow the first.
    void close();
    bool isClosing() const { return closing_; }

    eng::ui::ScrollView* scrollView = nullptr;
    eng::ui::Slider* scrollSlider = nullptr;
    float cellWidth = 0;
    float cellHeight = 0;
    std::vector<eng::ui::ImageView*> items;

private:
    void releaseItems();

    eng::ui::Widget* frame_ = nullptr;
    bool closing_ = false;
};
