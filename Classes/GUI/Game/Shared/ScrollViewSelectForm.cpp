/*
 * Shows a popup with a scrollable grid of pictures, a slider coupled to the scroll position and an
 * elastic entrance and exit. init() must run first, because it finds the scroll view and measures
 * the cell size that SetScorllViewItems() lays the grid out with. Each cell carries its entry's
 * index as tag, which onItemTouch() hands to onNodeTouch(). Slider and scroll view update each
 * other through their two event handlers. Once closing_ is set, cell and close button touches are
 * ignored until the navigator dismisses the form.
 */
#include "GUI/Game/Shared/ScrollViewSelectForm.h"

#include "Entity/SoundManage.h"
#include "GUI/DesignSize.h"
#include "GUI/Navigator.h"
#include "Orb/OrbJni.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;
}  // namespace

ScrollViewSelectForm::ScrollViewSelectForm(WINDOW_ID id) : Form(id) {}

ScrollViewSelectForm::~ScrollViewSelectForm() { releaseItems(); }

// Gives back the one reference held on each entry. Pictures still attached to a cell live on
// through their parent.
void ScrollViewSelectForm::releaseItems() {
    for (eng::ui::ImageView* entry : items) entry->release();
    items.clear();
}

bool ScrollViewSelectForm::init() {
    if (!Form::init()) return false;
    rootWidget = eng::ui::LayoutReader::getInstance()->widgetFromJsonFile(kLayoutFile);
    if (!rootWidget) {
        ENG_ASSERT_LINE();
        return false;
    }
    // The root covers the whole window and takes every touch, so the screen below waits while the
    // popup is open.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    rootWidget->setContentSize(win);
    rootWidget->setTouchEnabled(true);
    addChild(rootWidget, 1);

    addBannerStrip();

    frame_ = seek<eng::ui::Widget>(rootWidget, "Image_tangkuang");
    // Only the position is scaled to the window here; the frame keeps its size.
    if (frame_) frame_->setPosition(frame_->getPositionX() * SCALE_W, frame_->getPositionY() * SCALE_H);

    scrollView = seek<eng::ui::ScrollView>(frame_, "ScrollView_tangkuang");
    if (scrollView) {
        // The layout's sample cell serves only as a measure. Its size is read before the removal,
        // since removing it may destroy it.
        if (auto* cell = seekWidget(scrollView, "Image_item")) {
            cellWidth = cell->getContentSize().width;
            cellHeight = cell->getContentSize().height;
            if (cell->getParent()) cell->getParent()->removeChild(cell, true);
        } else {
            // Without the template the entries still get square cells across the view.
            cellWidth = cellHeight = scrollView->getContentSize().width / static_cast<float>(kColumns);
        }
        scrollView->addEventListener(
            [this](eng::Ref* s, eng::ui::ScrollView::EventType t) { onScrollEvent(s, t); });
    }
    scrollSlider = seek<eng::ui::Slider>(frame_, "Slider_tangkuang");
    if (scrollSlider) {
        scrollSlider->addEventListener([this](eng::Ref* s, eng::ui::Slider::EventType t) { onSliderEvent(s, t); });
    }
    if (auto* close = seek<eng::ui::Button>(frame_, "Button_close")) {
        close->addTouchEventListener([this](eng::Ref* s, TouchType t) { onCloseButtonClicked(s, t); });
    }
    NodeElasticAppear(frame_);
    return true;
}

// Takes one reference on each entry and drops those on the previous list. When a caller passes
// items itself, this exchange is skipped, as releasing would empty the very list being shown; its
// entries must then already hold the reference that releaseItems() gives back.
void ScrollViewSelectForm::SetScorllViewItems(const std::vector<eng::ui::ImageView*>& entries) {
    if (&entries != &items) {
        // Retain the new list first: it may share pictures with the old one.
        for (eng::ui::ImageView* entry : entries) entry->retain();
        releaseItems();
        items = entries;
    }
    if (!scrollView) return;
    const int n = static_cast<int>(items.size());
    // One more than the full rows, so a partly filled last row has space. With 3 columns, say, 7
    // entries give 3 rows; 6 entries also give 3, the lowest one empty.
    const int rows = n / kColumns + 1;
    const float needed = static_cast<float>(rows) * cellHeight;
    const float h = scrollView->getInnerContainerSize().height;
    const float w = scrollView->getInnerContainerSize().width;
    const bool grows = needed >= h;
    if (grows) scrollView->setInnerContainerSize(eng::Size(w, needed));

    for (int i = 0; i < n; ++i) {
        const float x = cellWidth * 0.5f + cellWidth * static_cast<float>(i % kColumns);
        // Entries run from the top down while y grows upwards. In a grown container with 3 columns
        // and 7 entries, entry 0 sits at 2.5 cell heights and entry 6 at 0.5. Otherwise the rows
        // are measured down from the container's top edge h, which keeps a short list at the top.
        const float y = grows ? (static_cast<float>(n / kColumns) + 0.5f - static_cast<float>(i / kColumns)) * cellHeight
                              : h - (static_cast<float>(i / kColumns) + 0.5f) * cellHeight;
        // Every cell's frame is drawn below every picture (frames at z 0, the cells holding the
        // pictures at z 1), so the frames batch together and so do the pictures, however many cells.
        auto* back = eng::ui::ImageView::create(kCellFrame, eng::ui::TextureResType::PLIST);
        back->setPosition(x, y);
        scrollView->addChild(back, 0);
        auto* cell = eng::ui::Widget::create();
        cell->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        cell->setContentSize(back->getContentSize());
        cell->setPosition(x, y);
        scrollView->addChild(cell, 1);
        eng::ui::ImageView* entry = items[i];
        // The picture may still hang in an earlier cell and must leave it before joining the new
        // one. The reference held by items keeps it alive in between.
        if (entry->getParent()) entry->removeFromParentAndCleanup(false);
        cell->addChild(entry, 0, kEntryTag);
        const eng::Size s = cell->getContentSize();
        entry->setPosition(s.width / 2, s.height / 2);
        cell->setTag(i);
        cell->setTouchEnabled(true);
        cell->addTouchEventListener([this](eng::Ref* s, TouchType t) { onItemTouch(s, t); });
    }
    if (scrollSlider) {
        scrollSlider->setPercent(0);
        // The bar is shown only when some entries lie outside the view.
        const int filledRows = (n + kColumns - 1) / kColumns;
        scrollSlider->setVisible(static_cast<float>(filledRows) * cellHeight > scrollView->getContentSize().height);
    }
}

