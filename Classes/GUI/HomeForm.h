// The title screen: background, animated logo, the cover animation of the patients and the start
// sign; music, banner and the sound switch; the parents' button and, on a host with a store, share
// and rate, each behind the grown-up gate. A tap inside the start sign's
// hit polygon plays its start animation and then opens the patient selection.
#pragma once
#include <optional>
#include <memory>
#include <vector>

#include "GUI/Form.h"
#include "eng/Types.h"
#include "eng/ui/Widget.h"

namespace eng {
class Skeleton;
class SkeletonBounds;
class Touch;
class Event;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace eng

class HomeForm : public Form {
public:
    HomeForm();
    // Hides the icon advertisement.
    ~HomeForm() override;

    bool init() override;

    void onShareButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onRateButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onMusicOnButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onMusicOffButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onParentsButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Shows the sound switch's state (the parents' page can change it).
    void showSoundSwitch();
    void onShareButtonCallback(float dt);
    void onRateButtonCallback(float dt);
    void updateicon(float dt);
    // Every touch that begins on the screen; always accepted, never swallowed.
    bool onTouchBeginListener(eng::Touch* touch, eng::Event* event);

    // The middle of the start sign's hit area in world units, while the sign can be tapped.
    std::optional<eng::Vec2> startSignCentre() const;
    eng::Skeleton* getStartSkeleton() const { return startSkeleton; }
    // The sign's hit area in the skeleton's space.
    const std::vector<eng::Vec2>& getStartPolygon() const { return startPolygon; }
    // The start sign has been tapped.
    bool isStarted() const { return started; }
    // Writes "home": whether the sign no longer takes a tap, and its centre while it does.
    void writeState(StateJson& w) const override;

private:
    eng::Skeleton* startSkeleton = nullptr;
    // Taken once from the first posed frame of the sign; dropped at the first accepted tap.
    std::unique_ptr<eng::SkeletonBounds> startBounds;
    // Empty when the sign has no "collision" box: then nothing can be tapped.
    std::vector<eng::Vec2> startPolygon;
    bool started = false;
    // Layout widgets (children of the form); tests reach them by name.
    eng::ui::Button* musicOnButton = nullptr;
    eng::ui::Button* musicOffButton = nullptr;
    eng::ui::Button* startButton = nullptr;
    eng::ui::ImageView* adIconImage = nullptr;
};
