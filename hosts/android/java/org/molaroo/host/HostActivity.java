// The Android host of the game. The native library calls the static methods below over JNI, by name and
// signature, so their names, parameter types and return types must not change. Everything runs on the
// game's thread and returns at once; work that needs the UI thread is posted to it.
package org.molaroo.host;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.hardware.Sensor;
import android.hardware.SensorManager;
import android.media.MediaScannerConnection;
import android.net.Uri;
import android.os.Bundle;
import android.os.Environment;
import android.util.Log;

import androidx.core.content.FileProvider;

import java.io.File;

public class HostActivity extends Activity {
    private static final String TAG = "Molaroo";
    private static HostActivity sActivity;

    static {
        System.loadLibrary("molaroo");  // JNI_OnLoad runs the native initialisation
    }

    private static native void nativeOnPause();
    private static native void nativeOnResume();

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        sActivity = this;
    }

    @Override
    protected void onPause() {
        super.onPause();
        nativeOnPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        nativeOnResume();
    }

    @Override
    protected void onDestroy() {
        if (sActivity == this) sActivity = null;
        super.onDestroy();
    }

    private static void onUi(Runnable r) {
        HostActivity a = sActivity;
        if (a != null) a.runOnUiThread(r);
    }

    private static void startSafely(Intent intent) {
        onUi(() -> {
            try {
                sActivity.startActivity(intent);
            } catch (ActivityNotFoundException e) {
                Log.w(TAG, "no application for " + intent.getAction());
            }
        });
    }

    // --- ads: this build carries no ad network; the calls are accepted and nothing is ready -------
    public static void showBannerAD() {}
    public static void hideBannerAD() {}
    public static void showPopAD() {}
    public static void showOnLoadAds() {}
    public static boolean isNativeWithPop() { return false; }
    public static boolean isNativeLoaded() { return false; }
    public static void showNativeAdForLoading() {}
    public static void hideNativeAd() {}
    // Pixels of the game's view, origin at its lower left.
    public static void showNativeAdWithRect(int x, int y, int w, int h, int kind) {}
    public static boolean canShowOptAD() { return false; }
    public static void showOptAD(int x, int y, int w, int h) {}
    public static void hideOptAD() {}

    // --- sharing, store, parents ------------------------------------------------------------------
    public static void More() {
        startSafely(new Intent(Intent.ACTION_VIEW, Uri.parse("market://search?q=pub:Molaroo")));
    }

    public static void share() {
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("text/plain");
        send.putExtra(Intent.EXTRA_TEXT, "Molaroo: a tooth-care game for children");
        startSafely(Intent.createChooser(send, null));
    }

    public static void comment() {
        HostActivity a = sActivity;
        if (a == null) return;
        startSafely(new Intent(Intent.ACTION_VIEW, Uri.parse("market://details?id=" + a.getPackageName())));
    }

    public static void showParentsMail() {
        startSafely(new Intent(Intent.ACTION_SENDTO, Uri.parse("mailto:")));
    }

    // Whether the phone has the motion sensor that a shake is read from.
    public static boolean hasAccelerometer() {
        HostActivity a = sActivity;
        if (a == null) return true;
        SensorManager sensors = (SensorManager) a.getSystemService(Context.SENSOR_SERVICE);
        return sensors != null && sensors.getDefaultSensor(Sensor.TYPE_ACCELEROMETER) != null;
    }

    // --- photos -------------------------------------------------------------------------------------
    public static boolean isrequestEmail() { return true; }

    // Where the game writes its next photo: the app's own pictures folder, one file per capture.
    public static String getCaptureImgPath() {
        HostActivity a = sActivity;
        if (a == null) return null;
        File dir = a.getExternalFilesDir(Environment.DIRECTORY_PICTURES);
        if (dir == null) return null;
        dir.mkdirs();
        return new File(dir, "molaroo_" + System.currentTimeMillis() + ".png").getAbsolutePath();
    }

    // The photo at `path` was written: let the gallery see it.
    public static void flushCameraEnviroment(String path) {
        HostActivity a = sActivity;
        if (a == null || path == null) return;
        MediaScannerConnection.scanFile(a, new String[] {path}, new String[] {"image/png"}, null);
    }

    public static void sendEmail(String path) {
        HostActivity a = sActivity;
        if (a == null || path == null) return;
        Uri uri = FileProvider.getUriForFile(a, a.getPackageName() + ".photos", new File(path));
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("image/png");
        send.putExtra(Intent.EXTRA_STREAM, uri);
        send.putExtra(Intent.EXTRA_SUBJECT, "A photo from Molaroo");
        send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        startSafely(Intent.createChooser(send, null));
    }

    // --- exit -----------------------------------------------------------------------------------------
    public static void ExitAD() {
        onUi(() -> new AlertDialog.Builder(sActivity)
                .setMessage("Quit Molaroo?")
                .setPositiveButton(android.R.string.yes, (d, w) -> sActivity.finish())
                .setNegativeButton(android.R.string.no, null)
                .show());
    }
}
