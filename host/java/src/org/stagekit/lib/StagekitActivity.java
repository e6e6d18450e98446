package org.stagekit.lib;

/** The engine's activity: full-screen ads and plain message boxes. */
public class StagekitActivity {
    public static void showInterstitialAd() { HostCalls.record("StagekitActivity", "showInterstitialAd", null); }

    /** Title and message as one JSON object {"title": ..., "message": ...}. */
    public static void showMessageBox(String box) { HostCalls.record("StagekitActivity", "showMessageBox", box); }
}
