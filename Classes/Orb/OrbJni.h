// The game's one way to reach its host application: ads, sharing, e-mail, store rating, the parents'
// page, the photo gallery and the exit flow. Each operation calls one static host method through the
// installed backend (JNI on the phone, the desktop host elsewhere); a missing method is skipped and a
// query then answers its default. Every call is a `host` trace event.
#pragma once
#include <memory>
#include <string>

#include "OrbJniBackend.h"
#include "Singleton.h"
#include "eng/Ref.h"
#include "eng/Types.h"

// Created on first use (getInstance), lives for the process. Starts with the desktop backend and its
// defaults.
class OrbJni : public orb::Singleton<OrbJni, eng::Ref> {
public:

    // Replaces the backend (the Android entry installs the JNI one; hosts and tests their own).
    void setBackend(std::unique_ptr<OrbJniBackend> backend);
    OrbJniBackend* getBackend() const { return backend_.get(); }

    void More();
    void showBannerAD();
    void hideBannerAD();
    void share();
    void comment();
    void shareToEmail(const char* path);
    // Where the next photo is to be saved (UTF-8); empty when the host gives none.
    std::string getCaptureImgPath();
    // Tells the host a photo was written so the gallery picks it up.
    void FlushCapturePicture(const char* path);
    // Whether the photo screen offers e-mail (true when the host cannot say).
    bool isrequestEmail();
    // Whether every screen's data is here (true when the host cannot say); a browser page fetches
    // the later screens' data while the first ones run.
    bool isContentReady();
    // Whether the device reports motion, so that shaking it can be asked of a child (true when the
    // host cannot say: phones have the sensor). The desktop window and the headless runner have none;
    // a browser has one once its first motion sample has come.
    bool hasAccelerometer();
    void showParentsMail();
    // Hands the exit flow to the host (the back key on the first screens).
    void ExitAD();
    void showPopAD();
    void showOnLoadAd();
    bool IsNativeWithPop();
    bool HaveNativeAd();
    void ShowNativeAdForLoading();
    // Hides the native ad and brings the banner back.
    void HideNativeAd();
    // Places the native ad over `rect` (design units, world coordinates) scaled to host pixels.
    void showNativeWithRect(const eng::Rect& rect, int kind);
    bool CanShowOptAD();
    // Shows the cross-promotion icon over a design rectangle, scaled to host pixels.
    void showOptAD(int x, int y, int w, int h);
    void hideOptAD();
    // The banner strip screens reserve; the host draws its banner outside the game's area.
    int GetBannerHeight() const { return 0; }

    // Host pixels of a design rectangle: scaled by frame size / window size, each value truncated toward
    // zero; y is not flipped.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const PixelRect&) const = default;
    };
    static PixelRect toHostPixels(const eng::Rect& design);

private:
    friend class orb::Singleton<OrbJni, eng::Ref>;
    OrbJni();
    void callVoid(const char* method, const char* signature, const std::vector<HostArg>& args = {});
    bool callBool(const char* method, const char* signature, bool fallback);

    std::unique_ptr<OrbJniBackend> backend_;
};
