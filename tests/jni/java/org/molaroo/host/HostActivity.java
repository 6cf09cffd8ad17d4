// Test double of the Android host: every static method the game calls, recording each call as
// "name(arg,arg)" with answers the test sets through the public fields.
package org.molaroo.host;

public class HostActivity {
    private static final StringBuilder calls = new StringBuilder();

    public static boolean requestEmail = false;
    public static boolean nativeWithPop = true;
    public static boolean nativeLoaded = true;
    public static boolean optAd = true;
    public static String capturePath = "/sdcard/Pictures/photo.png";

    private static void record(String call) {
        calls.append(call).append('\n');
    }

    // Every call since the last drain, one a line.
    public static String drain() {
        String s = calls.toString();
        calls.setLength(0);
        return s;
    }

    public static void More() { record("More()"); }
    public static void showBannerAD() { record("showBannerAD()"); }
    public static void hideBannerAD() { record("hideBannerAD()"); }
    public static void share() { record("share()"); }
    public static void comment() { record("comment()"); }
    public static void sendEmail(String path) { record("sendEmail(" + path + ")"); }
    public static String getCaptureImgPath() { record("getCaptureImgPath()"); return capturePath; }
    public static void flushCameraEnviroment(String path) { record("flushCameraEnviroment(" + path + ")"); }
    public static boolean isrequestEmail() { record("isrequestEmail()"); return requestEmail; }
    public static void showParentsMail() { record("showParentsMail()"); }
    public static void ExitAD() { record("ExitAD()"); }
    public static void showPopAD() { record("showPopAD()"); }
    public static void showOnLoadAds() { record("showOnLoadAds()"); }
    public static boolean isNativeWithPop() { record("isNativeWithPop()"); return nativeWithPop; }
    public static boolean isNativeLoaded() { record("isNativeLoaded()"); return nativeLoaded; }
    public static void showNativeAdForLoading() { record("showNativeAdForLoading()"); }
    public static void hideNativeAd() { record("hideNativeAd()"); }
    public static void showNativeAdWithRect(int x, int y, int w, int h, int kind) {
        record("showNativeAdWithRect(" + x + "," + y + "," + w + "," + h + "," + kind + ")");
    }
    public static boolean canShowOptAD() { record("canShowOptAD()"); return optAd; }
    public static void showOptAD(int x, int y, int w, int h) {
        record("showOptAD(" + x + "," + y + "," + w + "," + h + ")");
    }
    public static void hideOptAD() { record("hideOptAD()"); }
}
