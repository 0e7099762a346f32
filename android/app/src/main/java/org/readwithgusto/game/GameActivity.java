package org.readwithgusto.game;

import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.Vibrator;
import android.view.View;

import java.util.Locale;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's activity runs the game's native library; this class adds what the
 * native bridge (src/platform/android) calls by name, keeps the screen free of system bars, and
 * leaves the back key to the game (SDL delivers it as its back key, which the game treats as
 * Escape: close a popup, go back a page, and only on the first page leave).
 */
public class GameActivity extends SDLActivity {

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_ttf", "SDL2_mixer", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        hideSystemBars();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        // The bars come back after a swipe from the edge or a dialog; hide them again.
        if (hasFocus) hideSystemBars();
    }

    private void hideSystemBars() {
        if (Build.VERSION.SDK_INT < 19) return;
        getWindow().getDecorView().setSystemUiVisibility(
                View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                | View.SYSTEM_UI_FLAG_FULLSCREEN
                | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
    }

    // ---- called from the native bridge

    public void vibrate(long milliseconds) {
        Vibrator v = (Vibrator) getSystemService(VIBRATOR_SERVICE);
        if (v != null && v.hasVibrator()) v.vibrate(milliseconds);
    }

    public boolean isInstalled(String packageName) {
        try {
            getPackageManager().getPackageInfo(packageName, 0);
            return true;
        } catch (PackageManager.NameNotFoundException e) {
            return false;
        }
    }

    public int getNumberOfInstalledApps(String[] packageNames) {
        int n = 0;
        for (String name : packageNames) {
            if (isInstalled(name)) n++;
        }
        return n;
    }

    public String getCountry() {
        return Locale.getDefault().getCountry();
    }

    public String getLanguage() {
        return Locale.getDefault().getLanguage();
    }

    public void startAnotherAppAndFinishCurrent(String packageName) {
        Intent launch = getPackageManager().getLaunchIntentForPackage(packageName);
        if (launch == null) {
            openAppInGooglePlay(packageName);
            return;
        }
        startActivity(launch);
        finish();
    }

    public void openAppInGooglePlay(String packageName) {
        open("market://details?id=" + Uri.encode(packageName),
             "https://play.google.com/store/apps/details?id=" + Uri.encode(packageName));
    }

    public void openAppInAmazonStore(String packageName) {
        open("amzn://apps/android?p=" + Uri.encode(packageName),
             "https://www.amazon.com/gp/mas/dl/android?p=" + Uri.encode(packageName));
    }

    public void openAppInSamsungStore(String packageName) {
        open("samsungapps://ProductDetail/" + Uri.encode(packageName), null);
    }

    public void openAppInNookStore(String packageName) {
        open("market://details?id=" + Uri.encode(packageName), null);
    }

    public void openAppInFuhuStore(String packageName) {
        open("market://details?id=" + Uri.encode(packageName), null);
    }

    // A store app's own link first; its web page where no store app takes it.
    private void open(String link, String fallback) {
        try {
            startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(link)));
        } catch (ActivityNotFoundException e) {
            if (fallback == null) return;
            try {
                startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(fallback)));
            } catch (ActivityNotFoundException ignored) {
                // Nothing can open it; the game goes on.
            }
        }
    }
}
