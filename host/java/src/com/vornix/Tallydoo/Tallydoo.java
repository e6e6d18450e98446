package com.vornix.Tallydoo;

import org.stagekit.lib.HostCalls;

/** The game's activity: promotion buttons, the home-screen popup and the language. */
public class Tallydoo {
    private static final Tallydoo instance = new Tallydoo();

    private static Tallydoo recorded(String method) {
        HostCalls.record("Tallydoo", method, null);
        return instance;
    }

    public static Tallydoo getInstance() { return recorded("getInstance"); }
    public static Tallydoo showMore() { return recorded("showMore"); }
    public static Tallydoo hideMore() { return recorded("hideMore"); }
    public static Tallydoo mainScreenTrue() { return recorded("mainScreenTrue"); }
    public static Tallydoo mainScreenFalse() { return recorded("mainScreenFalse"); }

    public static void call_multilang(String code) { HostCalls.record("Tallydoo", "call_multilang", code); }
}
