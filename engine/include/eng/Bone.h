// One bone of an armature. Bones are nodes owned by their armature (not its children): the node's
// position, rotation and scale set from code add to the animated pose (position and rotation add,
// scale multiplies), and its colour and opacity tint what the bone shows.
#pragma once
#include <string>
#include <vector>

#include "eng/Node.h"

namespace eng {

class Armature;

class Bone : public Node {
public:
    ~Bone() override;

    const std::string& getBoneName() const { return name_; }
    Armature* getArmature() const { return armature_; }
    Bone* getParentBone() const { return parentBone_; }

    // Puts a display at `index`: replaces the one there, or appends when index >= the count. The node
    // is retained; it is drawn with the bone's transform and tint. Null or a negative index is refused.
    void addDisplay(Node* display, int index);
    // The same with a sprite of a sheet frame; a missing frame logs one line and adds an empty sprite.
    void addDisplay(const std::string& frameName, int index);
    void removeDisplay(int index);
    // Shows display `index` (-1 shows nothing). With force set, the animation's key frames no longer
    // change the display of this bone; without it they do again. An index out of range logs one line.
    void changeDisplayWithIndex(int index, bool force);
    int getDisplayIndex() const { return displayIndex_; }
    int getDisplayCount() const { return int(displays_.size()); }
    Node* getDisplay(int index) const;
    // The node shown now, or null.
    Node* getDisplayRenderNode() const { return getDisplay(displayIndex_); }

    // Bone space to armature space, as of the last pose.
    const AffineTransform& getArmatureTransform() const { return armatureTransform_; }
    // Animated values of the last pose (rest pose plus key frames, before the offsets set from code).
    Vec2 getAnimatedPosition() const { return animPosition_; }
    float getAnimatedRotation() const { return animRotation_; }

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

private:
    friend class Armature;
    friend class ArmatureAnimation;
    Bone() = default;

    std::string name_;
    int index_ = -1;
    Armature* armature_ = nullptr;  // not owned: the armature owns the bone
    Bone* parentBone_ = nullptr;    // not owned
    std::vector<Node*> displays_;   // retained; null entries are empty displays
    int displayIndex_ = -1;
    bool displayForced_ = false;
    int zOrder_ = 0;

    // Pose written by the animation each frame.
    Vec2 animPosition_;
    float animRotation_ = 0;
    Vec2 animScale_{1, 1};
    uint8_t animOpacity_ = 255;
    Color3B animColor_;
    AffineTransform armatureTransform_;
    // What was last pushed to the shown display, to skip unchanged updates.
    Color3B pushedColor_{0, 0, 0};
    uint8_t pushedOpacity_ = 0;
    Node* pushedDisplay_ = nullptr;
    bool tintDirty_ = true;
};

}  // namespace eng
