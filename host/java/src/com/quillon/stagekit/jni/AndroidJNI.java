package com.quillon.stagekit.jni;

import org.stagekit.lib.HostCalls;

/** Sharing the screenshot, and the host's callbacks into the game. */
public class AndroidJNI {
    public static void SaveImageAndroidJNI(String file) { HostCalls.record("AndroidJNI", "SaveImageAndroidJNI", file); }

    /** The view height the ad banner leaves, 1-100 percent. */
    public static native void ScaleMyView(String percent);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
    public static native void saveShareCallback();
}
