#pragma once
#include "engine/platform/HostBridge.h"

#include <jni.h>

#include <map>
#include <string>

namespace tallydoo::jni {

// Calls the host activity's static methods through the VM. A class or method
// the host lacks is skipped (its pending exception cleared); so is a call
// whose signature is not one the game uses: no argument, or one String.
class JniHostBridge : public stagekit::HostBridge {
public:
    bool callStatic(const std::string& className, const std::string& method, const std::string& signature,
                    const std::optional<std::string>& text) override;
    // Drops the cached classes (the VM is going away).
    void forget(JNIEnv* env);

private:
    jclass hostClass(JNIEnv* env, const std::string& className);
    bool invoke(JNIEnv* env, jclass cls, jmethodID id, char returnType, const jvalue* args);

    std::map<std::string, jclass> classes_;  // global references
};

} // namespace tallydoo::jni
