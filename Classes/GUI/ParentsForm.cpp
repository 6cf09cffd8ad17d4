/*
 * Runs the parents' page: it ties the layout's buttons to the sound switch, the progress reset and
 * the host's store calls. The buttons get their listeners through one helper in init, and
 * showSound redraws the sound pair from SoundManage. The reset goes through a yes/no box whose
 * answer comes back to onResetAnswer. The cross and the back key both end in close, which tells
 * the opener.
 */
#include "GUI/ParentsForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/SaveManage.h"
#include "Entity/SoundManage.h"
#include "GUI/MessageText.h"
#include "GUI/Navigator.h"
#include "GUI/UIFactory.h"
#include "Orb/OrbJni.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/LayoutReader.h"
#include "eng/ui/Text.h"

namespace {
using TouchType = eng::ui::Widget::TouchEventType;
constexpr int kParentsZ = 150;  // under message boxes (200), which it asks
}  // namespace

ParentsForm* ParentsForm::show(std::function<void()> closed) {
    auto* page = UIFactory::makeForm<ParentsForm>(WINDOW_PARENTS, std::move(closed));
    if (page) navigator().present(page, kParentsZ);
    return page;
}

ParentsForm::ParentsForm(std::function<void()> closed) : Form(WINDOW_PARENTS), closed_(std::move(closed)) {}

bool ParentsForm::init() {
    if (!Form::init()) return false;
    eng::ui::Widget* card = nullptr;
    if (!loadPopup("UI_Parents.json", "Image_parents_card", card)) return false;

    auto* host = OrbJni::getInstance();
    // Gives the named button its press feedback, click sound and action. A widget missing from the
    // layout yields null, so callers check before using the result.
    auto bind = [this](const char* name, std::function<void()> act) -> eng::ui::Widget* {
        eng::ui::Widget* w = seekWidget(rootWidget, name);
        if (w)
            w->addTouchEventListener([act](eng::Ref* s, TouchType t) {
                if (!pressFeedback(s, t)) return;
                SoundManage::getInstance()->playSound(SOUND_BUTTON);
                act();
            });
        return w;
    };
    bind("Button_parents_close", [this] { close(); });
    // The button named "on" is the one seen while sound is on, so tapping it switches sound off;
    // its partner does the reverse.
    soundOn_ = dynamic_cast<eng::ui::Button*>(bind("Button_parents_sound_on", [this] {
        SoundManage::getInstance()->setSoundOn(false);
        showSound();
    }));
    soundOff_ = dynamic_cast<eng::ui::Button*>(bind("Button_parents_sound_off", [this] {
        SoundManage::getInstance()->setSoundOn(true);
        showSound();
    }));
    showSound();
    bind("Button_parents_reset", [this] {
        AlertHandler handler;
        handler.target = this;
        handler.memberCallback = msgbox_selector(&ParentsForm::onResetAnswer);
        showMessageBoxID("Reset", handler, MT_YES_NO);
    });

    // Only a host with a store has somewhere to rate, share or find more games.
    store_ = host->hasStore();
    const struct {
        const char* name;
        void (OrbJni::*call)();
    } storeButtons[] = {{"Button_parents_rate", &OrbJni::comment},
                        {"Button_parents_share", &OrbJni::share},
                        {"Button_parents_more", &OrbJni::More}};
    for (const auto& b : storeButtons) {
        // Copied because the lambda outlives this local table, which is gone once init returns.
        auto call = b.call;
        if (eng::ui::Widget* w = bind(b.name, [call] { (OrbJni::getInstance()->*call)(); })) w->setVisible(store_);
    }
    if (auto* label = seek<eng::ui::Text>(rootWidget, "Label_parents_store")) label->setVisible(store_);

    photoFolder_ = host->getPhotoFolder();
    if (auto* photos = seek<eng::ui::Text>(rootWidget, "Label_parents_photos")) {
        photos->setString(photoFolder_.empty() ? std::string("Photos are kept by this device's photo album.")
                                               : "Photos are saved in:\n" + photoFolder_);
    }
    BulgeNode(card, 0.0f, 1.0f);
    return true;
}

// Reads the state back from SoundManage instead of keeping its own, so exactly one button of the
// pair is visible.
void ParentsForm::showSound() {
    const bool on = SoundManage::getInstance()->isSoundOn();
    if (soundOn_) soundOn_->setVisible(on);
    if (soundOff_) soundOff_->setVisible(!on);
}

// Any answer but yes leaves the progress alone. After the saved progress is reset, the live
// player's current role and unlock flag are cleared too, since they are held in memory.
void ParentsForm::onResetAnswer(MBCLICK_TYPE answer, void*) {
    if (answer != MBCLICK_YES) return;
    SaveManage::getInstance()->resetProgress();
    if (Player* player = EntityMgr::getInstance()->player) {
        player->curRoleId = 0;
        player->newRoleUnlocked = false;
    }
    // Told once the question's box has gone, so the two are never open together.
    scheduleOnce([](float) { showMessageBoxID("Reset1"); }, 0.1f, "resetDone");
}

void ParentsForm::onBackKey() { close(); }

// The flag makes a second call, even one made from inside the dismissal or the callback, do
// nothing. Dismissing can drop the last reference to the page, so it is retained until the end.
// The callback runs after the page has left the scene, so whatever it shows does not share the
// screen with it.
void ParentsForm::close() {
    if (closing_) return;
    closing_ = true;
    std::function<void()> closed = closed_;
    retain();
    navigator().dismiss(this);
    if (closed) closed();
    release();
}

void ParentsForm::writeState(StateJson& w) const {
    w.Key("parents");
    w.StartObject();
    statejson::put(w, "soundOn", SoundManage::getInstance()->isSoundOn());
    statejson::put(w, "store", store_);
    statejson::put(w, "photos", photoFolder_);
    w.EndObject();
}
