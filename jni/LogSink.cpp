/*
 * Sends engine log lines to the Android log, on that platform, and to a static Java method of the
 * host. installLogSink stores the class and method, then registers sink as the observer; if either
 * is missing, toHost simply returns. removeLogSink takes it all down again.
 */
#include "LogSink.h"

#include "JniEnv.h"

#include "engine/base/Log.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace tallydoo::jni {
namespace {

jclass sinkClass = nullptr;  // global reference
jmethodID sinkMethod = nullptr;
// Kept per thread, so one thread's call into Java does not silence lines from another.
thread_local bool forwarding = false;

void toHost(const std::string& tag, const std::string& line) {
    JNIEnv* e = env();
    // A line logged while a Java exception is pending (or from inside the
    // host's own handler) stays on the native side.
    if (!e || !sinkMethod || forwarding || e->ExceptionCheck()) return;
    forwarding = true;
    LocalRef jtag(e, newString(e, tag));
    LocalRef jline(e, newString(e, line));
    if (jtag && jline) e->CallStaticVoidMethod(sinkClass, sinkMethod, jtag.get(), jline.get());
    clearException(e);
    forwarding = false;
}

void sink(const std::string& tag, const std::string& line) {
#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_INFO, tag.c_str(), "%s", line.c_str());
#endif
    toHost(tag, line);
}

} // namespace

void installLogSink(JNIEnv* e, jclass rendererClass) {
    // Installing again first releases the earlier global reference.
    removeLogSink(e);
    if (rendererClass) {
        jmethodID m = e->GetStaticMethodID(rendererClass, "onNativeLog", "(Ljava/lang/String;Ljava/lang/String;)V");
        if (m) {
            sinkClass = static_cast<jclass>(e->NewGlobalRef(rendererClass));
            // With no class reference the method stays null too, so toHost can test the method
            // alone.
            sinkMethod = sinkClass ? m : nullptr;
        }
        clearException(e);
    }
    stagekit::setLogObserver(sink);
}

void removeLogSink(JNIEnv* e) {
    // The observer goes first, so later lines no longer reach the reference deleted below.
    stagekit::setLogObserver(nullptr);
    sinkMethod = nullptr;
    if (sinkClass && e) e->DeleteGlobalRef(sinkClass);
    sinkClass = nullptr;
}

} // namespace tallydoo::jni
