#pragma once
#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace tallydoo::jni {

// The virtual machine that loaded the library, kept by JNI_OnLoad.
void setVm(JavaVM* vm);
JavaVM* vm();

// The calling thread's environment. A thread the VM does not know yet is
// attached, and detached again when it ends. Null without a VM.
JNIEnv* env();

// Classes of the host are looked up through the loader of the class that
// started us: on a phone, FindClass from a thread of our own only sees the
// system's classes.
void rememberHostLoader(JNIEnv* env, jclass anyHostClass);
void forgetHostLoader(JNIEnv* env);
// A local reference, or null with no exception pending.
jclass findHostClass(JNIEnv* env, const std::string& slashName);

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env);

// Java text as plain UTF-8; nullopt for a null reference.
std::optional<std::string> toUtf8(JNIEnv* env, jstring text);
// A new local string from UTF-8 (any bytes), or null when the VM is out of memory.
jstring newString(JNIEnv* env, std::string_view utf8);

// Deletes a local reference when it goes out of scope.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    jobject ref_;
};

} // namespace tallydoo::jni
