/*
 * Makes static Java calls described by class name, method name and signature text. callStatic
 * reduces the signature to a Shape, takes the class from the cache or looks it up, finds the
 * method and lets invoke pick the JNI call for the return type. True means the method was found
 * and called, even if it threw; false means no call was made. Classes stay cached as global
 * references until forget, while method ids are looked up on each call.
 */
#include "JniHostBridge.h"

#include "JniEnv.h"
#include "ModifiedUtf8.h"

#include "engine/base/Log.h"

namespace tallydoo::jni {
namespace {

constexpr const char* kStringArgs = "(Ljava/lang/String;)";

struct Shape {
    bool takesText = false;
    char returnType = 0;  // 0: not a shape the bridge can call
};

// "()V", "(Ljava/lang/String;)V", "()Lsome/Class;" ...
Shape shapeOf(const std::string& signature) {
    Shape shape;
    std::size_t close = 0;
    if (signature.starts_with("()")) {
        close = 1;
    } else if (signature.starts_with(kStringArgs)) {
        // The constant is 20 characters long, so its ')' is at 19 and the return type starts at
        // 20.
        close = std::char_traits<char>::length(kStringArgs) - 1;
        shape.takesText = true;
    } else {
        return shape;
    }
    const std::string_view returns = std::string_view(signature).substr(close + 1);
    // The host's results are never used; these are the ones its methods have.
    if (returns == "V" || returns == "Z" || returns == "I" ||
        (returns.size() > 2 && (returns[0] == 'L' || returns[0] == '[')))
        shape.returnType = returns[0];
    return shape;
}

// The analytics calls add their own "Failed to find static method of ..."
// line (GoogleAnalytics), so this one is for the log reader only.
void noteMissing(const std::string& className, const std::string& method) {
    stagekit::log("host lacks %s.%s; skipped", className.c_str(), method.c_str());
}

} // namespace

bool JniHostBridge::callStatic(const std::string& className, const std::string& method,
                               const std::string& signature, const std::optional<std::string>& text) {
    JNIEnv* e = env();
    const Shape shape = shapeOf(signature);
    if (!e || shape.returnType == 0) {
        stagekit::log("host call %s.%s %s cannot be made; skipped", className.c_str(), method.c_str(),
                      signature.c_str());
        return false;
    }
    jclass cls = hostClass(e, className);
    jmethodID id = cls ? e->GetStaticMethodID(cls, toModifiedUtf8(method).c_str(), toModifiedUtf8(signature).c_str())
                       : nullptr;
    if (!id) {
        // A failed method lookup leaves an exception pending, which would upset the next JNI call.
        clearException(e);
        noteMissing(className, method);
        return false;
    }
    // Without a text, a method that takes one receives a Java null; a method without parameters
    // never looks at the argument.
    LocalRef arg(e, shape.takesText && text ? newString(e, *text) : nullptr);
    jvalue args[1];
    args[0].l = arg.get();
    if (!invoke(e, cls, id, shape.returnType, args))
        stagekit::log("host method %s.%s threw; ignored", className.c_str(), method.c_str());
    return true;
}

bool JniHostBridge::invoke(JNIEnv* e, jclass cls, jmethodID id, char returnType, const jvalue* args) {
    switch (returnType) {
    case 'V':
        e->CallStaticVoidMethodA(cls, id, args);
        break;
    case 'L':
    case '[': {
        // The unused result is released at once, since a native thread that stays attached would
        // otherwise pile up local references.
        LocalRef result(e, e->CallStaticObjectMethodA(cls, id, args));
        break;
    }
    case 'Z':
        e->CallStaticBooleanMethodA(cls, id, args);
        break;
    // Only 'I' gets here, as shapeOf lets no other type through.
    default:
        e->CallStaticIntMethodA(cls, id, args);
        break;
    }
    return !clearException(e);
}

jclass JniHostBridge::hostClass(JNIEnv* e, const std::string& className) {
    if (auto it = classes_.find(className); it != classes_.end()) return it->second;
    jclass local = findHostClass(e, className);
    if (!local) return nullptr;
    auto global = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    // The map owns the reference and callers only borrow it. A failed lookup is not remembered, so
    // the next call tries again.
    if (global) classes_[className] = global;
    return global;
}

void JniHostBridge::forget(JNIEnv* e) {
    for (auto& [name, cls] : classes_) e->DeleteGlobalRef(cls);
    classes_.clear();
}

} // namespace tallydoo::jni
