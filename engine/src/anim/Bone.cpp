/*
 * Keeps a bone's list of display nodes, the index of the one shown, and the bone's own tint. The
 * bone holds one reference on each non-null display and tells its armature, when it has one, about
 * displays that come and go. Changes of tint or display raise tintDirty_ instead of touching the
 * display nodes here.
 */
#include "eng/Bone.h"

#include "eng/Armature.h"
#include "eng/Log.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"

namespace eng {

Bone::~Bone() {
    for (Node* d : displays_)
        if (d) d->release();
}

// Null for any index outside the list, so -1, the index for showing nothing, can be passed
// directly.
Node* Bone::getDisplay(int index) const {
    if (index < 0 || index >= int(displays_.size())) return nullptr;
    return displays_[size_t(index)];
}

void Bone::addDisplay(Node* display, int index) {
    const char* file = armature_ ? armature_->getFileName().c_str() : "";
    if (!display || index < 0) {
        ENG_LOGE("anim", "%s: bone %s: addDisplay refused (%s)", file, name_.c_str(),
                 display ? "negative index" : "null display");
        return;
    }
    // Retained before the old display is released, so putting the same node back into its own slot
    // cannot free it.
    display->retain();
    // An index past the end appends rather than leaving a gap: with 3 displays, index 7 becomes
    // index 3.
    if (index >= int(displays_.size())) {
        displays_.push_back(display);
        index = int(displays_.size()) - 1;
    } else {
        Node* old = displays_[size_t(index)];
        displays_[size_t(index)] = display;
        if (old) {
            // The armature is told and pushedDisplay_ is cleared while old is still held, because
            // the release may destroy it and leave that pointer dangling.
            if (armature_) armature_->displayRemoved(old);
            if (pushedDisplay_ == old) pushedDisplay_ = nullptr;
            old->release();
        }
    }
    if (armature_) armature_->displayAdded(display);
    tintDirty_ = true;
}

void Bone::addDisplay(const std::string& frameName, int index) {
    Sprite* sprite = nullptr;
    if (SpriteFrameCache::getInstance()->hasSpriteFrame(frameName)) {
        sprite = Sprite::createWithSpriteFrameName(frameName);
    } else {
        ENG_LOGE("anim", "%s: bone %s: display frame %s not found", armature_ ? armature_->getFileName().c_str() : "",
                 name_.c_str(), frameName.c_str());
        // An empty sprite fills the place of a missing frame, so that later displays keep the
        // indices they were given.
        sprite = Sprite::create();
    }
    addDisplay(sprite, index);
}

// With display 3 shown, removing 1 makes displayIndex_ 2; removing 3 itself makes it -1.
void Bone::removeDisplay(int index) {
    if (index < 0 || index >= int(displays_.size())) {
        ENG_LOGE("anim", "%s: bone %s: removeDisplay(%d): no such display",
                 armature_ ? armature_->getFileName().c_str() : "", name_.c_str(), index);
        return;
    }
    Node* old = displays_[size_t(index)];
    displays_.erase(displays_.begin() + index);
    if (old) {
        if (armature_) armature_->displayRemoved(old);
        if (pushedDisplay_ == old) pushedDisplay_ = nullptr;
        old->release();
    }
    // Later displays moved down one place; keep showing the same one where it still exists.
    if (displayIndex_ == index) displayIndex_ = -1;
    else if (displayIndex_ > index) --displayIndex_;
    tintDirty_ = true;
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    // -1 is accepted and means that no display is shown.
    if (index < -1 || index >= int(displays_.size())) {
        ENG_LOGE("anim", "%s: bone %s: changeDisplayWithIndex(%d): no such display",
                 armature_ ? armature_->getFileName().c_str() : "", name_.c_str(), index);
        return;
    }
    // Stored even when the index stays the same, so a call can switch the forced state alone.
    displayForced_ = force;
    if (displayIndex_ != index) {
        displayIndex_ = index;
        tintDirty_ = true;
    }
}

void Bone::setColor(const Color3B& color) {
    realColor_ = color;
    displayedColor_ = color;
    tintDirty_ = true;
}

void Bone::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    displayedOpacity_ = opacity;
    tintDirty_ = true;
}

// A bone has no node parent: its displayed tint is its own, combined with the armature's when posed.
void Bone::updateDisplayedColor(const Color3B&) {
    displayedColor_ = realColor_;
    tintDirty_ = true;
}

void Bone::updateDisplayedOpacity(uint8_t) {
    displayedOpacity_ = realOpacity_;
    tintDirty_ = true;
}

}  // namespace eng
