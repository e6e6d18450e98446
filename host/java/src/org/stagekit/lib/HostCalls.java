package org.stagekit.lib;

import java.util.ArrayList;
import java.util.List;

/**
 * What the game asked of this host, in order, and what it logged. Every host
 * class writes here, so a test can read one timeline.
 */
public final class HostCalls {
    /** One static call from the game: class, method and its text argument (or null). */
    public static final class Call {
        public final String className;
        public final String method;
        public final String text;

        Call(String className, String method, String text) {
            this.className = className;
            this.method = method;
            this.text = text;
        }

        @Override
        public String toString() {
            return className + "." + method + (text == null ? "()" : "(\"" + shorten(text) + "\")");
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static final List<String> logLines = new ArrayList<>();

    private HostCalls() {}

    public static synchronized void record(String className, String method, String text) {
        calls.add(new Call(className, method, text));
    }

    public static synchronized void log(String tag, String line) {
        logLines.add("stagekit".equals(tag) ? line : tag + ": " + line);
    }

    /** The calls since the last take, oldest first. */
    public static synchronized List<Call> takeCalls() {
        List<Call> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    /** The log lines since the last take, oldest first. */
    public static synchronized List<String> takeLog() {
        List<String> out = new ArrayList<>(logLines);
        logLines.clear();
        return out;
    }

    static String shorten(String s) {
        return s.length() > 80 ? s.substring(0, 80) + "...(" + s.length() + " chars)" : s;
    }
}
