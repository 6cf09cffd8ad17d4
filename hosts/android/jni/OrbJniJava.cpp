/*
 * Turns a method name and JNI signature into a static call on one Java class. The three call
 * methods share one path: get the current thread's JNIEnv, open a local reference frame, look the
 * method up, call it and clear what it threw. A missing environment or method comes back as false
 * or nullopt, which the caller can tell from an answer. create has to run first, on a thread where
 * FindClass sees the class; the global reference it makes then serves calls from other threads.
 */
#include "OrbJniJava.h"

#include "eng/Log.h"

namespace {

constexpr const char* kTag = "OrbJni";
JavaVM* g_vm = nullptr;

// Releases every local reference made during one host call.
class LocalFrame {
public:
    // The frame is popped only if the push worked; an unmatched pop would release references of an
    // outer frame.
    explicit LocalFrame(JNIEnv* env) : env_(env), ok_(env->PushLocalFrame(16) == 0) {}
    ~LocalFrame() {
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
    bool ok_;
};

// A host exception must not stay pending: the next JNI call would fail.
bool clearException(JNIEnv* env, const char* method) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    ENG_LOGW(kTag, "host method %s threw an exception", method);
    return true;
}

}  // namespace

void OrbJniJava::setJavaVM(JavaVM* vm) { g_vm = vm; }
JavaVM* OrbJniJava::getJavaVM() { return g_vm; }

// Returns a local reference, or null with the exception cleared. The early returns leave their
// local references to the enclosing frame, such as the LocalFrame in callVoid.
jstring orbNewJavaString(JNIEnv* env, const std::string& utf8) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        env->ExceptionClear();
        return nullptr;
    }
    jmethodID ctor = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
    jbyteArray bytes = env->NewByteArray(jsize(utf8.size()));
    jstring charset = env->NewStringUTF("UTF-8");
    if (!ctor || !bytes || !charset) {
        env->ExceptionClear();
        return nullptr;
    }
    env->SetByteArrayRegion(bytes, 0, jsize(utf8.size()), reinterpret_cast<const jbyte*>(utf8.data()));
    auto s = static_cast<jstring>(env->NewObject(stringClass, ctor, bytes, charset));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    return s;
}

// Null and a failed conversion both give an empty string, so a caller that must tell null apart
// tests for it first, as callString does.
std::string orbJavaStringToUtf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    jclass stringClass = env->GetObjectClass(s);
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = env->NewStringUTF("utf-8");
    if (!getBytes || !charset) {
        env->ExceptionClear();
        return {};
    }
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(s, getBytes, charset));
    std::string text;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (bytes) {
        jsize n = env->GetArrayLength(bytes);
        text.resize(size_t(n));
        if (n > 0) env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(text.data()));
        env->DeleteLocalRef(bytes);
    }
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    return text;
}

std::unique_ptr<OrbJniJava> OrbJniJava::create(JavaVM* vm, const char* className) {
    if (!vm) {
        ENG_LOGE(kTag, "no Java VM: host calls are skipped");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
        ENG_LOGE(kTag, "this thread is not attached to the Java VM");
        return nullptr;
    }
    jclass local = env->FindClass(className);
    if (!local) {
        env->ExceptionClear();
        ENG_LOGE(kTag, "host class %s not found: host calls are skipped", className);
        return nullptr;
    }
    // The reference from FindClass is local to this thread and native call. class_ outlives both,
    // so it has to be global.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return std::unique_ptr<OrbJniJava>(new OrbJniJava(vm, global));
}

OrbJniJava::OrbJniJava(JavaVM* vm, jclass hostClass) : vm_(vm), class_(hostClass) {}

// Deleting the global reference needs an environment for the destroying thread, which env() may
// have to attach.
OrbJniJava::~OrbJniJava() {
    if (JNIEnv* e = env()) e->DeleteGlobalRef(class_);
}

// A JNIEnv is valid on its own thread only, so it is fetched for every call and not stored; vm_
// can be used from any thread.
JNIEnv* OrbJniJava::env() const {
    JNIEnv* env = nullptr;
    jint rc = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED) {
        // The engine's thread is normally attached already; attach it once if it is not.
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    } else if (rc != JNI_OK) {
        return nullptr;
    }
    return env;
}

jmethodID OrbJniJava::findMethod(JNIEnv* env, const char* method, const char* signature) const {
    jmethodID id = env->GetStaticMethodID(class_, method, signature);
    if (!id) env->ExceptionClear();  // NoSuchMethodError: the host lacks it, which is allowed
    return id;
}

// True means the method was found and called, even if it threw; callBool and callString return
// nullopt in that case. The signature must match the order and types of args, because JNI does not
// check the jvalue array against it.
bool OrbJniJava::callVoid(const char* method, const char* signature, const std::vector<HostArg>& args) {
    JNIEnv* e = env();
    if (!e) return false;
    LocalFrame frame(e);
    jmethodID id = findMethod(e, method, signature);
    if (!id) return false;
    // Host methods take at most five arguments, each an int or a string.
    jvalue values[8] = {};
    size_t n = args.size() < 8 ? args.size() : 8;
    for (size_t i = 0; i < n; ++i) {
        if (const int* v = std::get_if<int>(&args[i]))
            values[i].i = jint(*v);
        else
            values[i].l = orbNewJavaString(e, std::get<std::string>(args[i]));
    }
    e->CallStaticVoidMethodA(class_, id, values);
    clearException(e, method);
    return true;
}

std::optional<bool> OrbJniJava::callBool(const char* method, const char* signature) {
    JNIEnv* e = env();
    if (!e) return std::nullopt;
    LocalFrame frame(e);
    jmethodID id = findMethod(e, method, signature);
    if (!id) return std::nullopt;
    jboolean result = e->CallStaticBooleanMethod(class_, id);
    if (clearException(e, method)) return std::nullopt;
    return result == JNI_TRUE;
}

std::optional<std::string> OrbJniJava::callString(const char* method, const char* signature) {
    JNIEnv* e = env();
    if (!e) return std::nullopt;
    LocalFrame frame(e);
    jmethodID id = findMethod(e, method, signature);
    if (!id) return std::nullopt;
    auto s = static_cast<jstring>(e->CallStaticObjectMethod(class_, id));
    // The exception is tested first, since the result means nothing while one is pending. A null
    // string counts as no answer, unlike an empty one.
    if (clearException(e, method) || !s) return std::nullopt;
    return orbJavaStringToUtf8(e, s);
}