void ScrollViewSelectForm::onEnter() {
    Form::onEnter();
    SoundManage::getInstance()->playSound(SOUND_PICKER_OPEN);
}

// Receives the index of the chosen cell and does nothing here. onItemTouch() does not close the
// popup after this call, so a choice that should close it has to do so itself.
void ScrollViewSelectForm::onNodeTouch(int) {}

eng::ui::ImageView* ScrollViewSelectForm::framePicture(const std::string& name) {
    return eng::ui::ImageView::create(name, eng::ui::TextureResType::PLIST);
}

void ScrollViewSelectForm::onItemTouch(eng::Ref* sender, TouchType type) {
    auto* cell = dynamic_cast<eng::Node*>(sender);
    if (!cell || closing_) return;
    if (type == TouchType::BEGAN) {
        // The press effect runs on the picture alone; the cell that takes the touch keeps its
        // scale.
        if (eng::Node* entry = cell->getChildByTag(kEntryTag)) ButtonAction(entry);
    } else if (type == TouchType::ENDED) {
        SoundManage::getInstance()->playSound(SOUND_PICK);
        onNodeTouch(cell->getTag());
    }
}

void ScrollViewSelectForm::onSliderEvent(eng::Ref*, eng::ui::Slider::EventType type) {
    if (type != eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED || !scrollView || !scrollSlider) return;
    scrollView->jumpToPercentVertical(static_cast<float>(scrollSlider->getPercent()));
}

void ScrollViewSelectForm::onScrollEvent(eng::Ref*, eng::ui::ScrollView::EventType type) {
    if (type != eng::ui::ScrollView::EventType::SCROLLING || !scrollView || !scrollSlider) return;
    const float container = scrollView->getInnerContainerSize().height;
    const float view = scrollView->getContentSize().height;
    // With nothing to scroll, the division below would have a zero or negative divisor.
    if (container <= view) return;
    const float y = scrollView->getInnerContainerPosition().y;
    // The container's y runs from view - container at the top to 0 at the bottom. For a container
    // of 900 and a view of 600, y = -300 gives 0, -150 gives 50 and 0 gives 100.
    scrollSlider->setPercent(static_cast<int>((y / (container - view) + 1.0f) * 100.0f));
}

void ScrollViewSelectForm::onCloseButtonClicked(eng::Ref* sender, TouchType type) {
    if (closing_) return;
    if (type == TouchType::BEGAN) {
        ButtonAction(dynamic_cast<eng::Node*>(sender));
        SoundManage::getInstance()->playSound(SOUND_BUTTON);
    } else if (type == TouchType::ENDED) {
        close();
    }
}

// Works once: closing_ is set and the root disabled before the animation starts, so no second
// dismissal can be triggered while the frame disappears. Without a frame there is nothing to
// animate, and the form is dismissed directly.
void ScrollViewSelectForm::close() {
    if (closing_) return;
    closing_ = true;
    if (rootWidget) rootWidget->setEnabled(false);
    NodeElasticDisAppear(frame_, [this] { navigator().dismiss(this); });
    if (!frame_) navigator().dismiss(this);
}

// Adds the member "picker" to an object the caller has already opened.
void ScrollViewSelectForm::writeState(StateJson& w) const {
    using namespace statejson;
    w.Key("picker");
    w.StartObject();
    put(w, "window", static_cast<int>(getWindowId()));
    w.Key("entries");
    w.StartArray();
    eng::Rect port;
    if (scrollView) {
        // Both corners are converted, so the rectangle follows any scaling of the view's parents.
        const eng::Vec2 lo = scrollView->convertToWorldSpace(eng::Vec2());
        const eng::Size size = scrollView->getContentSize();
        const eng::Vec2 hi = scrollView->convertToWorldSpace(eng::Vec2(size.width, size.height));
        port = eng::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        eng::ui::ImageView* entry = items[i];
        // Entries not placed in a cell are left out, so "index" is the position in items and not
        // in the written array.
        if (!entry || !entry->getParent()) continue;
        const eng::Vec2 c = worldCentre(entry);
        w.StartObject();
        put(w, "index", static_cast<int>(i));
        put(w, "x", double(c.x));
        put(w, "y", double(c.y));
        // An entry counts as shown by its centre: a picture partly scrolled out still counts while
        // its centre is inside the view.
        put(w, "shown", shown(entry) && (!scrollView || port.containsPoint(c)));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}
