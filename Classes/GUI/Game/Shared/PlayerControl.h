// The patient in the dental chair: one armature of the current patient with its facial expressions,
// a reaction to every tool, eyes that follow the finger, an optional blink every 10 seconds and a
// callback for the moment the mouth has opened under the lamp.
//
// Expressions (ERoleExpression, movements named by the patient's animation records):
//   0 resting face, 1 happy, 2 scared, 3 in pain, 4 laughing, 5 surprised, 6 blink.
// Movements played by name: "ani_normal_01" (waiting, mouth closed, loops) and "ani_normal_02"
// (opens the mouth wide and holds it; its end runs the light-open callback).
#pragma once
#include <functional>
#include <string>

#include "Entity/GameDefine.h"
#include "GUI/BaseControl.h"
#include "eng/ArmatureAnimation.h"
#include "eng/Types.h"

namespace eng {
class Armature;
class Bone;
}  // namespace eng

class PlayerControl : public BaseControl {
public:
    // autoAnim: start the resting face and the 10-second blink at creation (drawing screen); the
    // game screen passes false.
    static PlayerControl* create(bool autoAnim);
    explicit PlayerControl(bool autoAnim);
    ~PlayerControl() override;

    // Builds the armature of the current patient; true also when there is none (the widget stays empty).
    bool init() override;

    // Plays the movement of expression e (nothing for an empty movement name).
    void runRoleAnimation(ERoleExpression e);
    // Starts reaction e only when no reaction or blink is playing, and not while the mouth opens
    // under the lamp (a reaction would cut the opening short and the close-up would never show).
    void playRoleAnimation(ERoleExpression e);
    // Stops the reaction at once and returns to the resting face; while the mouth opens it only
    // makes the patient ready again.
    void stopRoleAnimation();
    // Plays a movement of the armature by name ("ani_normal_01", "ani_normal_02").
    void playAnim(const std::string& name);
    // Run when "ani_normal_02" ends; replaces an earlier callback.
    void setOnLightOpenEndCall(std::function<void()> callback);
    // Moves both pupils by a finger offset in design units (a full screen width moves them 7 units,
    // a full height 9); only while the patient is ready. (0, 0) recentres them.
    void moveRoleEye(const eng::Vec2& offset);
    // The blink, when the patient is ready (scheduled every 10 s with autoAnim).
    void playRoleCloseeyeAni(float dt);
    // Movement events of the armature: back to the resting face after reactions and the blink.
    void AnimationMovementEventListener(eng::Armature* armature, eng::MovementEventType type,
                                        const std::string& movementID);

    // For the game screen's state and for tests.
    eng::Armature* getArmature() const { return armature_; }
    bool isReady() const { return ready_; }
    // The expression whose movement was started last, or -1 after a movement played by name (or none).
    int getExpression() const { return expression_; }
    // The offset the pupils were last placed at, in the armature's bone space.
    eng::Vec2 getEyeOffset() const { return eyeOffset_; }

private:
    // Plays a movement with the engine's default blend and loop; a name the armature lacks gives one
    // assertion line and nothing plays.
    bool playMovement(const std::string& name);
    // Plays expression e's movement; false when nothing started (empty name, no movement, no patient).
    bool startExpression(ERoleExpression e);

    bool autoAnim_ = false;
    // Starts true so the first tool touch gets a reaction: nothing has played yet that could be cut
    // short, and waiting for a movement to end would leave the patient unmoved on the first touch.
    bool ready_ = true;
    // "ani_normal_02" is playing and has not ended.
    bool opening_ = false;
    eng::Bone* leftEye_ = nullptr;   // not owned: a bone of armature_
    eng::Bone* rightEye_ = nullptr;  // not owned: a bone of armature_
    eng::Armature* armature_ = nullptr;  // not owned: a child of this widget
    std::function<void()> lightOpenEndCall_;
    int expression_ = -1;
    eng::Vec2 eyeOffset_;
    std::string sheetLayer_;  // the residency layer of the patient's sheets, if the list names them
};
