/*
 * Turns shared, read-only ArmatureData into a node with one Bone per data entry and the display
 * nodes each bone can show. On every update the animation writes animated values into the bones,
 * then updateBoneTransforms combines them with the user's own bone settings, parents first, and
 * pushes tints to the shown displays. Drawing and the bounding box only read those results.
 * Displays are driven from here and not as child nodes, so enter, exit and cleanup are passed to
 * them by hand.
 */
#include "eng/Armature.h"

#include <algorithm>
#include <cmath>

#include "eng/ArmatureDataManager.h"
#include "eng/Log.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Translate, then rotate clockwise by `degrees`, then scale: the same convention as Node.
AffineTransform boneLocal(Vec2 pos, float degrees, float sx, float sy) {
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {c * sx, -s * sx, s * sy, c * sy, pos.x, pos.y};
}

// Multiplies two values from 0 to 255 as fractions of 255, rounded to nearest. 255 is neutral: 200
// * 255 gives (51000 + 127) / 255 = 200.
uint8_t mul255(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

}  // namespace

// Returns an autoreleased armature, so the caller must retain it or add it to a parent to keep it.
// It holds its own share of the data and goes on working after the file is removed from the
// manager.
Armature* Armature::create(const std::string& name) {
    auto* mgr = ArmatureDataManager::getInstance();
    std::shared_ptr<const ArmatureData> data = mgr->getArmatureData(name);
    if (!data) {
        ENG_LOGE("anim", "Armature::create: no registered armature named %s", name.c_str());
        return nullptr;
    }
    auto* a = new Armature();
    if (!a->initWithData(std::move(data), mgr->getArmatureFile(name))) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

Armature::~Armature() {
    for (Bone* b : bones_) {
        // A bone that someone else has retained outlives the armature, so its back pointer must
        // not dangle.
        b->armature_ = nullptr;
        b->release();
    }
}

bool Armature::initWithData(std::shared_ptr<const ArmatureData> data, const std::string& file) {
    if (!Node::init()) return false;
    data_ = std::move(data);
    file_ = file;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    bones_.reserve(data_->bones.size());
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const ArmatureBoneData& bd = data_->bones[i];
        auto* bone = new Bone();  // owned by bones_ (reference count 1)
        bone->init();
        bone->name_ = bd.name;
        bone->setName(bd.name);
        bone->index_ = int(i);
        bone->armature_ = this;
        bone->zOrder_ = bd.zOrder;
        // Only an earlier bone is accepted as parent: it already exists in bones_, and
        // updateBoneTransforms needs parents to come first.
        if (bd.parent >= 0 && size_t(bd.parent) < i) bone->parentBone_ = bones_[size_t(bd.parent)];
        // The rest pose is the starting pose until a movement is played.
        bone->animPosition_ = bd.position;
        bone->animRotation_ = bd.rotation;
        bone->animScale_ = bd.scale;
        for (size_t d = 0; d < bd.displays.size(); ++d) {
            const ArmatureDisplayData& dd = bd.displays[d];
            Node* node = nullptr;
            if (dd.kind == ArmatureDisplayData::Kind::Frame) {
                Sprite* sprite;
                if (SpriteFrameCache::getInstance()->hasSpriteFrame(dd.name)) {
                    sprite = Sprite::createWithSpriteFrameName(dd.name);
                } else {
                    ENG_LOGE("anim", "%s: armature %s bone %s displays[%zu].frame: %s not found", file_.c_str(),
                             data_->name.c_str(), bd.name.c_str(), d, dd.name.c_str());
                    // A missing frame still gets a blank sprite, because key frames refer to
                    // displays by index and the later ones must not shift.
                    sprite = Sprite::create();
                }
                sprite->setPosition(dd.offset);
                sprite->setRotation(dd.rotation);
                sprite->setScale(dd.scale.x, dd.scale.y);
                node = sprite;
            }
            if (node) node->retain();
            // Empty displays are stored as null for the same reason, so every loop over displays_
            // has to test for null.
            bone->displays_.push_back(node);
        }
        bone->displayIndex_ = bd.displayIndex < int(bone->displays_.size()) ? bd.displayIndex : -1;
        bones_.push_back(bone);
    }
    sortDrawOrder();
    animation_ = std::make_unique<ArmatureAnimation>(this);
    updateBoneTransforms();
    return true;
}

