/*
 * Sends named calls to the host through the installed backend and records each as a trace event.
 * Operations without a result go through callVoid, which writes the event first, so it appears
 * even when the backend lacks the method. Queries are traced after the call, because their event
 * carries the answer; callBool does this for booleans and getCaptureImgPath repeats the steps for
 * its string. Ad rectangles pass through toHostPixels before they are sent.
 */
#include "OrbJni.h"

#include "OrbJniDesktop.h"
#include "eng/Director.h"
#include "eng/GLView.h"
#include "eng/Log.h"
#include "eng/Trace.h"

namespace {

std::string argsJson(const std::vector<HostArg>& args) {
    std::vector<std::string> items;
    items.reserve(args.size());
    for (const HostArg& a : args) {
        // HostArg has just two alternatives, so whatever is not an int can be read as a string.
        if (const int* i = std::get_if<int>(&a))
            items.push_back(std::to_string(*i));
        else
            items.push_back(eng::trace::quote(std::get<std::string>(a)));
    }
    return eng::trace::array(items);
}

}  // namespace

OrbJni::OrbJni() : backend_(std::make_unique<OrbJniDesktop>(OrbJniDesktop::Options{})) {}

void OrbJni::setBackend(std::unique_ptr<OrbJniBackend> backend) {
    // A null backend is ignored, so backend_ stays set from the constructor on and the calls below
    // use it unchecked. Replacing it destroys the previous one, and a pointer got earlier from
    // getBackend then dangles.
    if (backend) backend_ = std::move(backend);
}

void OrbJni::callVoid(const char* method, const char* signature, const std::vector<HostArg>& args) {
    eng::trace::emit("host", {{"call", method}, {"args", eng::trace::Raw{argsJson(args)}}});
    backend_->callVoid(method, signature, args);
}

bool OrbJni::callBool(const char* method, const char* signature, bool fallback) {
    // The fallback applies only when the backend gives no value: a real false from the host stays
    // false even where the fallback is true, as in isContentReady.
    bool result = backend_->callBool(method, signature).value_or(fallback);
    eng::trace::emit("host", {{"call", method}, {"args", eng::trace::Raw{"[]"}}, {"result", result}});
    return result;
}

void OrbJni::More() { callVoid("More", "()V"); }
void OrbJni::showBannerAD() { callVoid("showBannerAD", "()V"); }
void OrbJni::hideBannerAD() { callVoid("hideBannerAD", "()V"); }
void OrbJni::share() { callVoid("share", "()V"); }
void OrbJni::comment() { callVoid("comment", "()V"); }

void OrbJni::shareToEmail(const char* path) {
    // A std::string must not be built from a null pointer, so a null path is sent as empty text.
    callVoid("sendEmail", "(Ljava/lang/String;)V", {std::string(path ? path : "")});
}

std::string OrbJni::getCaptureImgPath() {
    std::string result = backend_->callString("getCaptureImgPath", "()Ljava/lang/String;").value_or("");
    eng::trace::emit("host", {{"call", "getCaptureImgPath"}, {"args", eng::trace::Raw{"[]"}}, {"result", result}});
    return result;
}

void OrbJni::FlushCapturePicture(const char* path) {
    callVoid("flushCameraEnviroment", "(Ljava/lang/String;)V", {std::string(path ? path : "")});
}

bool OrbJni::isrequestEmail() { return callBool("isrequestEmail", "()Z", true); }
bool OrbJni::isContentReady() { return callBool("isContentReady", "()Z", true); }
bool OrbJni::hasAccelerometer() { return callBool("hasAccelerometer", "()Z", true); }
void OrbJni::showParentsMail() { callVoid("showParentsMail", "()V"); }
void OrbJni::ExitAD() { callVoid("ExitAD", "()V"); }
void OrbJni::showPopAD() { callVoid("showPopAD", "()V"); }
void OrbJni::showOnLoadAd() { callVoid("showOnLoadAds", "()V"); }
bool OrbJni::IsNativeWithPop() { return callBool("isNativeWithPop", "()Z", false); }
bool OrbJni::HaveNativeAd() { return callBool("isNativeLoaded", "()Z", false); }
void OrbJni::ShowNativeAdForLoading() { callVoid("showNativeAdForLoading", "()V"); }

void OrbJni::HideNativeAd() {
    // The banner comes back even when the host has no native-ad method.
    callVoid("hideNativeAd", "()V");
    callVoid("showBannerAD", "()V");
}

OrbJni::PixelRect OrbJni::toHostPixels(const eng::Rect& design) {
    eng::Director* director = eng::Director::getInstance();
    const eng::Size frame = director->getFrameSize();
    const eng::Size win = director->getWinSize();
    // A zero window size would give an infinite scale; such a rectangle maps to nothing.
    const float sx = win.width > 0 ? frame.width / win.width : 0.f;
    const float sy = win.height > 0 ? frame.height / win.height : 0.f;
    auto trunc = [](float v) -> int {
        // Out-of-range floats are undefined for a plain cast; clamp them to the int range first.
        if (!(v == v)) return 0;
        // 2147483520 is 2^31 - 128, the largest float below 2^31; the next float up no longer fits
        // an int. NaN has already returned 0, as it is unequal to itself.
        if (v >= 2147483520.f) return 2147483520;
        if (v <= -2147483520.f) return -2147483520;
        return static_cast<int>(v);
    };
    // With a frame 1920 wide and a window 960 wide sx is 2, so an x of 10.4 becomes 20.8 and then
    // 20, and -10.4 becomes -20.
    return {trunc(design.origin.x * sx), trunc(design.origin.y * sy), trunc(design.size.width * sx),
            trunc(design.size.height * sy)};
}

void OrbJni::showNativeWithRect(const eng::Rect& rect, int kind) {
    const PixelRect p = toHostPixels(rect);
    ENG_LOGD("OrbJni", "=ShowNativeAdWithRect======x=%d,y=%d,w=%d,h=%d", p.x, p.y, p.w, p.h);
    // The five ints must match the signature's IIIII in number and order; kind is passed on
    // unscaled.
    callVoid("showNativeAdWithRect", "(IIIII)V", {p.x, p.y, p.w, p.h, kind});
}

bool OrbJni::CanShowOptAD() { return callBool("canShowOptAD", "()Z", false); }

void OrbJni::showOptAD(int x, int y, int w, int h) {
    const PixelRect p = toHostPixels(eng::Rect(float(x), float(y), float(w), float(h)));
    callVoid("showOptAD", "(IIII)V", {p.x, p.y, p.w, p.h});
}

void OrbJni::hideOptAD() { callVoid("hideOptAD", "()V"); }
