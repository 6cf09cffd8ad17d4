// One target of a treatment (a stain, a germ, a food remain, a broken tooth, a tooth to colour), made
// from its record and placed on the mouth picture. A tool under whose trigger zone it lies calls
// onHitStart; the target then runs one hit step of the tool's hit process. When its remaining hits
// are used up it completes: a burst, its picture hidden, "YaMonsterChange" when it sat on a tooth, and
// 0.5 s later the tool removes it (which may clear its page).
//
// The widget's position is its centre of interest: the picture and the armatures sit at its origin.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Entity/GameDefine.h"
#include "GUI/BaseControl.h"
#include "GUI/Game/Treatment/ToolHost.h"
#include "GUI/StateJson.h"
#include "eng/ArmatureAnimation.h"
#include "eng/Types.h"

namespace eng {
class Armature;
class FiniteTimeAction;
class ParticleSystem;
namespace ui {
class ImageView;
}
}  // namespace eng

class Monster;
enum class TargetId : uint32_t;

// Tag of the step action on the picture (a step in progress) and of the completion delay on the widget.
constexpr int MONSTER_STEP_ACTION_TAG = 10000;
constexpr int MONSTER_COMPLETE_ACTION_TAG = 20310;

class MonsterWidget : public BaseControl {
public:
    // Keeps the record's handle and the screen the target is on (null: none); remaining = its
    // doneNum. No nodes until the creation step.
    explicit MonsterWidget(Monster* record, ToolHost* host = nullptr);
    // Constructs, runs the creation step and autoreleases; null when the creation step fails.
    static MonsterWidget* create(Monster* record, ToolHost* host = nullptr);
    ~MonsterWidget() override;

    // The creation step: picture, idle armature, hit armature and guide particle.
    bool init() override;

    // One hit step of process by tool.
    void onHitStart(TargetTool* tool, EGameItemHitProcessId process, bool continuous);
    // Completion when the remaining hits are used up.
    void onHitComplete();
    // Direction of the scrubbed animation: true forward, false backward.
    void setAniAdd(bool add);
    // Pauses the hit armature.
    void stopAnimation();
    // Shows or hides the guide particle.
    void runParticle(bool show);
    // The picture's size: the size of the hit rectangle.
    eng::Size getImageSize() const;
    // The hit rectangle in world units: as large as the picture, centred where the picture is.
    eng::Rect getHitRect() const;

    void AnimationMovementEventListener(eng::Armature* armature, eng::MovementEventType type,
                                        const std::string& movementID);

    // The target's entry of the state dump: page, id, type, tooth, remaining, valid, shown and its hit
    // rectangle (centre and size); with underLens also whether the lens uncovers it. Nothing once
    // the record is gone.
    void writeState(StateJson& w, const bool* underLens = nullptr) const;
    // The "targets" member: every target among the children of parent (none without a parent);
    // underLens, when given, adds what it says of each.
    static void writeTargets(StateJson& w, const eng::Node* parent,
                             const std::function<bool(const MonsterWidget*)>& underLens = nullptr);

    // The record in the player's target list; null once the list no longer holds it (the widget is
    // on its way out).
    Monster* getRecord() const;
    TargetId getRecordId() const { return recordId; }
    eng::ui::ImageView* getPicture() const { return picture; }
    int getRemaining() const { return remaining; }
    void setRemaining(int n) { remaining = n; }
    TargetTool* getHitter() const { return hitter; }
    eng::Armature* getHitAnimation() const { return hitAnimation; }
    eng::Armature* getIdleAnimation() const { return idleAnimation; }
    eng::ParticleSystem* getGuideParticle() const { return guideParticle; }
    bool getAniAdd() const { return aniAdd; }
    // A target that this one reveals when it completes (the inner tooth view sets it).
    void setAppearTarget(MonsterWidget* target) { appearTarget = target; }
    MonsterWidget* getAppearTarget() const { return appearTarget; }

private:
    // The step gate: false when a step is running or the count is used up (the count is lowered
    // first in the second case); n is the count before it was lowered.
    bool passGate(int& n);
    // Runs step then onHitComplete on the picture as the tagged step action.
    void runStep(eng::FiniteTimeAction* step);
    void scrubAnimation();
    // Removes the completed target: through its last tool, or the screen's tool of its type.
    void removeCompleted();

    eng::Armature* hitAnimation = nullptr;
    eng::Armature* idleAnimation = nullptr;
    TargetTool* hitter = nullptr;
    ToolHost* host_ = nullptr;
    eng::ui::ImageView* picture = nullptr;  // retained: the tweezers may carry it off the widget
    TargetId recordId;
    int remaining = 0;
    bool continuous = false;
    bool aniAdd = true;
    bool aniDirChanged = false;
    MonsterWidget* appearTarget = nullptr;
    eng::ParticleSystem* guideParticle = nullptr;
    bool reportedMissingAni_ = false;
};
