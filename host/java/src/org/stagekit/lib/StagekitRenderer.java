package org.stagekit.lib;

/**
 * The drawing surface's side of the game: start-up, frames, input and the
 * app's life. A phone calls these from its GL thread; tests call them in turn.
 */
public class StagekitRenderer {
    public static final int KEYCODE_BACK = 4;

    private long lastFrame = 0;

    /**
     * Where the pictures lie and where the game may write, and the phone's
     * locale (Locale.getDefault().toLanguageTag(), "fr-FR"; null for none);
     * before nativeInit.
     */
    public static native void nativeSetPaths(String assetDir, String writableDir, String locale);
    public static native void nativeInit(int width, int height);
    /** One frame of the given seconds. */
    public static native void nativeRender(float seconds);
    /** Window pixels, y down. */
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    /** True when the game took the key. */
    public static native boolean nativeKeyDown(int keyCode);
    public static native void nativeOnPause();
    public static native void nativeOnResume();

    /** The game's log lines. */
    public static void onNativeLog(String tag, String line) { HostCalls.log(tag, line); }

    /** What a GL view does on each frame: pass the time since the last one. */
    public void onDrawFrame() {
        long now = System.nanoTime();
        float seconds = lastFrame == 0 ? 1f / 60f : (now - lastFrame) / 1e9f;
        lastFrame = now;
        nativeRender(seconds);
    }
}
