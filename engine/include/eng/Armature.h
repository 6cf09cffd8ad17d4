// A node that shows an armature: a hierarchy of bones, each showing one of its displays, posed every
// frame by its ArmatureAnimation. Create it by name after registering its file with
// ArmatureDataManager.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "eng/ArmatureAnimation.h"
#include "eng/ArmatureData.h"
#include "eng/Bone.h"
#include "eng/LiveCount.h"
#include "eng/Node.h"

namespace eng {

class Armature : public Node {
public:
    // Null, with one error line, when no registered file has an armature of that name.
    static Armature* create(const std::string& name);
    ~Armature() override;

    const std::string& getArmatureName() const { return data_->name; }
    const ArmatureData& getArmatureData() const { return *data_; }
    // The file the armature came from (for error lines).
    const std::string& getFileName() const { return file_; }
    ArmatureAnimation* getAnimation() const { return animation_.get(); }

    // Null when there is no bone of that name (no log: callers test for it).
    Bone* getBone(const std::string& name) const;
    const std::vector<Bone*>& getBones() const { return bones_; }

    // Bounds of the shown displays in the armature's space, as of the last pose.
    Rect getBoundingBoxOfDisplays() const;

    void update(float dt) override;
    // Draws the bones' shown displays in draw order (children of the node are drawn around it as usual).
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    // Recomputes every bone's transform and the tint of the shown displays from the bones' pose.
    void updateBoneTransforms();

    // Armatures alive now, for leak checks.
    static int liveCount() { return LiveCount<Armature>::live(); }

private:
    friend class Bone;
    friend class ArmatureAnimation;
    Armature() = default;
    bool initWithData(std::shared_ptr<const ArmatureData> data, const std::string& file);
    void sortDrawOrder();
    void displayAdded(Node* display);
    void displayRemoved(Node* display);

    std::shared_ptr<const ArmatureData> data_;
    std::string file_;
    std::vector<Bone*> bones_;      // owned (retained), in file order: parents first
    std::vector<Bone*> drawOrder_;  // not owned
    std::unique_ptr<ArmatureAnimation> animation_;
    LiveCount<Armature> live_;
};

}  // namespace eng
