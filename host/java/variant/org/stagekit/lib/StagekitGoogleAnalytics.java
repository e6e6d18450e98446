package org.stagekit.lib;

/** An older analytics helper that cannot send screen names: the game must skip them. */
public class StagekitGoogleAnalytics {
    public static void setTrackerWithTrackingId(String id) {
        HostCalls.record("StagekitGoogleAnalytics", "setTrackerWithTrackingId", id);
    }
}
