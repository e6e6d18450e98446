#pragma once
// The host classes and method signatures the game calls through the bridge.

namespace HostNames {
// The game's own activity and the signature of its static calls without text.
inline constexpr const char* kActivity = "com/vornix/Tallydoo/Tallydoo";
inline constexpr const char* kInstanceSignature = "()Lcom/vornix/Tallydoo/Tallydoo;";
inline constexpr const char* kStringSignature = "(Ljava/lang/String;)V";
// The engine's activity (interstitial ads, and message boxes for the host's callbacks).
inline constexpr const char* kEngineActivity = "org/stagekit/lib/StagekitActivity";
// The helper that saves and shares the screenshot.
inline constexpr const char* kNativeHelper = "com/quillon/stagekit/jni/AndroidJNI";
inline constexpr const char* kAnalytics = "org/stagekit/lib/StagekitGoogleAnalytics";
} // namespace HostNames
