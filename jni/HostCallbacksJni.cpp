// The host's callbacks into the game: ad banner size, rewarded videos,
// sharing done, and JSON messages for the message bridge.
#include "JniEnv.h"

#include "shell/HostCallbacks.h"

#include "engine/base/Log.h"

#include <optional>
#include <string>

namespace {

// A null text from the host is no text at all: nothing happens.
std::optional<std::string> textOf(JNIEnv* e, jstring text, const char* callback) {
    auto utf8 = tallydoo::jni::toUtf8(e, text);
    if (!utf8) stagekit::log("%s: null text from the host ignored", callback);
    return utf8;
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quillon_stagekit_jni_AndroidJNI_ScaleMyView(JNIEnv* e, jclass, jstring text) {
    if (auto t = textOf(e, text, "ScaleMyView")) tallydoo::ScaleMyView(t->c_str());
}

JNIEXPORT void JNICALL Java_com_quillon_stagekit_jni_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
    tallydoo::isAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_com_quillon_stagekit_jni_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) {
    tallydoo::AdColonyVideoShown();
}

JNIEXPORT void JNICALL Java_com_quillon_stagekit_jni_AndroidJNI_saveShareCallback(JNIEnv*, jclass) {
    tallydoo::saveShareCallback();
}

JNIEXPORT void JNICALL Java_com_easyndk_classes_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* e, jclass,
                                                                                       jstring json) {
    if (auto t = textOf(e, json, "CPPNativeCallHandler")) tallydoo::CPPNativeCallHandler(t->c_str());
}

} // extern "C"
