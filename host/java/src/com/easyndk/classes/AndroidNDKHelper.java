package com.easyndk.classes;

/** Messages for the game's selectors, as JSON naming "calling_method_name". */
public class AndroidNDKHelper {
    public static native void CPPNativeCallHandler(String json);
}
