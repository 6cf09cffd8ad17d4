// A host that lacks most methods, declares some with other signatures and throws from one: the bridge
// must skip what it cannot call, answer the defaults and keep working.
package org.molaroo.host;

public class BareHost {
    private static final StringBuilder calls = new StringBuilder();

    public static String drain() {
        String s = calls.toString();
        calls.setLength(0);
        return s;
    }

    public static void showBannerAD() { calls.append("showBannerAD()\n"); }
    // Same names, other signatures: not the methods the game asks for.
    public static int isNativeLoaded() { calls.append("isNativeLoaded(int)\n"); return 1; }
    public static void sendEmail(int path) { calls.append("sendEmail(int)\n"); }
    public static void showOptAD(float x, float y, float w, float h) { calls.append("showOptAD(float)\n"); }
    // Not static: a static lookup must not find it.
    public void More() { calls.append("More(instance)\n"); }
    public static boolean canShowOptAD() { throw new IllegalStateException("host failure"); }
    public static void share() { throw new IllegalStateException("host failure"); }
    public static String getCaptureImgPath() { return null; }
}
