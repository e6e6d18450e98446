// What the host's renderer class calls: start-up, one frame, touches, keys,
// and the app going away and coming back. The host calls all of them on its
// drawing thread, which is the game's one thread.
#include "JniEnv.h"
#include "JniHostBridge.h"
#include "LogSink.h"
#include "SurfaceRenderer.h"

#include "shell/AppDelegate.h"
#include "shell/HostCallbacks.h"
#include "shell/Language.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Boot.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#ifndef TALLYDOO_DEFAULT_ASSET_DIR
#define TALLYDOO_DEFAULT_ASSET_DIR "assets"
#endif

namespace {

using tallydoo::jni::env;

constexpr jint kJniVersion = 0x10004;  // JNI 1.4
constexpr jint kKeycodeBack = 4;

tallydoo::jni::JniHostBridge& bridge() {
    static tallydoo::jni::JniHostBridge b;
    return b;
}

std::unique_ptr<AppDelegate>& app() {
    static std::unique_ptr<AppDelegate> a;
    return a;
}

bool assetsGiven = false;

bool launched() {
    if (app()) return true;
    stagekit::log("the host called in before nativeInit; ignored");
    return false;
}

void launch(float width, float height) {
    stagekit::Director::instance().setFrameSize(width, height);
    stagekit::Boot::seedRandom(std::nullopt);
    app() = std::make_unique<AppDelegate>();
    if (!stagekit::Boot::launch(*app())) stagekit::log("the game did not start");
}

stagekit::TouchDispatcher& touches() { return stagekit::Director::instance().getTouchDispatcher(); }

// Touches that move or end together arrive as parallel arrays; a short or
// missing array only shortens the batch.
void queueBatch(JNIEnv* e, stagekit::TouchPhase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!ids || !xs || !ys) return;
    const jsize n = std::min({e->GetArrayLength(ids), e->GetArrayLength(xs), e->GetArrayLength(ys)});
    if (n <= 0) return;
    std::vector<jint> id(static_cast<std::size_t>(n));
    std::vector<jfloat> x(id.size()), y(id.size());
    e->GetIntArrayRegion(ids, 0, n, id.data());
    e->GetFloatArrayRegion(xs, 0, n, x.data());
    e->GetFloatArrayRegion(ys, 0, n, y.data());
    if (tallydoo::jni::clearException(e)) return;
    for (std::size_t i = 0; i < id.size(); ++i) touches().queueTouch(phase, id[i], x[i], y[i]);
}

} // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    tallydoo::jni::setVm(vm);
    stagekit::HostBridge::setCurrent(&bridge());
    return kJniVersion;
}

JNIEXPORT void JNI_OnUnload(JavaVM*, void*) {
    JNIEnv* e = env();
    stagekit::HostBridge::setCurrent(nullptr);
    if (e) {
        bridge().forget(e);
        tallydoo::jni::removeLogSink(e);
        tallydoo::jni::forgetHostLoader(e);
    }
    tallydoo::jni::setVm(nullptr);
}

// Where the pictures and sounds lie and where the game may write (its store,
// the shared screenshot). Called before nativeInit; without it the game looks
// beside the process.
JNIEXPORT void JNICALL Java_org_stagekit_lib_StagekitRenderer_nativeSetPaths(JNIEnv* e, jclass, jstring assets,
                                                                              jstring writable, jstring locale) {
    auto& files = stagekit::FileUtils::instance();
    // The phone's language plays unless the profile chose another (shell/Language.h).
    if (auto l = tallydoo::jni::toUtf8(e, locale)) tallydoo::Language::setSystem(tallydoo::Language::fromLocale(*l));
    if (auto a = tallydoo::jni::toUtf8(e, assets)) {
        files.setAssetRoot(*a);
        assetsGiven = true;
    }
    if (auto w = tallydoo::jni::toUtf8(e, writable)) files.setWritablePath(*w);
}

JNIEXPORT void JNICALL Java_org_stagekit_lib_StagekitRenderer_nativeInit(JNIEnv* e, jclass cls, jint width,
                                                                          jint height) {
    if (app()) {
        // The surface was made again after the app came back: only graphics.
        const bool rebuilt = tallydoo::jni::rebuildRendererForNewContext();
        tallydoo::onSurfaceRecreated(!rebuilt);
        return;
    }
    tallydoo::jni::rememberHostLoader(e, cls);
    tallydoo::jni::installLogSink(e, cls);
    if (!assetsGiven) stagekit::FileUtils::instance().setAssetRoot(TALLYDOO_DEFAULT_ASSET_DIR);
    tallydoo::jni::attachRendererIfContext();
    launch(static_cast<float>(width), static_cast<float>(height));
}

// One frame of `seconds` (the host measures the time since the last one).
JNIEXPORT void JNICALL Java_org_stagekit_lib_StagekitRenderer_nativeRender(JNIEnv*, jclass, jfloat seconds) {
    if (!launched()) return;
    stagekit::Director::instance().mainLoop(stagekit::Boot::frameTime(seconds));
}

// Window pixels, y down, as the host's view reports them.
JNIEXPORT void JNICALL Java_org_stagekit_lib_StagekitRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                                  jfloat y) {
    if (launched()) touches().queueTouch(stagekit::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_org_stagekit_lib_StagekitRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                                jfloat y) {
    if (launched()) touches().queueTouch(stagekit::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_org_stagekit_lib_StagekitRenderer_nativeTouchesMove(JNIEnv* e, jclass, jintArray ids,
                                                                                 jfloatArray xs, jfloatArray ys) {
    if (launched()) queueBatch(e, stagekit::TouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_stagekit_lib_StagekitRenderer_nativeTouchesCancel(JNIEnv* e, jclass, jintArray ids,
                                                                                   jfloatArray xs, jfloatArray ys) {
    if (launched()) queueBatch(e, stagekit::TouchPhase::Cancelled, ids, xs, ys);
}

// True when the game takes the key: only the device back key is the game's.
JNIEXPORT jboolean JNICALL Java_org_stagekit_lib_StagekitRenderer_nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    if (keyCode != kKeycodeBack || !launched()) return JNI_FALSE;
    touches().queueBackKey();
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_org_stagekit_lib_StagekitRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (!launched()) return;
    touches().cancelAll();
    app()->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_org_stagekit_lib_StagekitRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (launched()) app()->applicationWillEnterForeground();
}

} // extern "C"
