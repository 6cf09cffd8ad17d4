/*
 * Gives screens their widget lookup, press feedback, snapshot target and centred effects. A lookup
 * runs through seekNamed, which logs a miss against the caller's place and then tells the one
 * observer shared by the whole process; seekAs adds the check of the kind and calls
 * reportWrongKind. Kit wraps some of these helpers and keeps its references in a list that lives
 * as long as the object. The helpers that return a node they made return null when creation fails,
 * so callers must test the result.
 */
#include "GUI/WidgetKit.h"

#include <cxxabi.h>

#include <cstdlib>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/SoundManage.h"
#include "GUI/UIManager.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Layer.h"
#include "eng/Armature.h"
#include "eng/ArmatureAnimation.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/ParticleSystem.h"
#include "eng/RenderTexture.h"

namespace gui {

namespace {
void assertAt(const CallSite& where) { eng::logAssert(where.file, where.function, where.line); }

LookupObserver& lookupObserver() {
    // Built on the first call, so an observer can be set even while other static objects are still
    // being constructed.
    static LookupObserver observer;
    return observer;
}

// " in UI_X.json" for a root read from a layout file, else nothing.
std::string inLayout(const std::string& file) { return file.empty() ? std::string() : " in " + file; }
}  // namespace

void setLookupObserver(LookupObserver observer) { lookupObserver() = std::move(observer); }

std::string layoutFileOf(const eng::Node* node) {
    // The walk starts at node itself and passes over plain nodes, for which the cast gives null. A
    // null node skips the loop and yields the empty string.
    for (; node; node = node->getParent()) {
        if (auto* w = dynamic_cast<const eng::ui::Widget*>(node); w && !w->getLayoutFile().empty())
            return w->getLayoutFile();
    }
    return {};
}

std::string className(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : type.name();
    // __cxa_demangle allocates its result with malloc, so it must be freed here; on failure the
    // pointer is null, which free accepts.
    std::free(name);
    size_t colon = out.rfind("::");
    // For "gui::Kit" the last "::" is at 3, so the text from 5 on, "Kit", remains.
    if (colon != std::string::npos) out = out.substr(colon + 2);
    return out;
}

eng::ui::Widget* seekNamed(std::string_view screen, eng::ui::Widget* root, const char* name,
                           const CallSite& where) {
    eng::ui::Widget* w = (root && name) ? eng::ui::Helper::seekWidgetByName(root, name) : nullptr;
    const std::string file = layoutFileOf(root);
    if (!w) {
        assertAt(where);
        // A string_view need not end in a zero byte, so its length is passed as the precision,
        // which printf formats expect as an int.
        ENG_LOGE("widget", "%.*s: no widget \"%s\"%s", static_cast<int>(screen.size()), screen.data(),
                 name ? name : "", inLayout(file).c_str());
    }
    // Runs for hits and misses alike, also when root or name is null; an empty observer tests
    // false and is skipped.
    if (const LookupObserver& observe = lookupObserver()) observe(file, name ? name : "", w != nullptr);
    return w;
}

void reportWrongKind(std::string_view screen, eng::ui::Widget* root, const char* name,
                     const std::type_info& wanted, const CallSite& where) {
    assertAt(where);
    ENG_LOGE("widget", "%.*s: widget \"%s\"%s is not a %s", static_cast<int>(screen.size()), screen.data(),
             name ? name : "", inLayout(layoutFileOf(root)).c_str(), className(wanted).c_str());
}

void Kit::holdRef(eng::Ref* ref) const {
    // One reference per object is enough, so holding the same node again adds nothing to the list.
    for (const auto& h : held_)
        if (h == ref) return;
    held_.emplace_back(ref);
}

bool Kit::attach(eng::Node* parent, eng::Node* child, eng::Node* fallback, int z) const {
    if (!child) return false;
    hold(child);
    if (eng::Node* to = parent ? parent : fallback) to->addChild(child, z);
    return parent != nullptr;
}

void runPressMotion(eng::Node* node, eng::FiniteTimeAction* then) {
    if (!node) return;
    node->runAction(eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.3f, 0.7f), eng::ScaleTo::create(0.1f, 0.7f, 1.3f),
                                           eng::ScaleTo::create(0.1f, 1.0f, 1.0f), then}));
}