void Armature::sortDrawOrder() {
    // Sorts a copy, since bones_ must stay in data order for parent lookup and bone indices. The
    // stable sort keeps data order between bones of equal z.
    drawOrder_ = bones_;
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const Bone* a, const Bone* b) { return a->zOrder_ < b->zOrder_; });
}

Bone* Armature::getBone(const std::string& name) const {
    for (Bone* b : bones_)
        if (b->name_ == name) return b;
    return nullptr;
}

// Must run after the animated values change and before drawing. Tints multiply armature, bone and
// animation: opacities 128, 255 and 128 give 128 and then 64.
void Armature::updateBoneTransforms() {
    const Color3B armColor = displayedColor_;
    const unsigned armOpacity = displayedOpacity_;
    for (Bone* b : bones_) {
        const Vec2& user = b->getPosition();
        // The user's position and rotation are added to the animated ones and the scale is
        // multiplied, so game code can adjust a bone while it animates.
        AffineTransform local = boneLocal(b->animPosition_ + user, b->animRotation_ + b->getRotation(),
                                          b->animScale_.x * b->getScaleX(), b->animScale_.y * b->getScaleY());
        b->armatureTransform_ = b->parentBone_ ? b->parentBone_->armatureTransform_.concat(local) : local;

        Node* shown = b->getDisplayRenderNode();
        // Skipping comes after the transform is stored, as child bones need it even if this bone
        // shows nothing.
        if (!shown) continue;
        const Color3B& bc = b->getColor();
        Color3B c{mul255(mul255(armColor.r, bc.r), b->animColor_.r), mul255(mul255(armColor.g, bc.g), b->animColor_.g),
                  mul255(mul255(armColor.b, bc.b), b->animColor_.b)};
        uint8_t o = mul255(mul255(armOpacity, b->getOpacity()), b->animOpacity_);
        // Tints are pushed only on a change, which spares still armatures the work. A swapped
        // display has not seen the last tint, so it gets one even if the colour is the same.
        if (b->tintDirty_ || shown != b->pushedDisplay_ || !(c == b->pushedColor_) || o != b->pushedOpacity_) {
            shown->updateDisplayedColor(c);
            shown->updateDisplayedOpacity(o);
            b->pushedDisplay_ = shown;
            b->pushedColor_ = c;
            b->pushedOpacity_ = o;
            b->tintDirty_ = false;
        }
    }
}

void Armature::update(float dt) {
    RefPtr<Armature> guard(this);  // a callback may remove the armature from its parent
    animation_->update(dt);
    updateBoneTransforms();
}

void Armature::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    for (Bone* b : drawOrder_) {
        if (!b->isVisible()) continue;
        Node* shown = b->getDisplayRenderNode();
        if (!shown) continue;
        shown->visit(renderer, worldTransform.concat(b->armatureTransform_), true);
    }
}

Rect Armature::getBoundingBoxOfDisplays() const {
    Rect out;
    bool any = false;
    for (const Bone* b : bones_) {
        Node* shown = b->getDisplayRenderNode();
        if (!shown || !b->isVisible()) continue;
        Rect r = b->armatureTransform_.applyToRect(shown->getBoundingBox());
        // The first rectangle replaces out instead of being merged, so the default rectangle does
        // not widen the box. If nothing is shown, that default is returned.
        out = any ? out.unionWithRect(r) : r;
        any = true;
    }
    return out;
}

// A display added while the armature runs has missed onEnter below and is entered here. The
// isRunning tests keep enter and exit from being sent twice.
void Armature::displayAdded(Node* display) {
    if (isRunning() && !display->isRunning()) display->onEnter();
}

void Armature::displayRemoved(Node* display) {
    if (display->isRunning()) display->onExit();
}

// Enters all displays and not just the shown one, so that a key frame can switch displays without
// any enter or exit call.
void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    for (Bone* b : bones_)
        for (Node* d : b->displays_)
            if (d && !d->isRunning()) d->onEnter();
}

void Armature::onExit() {
    for (Bone* b : bones_)
        for (Node* d : b->displays_)
            if (d && d->isRunning()) d->onExit();
    Node::onExit();
}

void Armature::cleanup() {
    for (Bone* b : bones_)
        for (Node* d : b->displays_)
            if (d) d->cleanup();
    Node::cleanup();
}

void Armature::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    // Only marks the bones. The new tint reaches the displays at the next updateBoneTransforms.
    for (Bone* b : bones_) b->tintDirty_ = true;
}

void Armature::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    for (Bone* b : bones_) b->tintDirty_ = true;
}

}  // namespace eng
