package org.stagekit.lib;

/** Analytics: the tracker and the name of each screen the child opens. */
public class StagekitGoogleAnalytics {
    public static void setTrackerWithTrackingId(String id) {
        HostCalls.record("StagekitGoogleAnalytics", "setTrackerWithTrackingId", id);
    }

    public static void sendScreen(String name) { HostCalls.record("StagekitGoogleAnalytics", "sendScreen", name); }
}
