#pragma once
#include <jni.h>

namespace tallydoo::jni {

// Sends the engine's log lines where the host can read them: the system log
// on a phone, and the host's own static onNativeLog(String tag, String line)
// of the renderer class when it has one.
void installLogSink(JNIEnv* env, jclass rendererClass);
void removeLogSink(JNIEnv* env);

} // namespace tallydoo::jni
