// The host bridge over JNI: each call looks up a static method of the host's activity class by name and
// signature and calls it. A method the class lacks is reported missing (the caller uses its default);
// an exception thrown by the host is cleared so later calls still work.
#pragma once
#include <jni.h>

#include <memory>

#include "Orb/OrbJniBackend.h"

class OrbJniJava : public OrbJniBackend {
public:
    // The activity class of our Android host (hosts/android).
    static constexpr const char* kHostClass = "org/molaroo/host/HostActivity";

    // The process's Java VM, stored by JNI_OnLoad.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // Finds `className` now: on Android only the thread that loaded the library sees the app's classes.
    // Null (with an error line) when there is no VM or no such class.
    static std::unique_ptr<OrbJniJava> create(JavaVM* vm, const char* className = kHostClass);
    ~OrbJniJava() override;

    bool callVoid(const char* method, const char* signature, const std::vector<HostArg>& args) override;
    std::optional<bool> callBool(const char* method, const char* signature) override;
    std::optional<std::string> callString(const char* method, const char* signature) override;

private:
    OrbJniJava(JavaVM* vm, jclass hostClass);
    JNIEnv* env() const;
    jmethodID findMethod(JNIEnv* env, const char* method, const char* signature) const;

    JavaVM* vm_;
    jclass class_;  // global reference
};

// Java strings from and to UTF-8 text, through String(byte[], charset) and String.getBytes(charset), so
// every character survives (JNI's own "modified UTF-8" differs for NUL and characters beyond U+FFFF).
jstring orbNewJavaString(JNIEnv* env, const std::string& utf8);
std::string orbJavaStringToUtf8(JNIEnv* env, jstring s);
