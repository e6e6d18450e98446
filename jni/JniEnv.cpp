/*
 * Holds the process-wide VM pointer and the host's class loader, and builds on them the per-thread
 * environment, class lookup and string conversion the JNI code shares. The order matters: env()
 * gives null until setVm has run, and findHostClass can fall back on the host's loader only after
 * rememberHostLoader has succeeded with a class of the host. Lookups and conversions that fail
 * clear the Java exception themselves, so callers only test the result.
 */
#include "JniEnv.h"

#include "ModifiedUtf8.h"

#include <algorithm>

namespace tallydoo::jni {
namespace {

JavaVM* theVm = nullptr;
jobject hostLoader = nullptr;  // global reference
jmethodID loadClassMethod = nullptr;

// Detaches a thread we attached when the thread ends, so the VM can shut down.
struct AttachedThread {
    // Set by env() only after it attached the thread itself. A thread that was already attached
    // keeps false and is not detached here.
    bool attached = false;
    ~AttachedThread() {
        if (attached && theVm) theVm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

} // namespace

void setVm(JavaVM* vm) { theVm = vm; }
JavaVM* vm() { return theVm; }

JNIEnv* env() {
    if (!theVm) return nullptr;
    void* e = nullptr;
    const jint got = theVm->GetEnv(&e, JNI_VERSION_1_4);
    if (got == JNI_OK) return static_cast<JNIEnv*>(e);
    // Only a detached thread can be helped by attaching; another code, such as an unsupported JNI
    // version, ends here.
    if (got != JNI_EDETACHED) return nullptr;
    JNIEnv* attachedEnv = nullptr;
    // The invocation interface's pointer type differs between the JDK and the NDK.
#ifdef __ANDROID__
    if (theVm->AttachCurrentThread(&attachedEnv, nullptr) != JNI_OK) return nullptr;
#else
    if (theVm->AttachCurrentThread(reinterpret_cast<void**>(&attachedEnv), nullptr) != JNI_OK) return nullptr;
#endif
    attachedThread.attached = true;
    return attachedEnv;
}

bool clearException(JNIEnv* e) {
    if (!e->ExceptionCheck()) return false;
    e->ExceptionClear();
    return true;
}

void rememberHostLoader(JNIEnv* e, jclass anyHostClass) {
    // The first loader kept wins; later calls do nothing until forgetHostLoader.
    if (hostLoader || !anyHostClass) return;
    LocalRef classClass(e, e->FindClass("java/lang/Class"));
    LocalRef loaderClass(e, e->FindClass("java/lang/ClassLoader"));
    if (!classClass || !loaderClass) {
        clearException(e);
        return;
    }
    jmethodID getLoader =
        e->GetMethodID(static_cast<jclass>(classClass.get()), "getClassLoader", "()Ljava/lang/ClassLoader;");
    loadClassMethod = e->GetMethodID(static_cast<jclass>(loaderClass.get()), "loadClass",
                                     "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!getLoader || !loadClassMethod) {
        clearException(e);
        // hostLoader is set only after both methods were found, so findHostClass needs to test
        // hostLoader alone before using loadClassMethod.
        loadClassMethod = nullptr;
        return;
    }
    LocalRef loader(e, e->CallObjectMethod(anyHostClass, getLoader));
    // A class of the boot loader reports a null loader; nothing is kept then.
    if (clearException(e) || !loader) return;
    // A local reference would end with this native call and be tied to its thread; the global one
    // serves any thread later.
    hostLoader = e->NewGlobalRef(loader.get());
}

void forgetHostLoader(JNIEnv* e) {
    if (hostLoader) e->DeleteGlobalRef(hostLoader);
    hostLoader = nullptr;
}

jclass findHostClass(JNIEnv* e, const std::string& slashName) {
    jclass found = e->FindClass(toModifiedUtf8(slashName).c_str());
    if (found) return found;
    // FindClass leaves an exception pending when it fails, and most JNI calls are not allowed
    // until it is cleared.
    clearException(e);
    if (!hostLoader) return nullptr;
    // loadClass wants the dotted form: "com/some/Host" becomes "com.some.Host".
    std::string dotted = slashName;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    LocalRef name(e, newString(e, dotted));
    if (!name) {
        clearException(e);
        return nullptr;
    }
    auto* viaLoader = static_cast<jclass>(e->CallObjectMethod(hostLoader, loadClassMethod, name.get()));
    if (clearException(e)) {
        if (viaLoader) e->DeleteLocalRef(viaLoader);
        return nullptr;
    }
    return viaLoader;
}

std::optional<std::string> toUtf8(JNIEnv* e, jstring text) {
    if (!text) return std::nullopt;
    const jsize bytes = e->GetStringUTFLength(text);
    const char* chars = e->GetStringUTFChars(text, nullptr);
    if (!chars) {
        // Out of memory in the VM: the text is lost, the game goes on.
        clearException(e);
        return std::string();
    }
    // The characters belong to the VM until released, so the converted copy is made first.
    std::string out = fromModifiedUtf8(std::string_view(chars, static_cast<std::size_t>(std::max<jsize>(bytes, 0))));
    e->ReleaseStringUTFChars(text, chars);
    return out;
}

jstring newString(JNIEnv* e, std::string_view utf8) {
    jstring s = e->NewStringUTF(toModifiedUtf8(utf8).c_str());
    if (!s) clearException(e);
    return s;
}

} // namespace tallydoo::jni