// An ended touch returns true even when sender is not a node, so the caller still acts. Moved and
// cancelled touches change nothing here; the press motion itself finishes at scale 1.0, so an
// abandoned press also returns to normal size.
bool pressFeedback(eng::Ref* sender, eng::ui::Widget::TouchEventType type, bool soundOnPress) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (type == eng::ui::Widget::TouchEventType::BEGAN) {
        runPressMotion(button);
        if (soundOnPress) SoundManage::getInstance()->playSound(SOUND_BUTTON);
    } else if (type == eng::ui::Widget::TouchEventType::ENDED) {
        if (button) button->setScale(1.0f);
        return true;
    }
    return false;
}

eng::RenderTexture* windowRenderTexture(const CallSite& where) {
    auto* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    // As many pixels as the window shows: a snapshot of the screen holds no more than the screen.
    auto* texture = eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height),
                                               eng::PixelFormat::RGB565, director->getWindowPixelScale());
    if (!texture) {
        assertAt(where);
        return nullptr;
    }
    texture->setPosition(win.width / 2, win.height / 2);
    return texture;
}

bool startCameraFlash(eng::Node* owner, eng::Node* button, int tag, const std::function<void()>& done) {
    auto* widget = dynamic_cast<eng::ui::Widget*>(button);
    if (!owner || !widget) return false;
    // On success the button stays disabled when this returns, which keeps a second tap from
    // starting another flash; enabling it again is left to done.
    widget->setEnabled(false);
    if (UIManager::getInstance()->findForm(WINDOW_PHOTO)) {
        widget->setEnabled(true);
        return false;
    }
    SoundManage::getInstance()->playSound(SOUND_CAMERA);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    auto* flash = eng::LayerColor::create(eng::Color4B{255, 255, 255, 255}, win.width, win.height);
    flash->setPosition(0, 0);
    flash->setOpacity(255);
    owner->addChild(flash, 100, tag);
    // Copied into the callback, so owner lasts through the 0.3 s fade and the 0.1 s wait even if
    // its other holders let go.
    eng::RefPtr<eng::Node> keep(owner);
    flash->runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::DelayTime::create(0.1f),
                                           eng::CallFunc::create([keep, done]() {
                                               // Calling an empty std::function throws, hence the
                                               // test.
                                               if (done) done();
                                           })));
    return true;
}

eng::Armature* playArmatureAt(eng::Node* node, int aniId, int z, int tag) {
    Player* player = EntityMgr::getInstance()->player;
    // The record lookup and the armature's creation report their own failures.
    eng::Armature* armature = (node && player) ? player->getAnimationArmature(aniId) : nullptr;
    if (!armature) return nullptr;
    const eng::Size& s = node->getContentSize();
    // A child's position is in its parent's coordinates, so half the size is the centre: a node of
    // 200 by 100 gives (100, 50).
    armature->setPosition(s.width / 2, s.height / 2);
    node->addChild(armature, z, tag);
    armature->getAnimation()->play(player->getAnimationName(aniId));
    return armature;
}

eng::ParticleSystem* playParticlesAt(eng::Node* node, const char* file, int z, int tag) {
    auto* particles = node ? eng::ParticleSystem::create(file) : nullptr;
    if (!particles) {
        // A null node also ends here, since no system is created for it.
        ENG_ASSERT_LINE();
        return nullptr;
    }
    particles->setAutoRemoveOnFinish(true);
    const eng::Size& s = node->getContentSize();
    particles->setPosition(s.width / 2, s.height / 2);
    node->addChild(particles, z, tag);
    return particles;
}

}  // namespace gui
