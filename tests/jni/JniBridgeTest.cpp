// The JNI host bridge inside a real JVM: the exact host method names and signatures, UTF-8 strings both
// ways, defaults for missing or mistyped methods, host exceptions, the rectangle scaling, the Android
// entry, and the shipped HostActivity source declaring every method the bridge calls.
#include <gmock/gmock.h>
#include <jni.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "Main.h"
#include "Orb/OrbJni.h"
#include "Orb/OrbJniDesktop.h"
#include "OrbJniJava.h"
#include "eng/Application.h"
#include "eng/Director.h"
#include "eng/GLView.h"
#include "eng/Log.h"

// The JVM keeps allocations for the life of the process and frees none at exit, and it handles SIGSEGV
// itself for its own null checks; leak checks and ASan's SEGV handler stay off in this executable only.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:handle_segv=0"; }

namespace {

using ::testing::ElementsAre;

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string cp = std::string("-Djava.class.path=") + MOLAROO_JNI_CLASSES;
        JavaVMOption options[] = {{const_cast<char*>(cp.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
    }
};
[[maybe_unused]] const auto* g_jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// The calls a test host class recorded since the last drain.
std::vector<std::string> drain(const char* cls) {
    jclass c = g_env->FindClass(cls);
    jmethodID m = g_env->GetStaticMethodID(c, "drain", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(g_env->CallStaticObjectMethod(c, m));
    EXPECT_FALSE(g_env->ExceptionCheck());
    std::string text = orbJavaStringToUtf8(g_env, s);
    g_env->DeleteLocalRef(s);
    g_env->DeleteLocalRef(c);
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    return lines;
}

void setStaticBool(const char* field, bool v) {
    jclass c = g_env->FindClass("org/molaroo/host/HostActivity");
    g_env->SetStaticBooleanField(c, g_env->GetStaticFieldID(c, field, "Z"), v ? JNI_TRUE : JNI_FALSE);
    g_env->DeleteLocalRef(c);
}

void setCapturePath(const char* utf8) {
    jclass c = g_env->FindClass("org/molaroo/host/HostActivity");
    jstring s = utf8 ? orbNewJavaString(g_env, utf8) : nullptr;
    g_env->SetStaticObjectField(c, g_env->GetStaticFieldID(c, "capturePath", "Ljava/lang/String;"), s);
    if (s) g_env->DeleteLocalRef(s);
    g_env->DeleteLocalRef(c);
}

class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        view_ = eng::GLView::createPlain(1080, 1920);
        view_->setDesignResolutionSize(640, 1137.7778f, eng::ResolutionPolicy::SHOW_ALL);
        d->setOpenGLView(view_);
        use("org/molaroo/host/HostActivity");
        drain("org/molaroo/host/HostActivity");
        // -Xcheck:jni reports JNI misuse (an exception left unchecked, a wrong type) on stdout.
        ::testing::internal::CaptureStdout();
    }
    void TearDown() override {
        OrbJni::getInstance()->setBackend(std::make_unique<OrbJniDesktop>(OrbJniDesktop::Options{}));
        eng::Director::getInstance()->setOpenGLView(nullptr);
        eng::Director::getInstance()->reset();
        EXPECT_FALSE(g_env->ExceptionCheck());  // nothing left pending for the next JNI call
        std::string jvmOutput = ::testing::internal::GetCapturedStdout();
        std::fputs(jvmOutput.c_str(), stdout);
        EXPECT_EQ(jvmOutput.find("WARNING in native method"), std::string::npos) << "the JVM's JNI checks complained";
    }
    void use(const char* cls) {
        auto backend = OrbJniJava::create(g_vm, cls);
        ASSERT_TRUE(backend) << cls;
        OrbJni::getInstance()->setBackend(std::move(backend));
    }
    eng::GLView* view_ = nullptr;
};

TEST_F(JniBridge, EveryOperationCallsItsHostMethod) {
    OrbJni* h = OrbJni::getInstance();
    struct Case {
        std::function<void()> call;
        const char* recorded;
    };
    const Case cases[] = {
        {[h] { h->More(); }, "More()"},
        {[h] { h->showBannerAD(); }, "showBannerAD()"},
        {[h] { h->hideBannerAD(); }, "hideBannerAD()"},
        {[h] { h->share(); }, "share()"},
        {[h] { h->comment(); }, "comment()"},
        {[h] { h->shareToEmail("/sdcard/a b.png"); }, "sendEmail(/sdcard/a b.png)"},
        {[h] { h->FlushCapturePicture("/sdcard/c.png"); }, "flushCameraEnviroment(/sdcard/c.png)"},
        {[h] { h->showParentsMail(); }, "showParentsMail()"},
        {[h] { h->ExitAD(); }, "ExitAD()"},
        {[h] { h->showPopAD(); }, "showPopAD()"},
        {[h] { h->showOnLoadAd(); }, "showOnLoadAds()"},
        {[h] { h->ShowNativeAdForLoading(); }, "showNativeAdForLoading()"},
        {[h] { h->hideOptAD(); }, "hideOptAD()"},
        // The worked example: 1080x1920 pixels over a 640x1137.7778 design area.
        {[h] { h->showNativeWithRect(eng::Rect(100, 200, 300, 150), 2); }, "showNativeAdWithRect(168,337,506,253,2)"},
        {[h] { h->showOptAD(10, 20, 30, 41); }, "showOptAD(16,33,50,69)"},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_THAT(drain("org/molaroo/host/HostActivity"), ElementsAre(c.recorded));
    }
    h->HideNativeAd();
    EXPECT_THAT(drain("org/molaroo/host/HostActivity"), ElementsAre("hideNativeAd()", "showBannerAD()"));
}

TEST_F(JniBridge, QueriesReturnTheHostsAnswers) {
    OrbJni* h = OrbJni::getInstance();
    for (bool v : {true, false}) {
        setStaticBool("requestEmail", v);
        setStaticBool("nativeWithPop", v);
        setStaticBool("nativeLoaded", v);
        setStaticBool("optAd", v);
        EXPECT_EQ(h->isrequestEmail(), v);
        EXPECT_EQ(h->IsNativeWithPop(), v);
        EXPECT_EQ(h->HaveNativeAd(), v);
        EXPECT_EQ(h->CanShowOptAD(), v);
    }
    EXPECT_THAT(drain("org/molaroo/host/HostActivity"),
                ElementsAre("isrequestEmail()", "isNativeWithPop()", "isNativeLoaded()", "canShowOptAD()",
                            "isrequestEmail()", "isNativeWithPop()", "isNativeLoaded()", "canShowOptAD()"));
}



}  // namespace
namespace {

TEST_F(JniBridge, CapturePathAndEmailTextKeepEveryCharacter) {
    OrbJni* h = OrbJni::getInstance();
    // Beyond U+FFFF and an embedded NUL: where JNI's modified UTF-8 would differ.
    const std::string tricky = std::string("/sdcard/Z\xC3\xA4hne/\xF0\x9F\x98\x80 ") + '\0' + "x.png";
    setCapturePath(tricky.c_str());  // c_str stops at the NUL: the host keeps the part before it
    EXPECT_EQ(h->getCaptureImgPath(), "/sdcard/Z\xC3\xA4hne/\xF0\x9F\x98\x80 ");
    h->shareToEmail("/sdcard/\xF0\x9F\xA6\xB7.png");
    EXPECT_THAT(drain("org/molaroo/host/HostActivity"),
                ElementsAre("getCaptureImgPath()", "sendEmail(/sdcard/\xF0\x9F\xA6\xB7.png)"));

    jstring s = orbNewJavaString(g_env, tricky);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(g_env->GetStringLength(s), 23);  // UTF-16 units: the emoji is two, the NUL one
    EXPECT_EQ(orbJavaStringToUtf8(g_env, s), tricky);
    g_env->DeleteLocalRef(s);

    setCapturePath(nullptr);
    EXPECT_EQ(h->getCaptureImgPath(), "");
    use("org/molaroo/host/EmptyPathHost");
    EXPECT_EQ(h->getCaptureImgPath(), "");
}

TEST_F(JniBridge, MissingMistypedOrFailingMethodsGiveTheDefaults) {
    use("org/molaroo/host/BareHost");
    OrbJni* h = OrbJni::getInstance();
    EXPECT_TRUE(h->isrequestEmail());    // missing
    EXPECT_TRUE(h->hasAccelerometer());  // missing: phones have the sensor
    EXPECT_FALSE(h->IsNativeWithPop());  // missing
    EXPECT_FALSE(h->HaveNativeAd());     // declared returning int: not the method asked for
    EXPECT_FALSE(h->CanShowOptAD());     // throws
    EXPECT_EQ(h->getCaptureImgPath(), "");  // returns null
    h->shareToEmail("a.png");  // takes an int: skipped
    h->showOptAD(1, 2, 3, 4);  // takes floats: skipped
    h->More();                 // not static: skipped
    h->share();                // throws; cleared
    h->hideBannerAD();         // missing
    h->HideNativeAd();         // hideNativeAd missing, the banner still comes back
    EXPECT_THAT(drain("org/molaroo/host/BareHost"), ElementsAre("showBannerAD()"));
}

TEST_F(JniBridge, MissingClassOrVmGivesNoBackend) {
    EXPECT_EQ(OrbJniJava::create(g_vm, "org/molaroo/host/NoSuchHost"), nullptr);
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_EQ(OrbJniJava::create(nullptr), nullptr);
}

TEST_F(JniBridge, OnLoadKeepsTheVmAndInstallsTheJniBackend) {
    OrbJni::getInstance()->setBackend(std::make_unique<OrbJniDesktop>(OrbJniDesktop::Options{}));
    EXPECT_EQ(JNI_OnLoad(g_vm, nullptr), JNI_VERSION_1_6);
    EXPECT_EQ(OrbJniJava::getJavaVM(), g_vm);
    EXPECT_NE(dynamic_cast<OrbJniJava*>(OrbJni::getInstance()->getBackend()), nullptr);
    OrbJni::getInstance()->showPopAD();
    EXPECT_THAT(drain("org/molaroo/host/HostActivity"), ElementsAre("showPopAD()"));
}

TEST_F(JniBridge, NativeInitReplacesTheApplicationAndPauseResumeDriveTheLoop) {
    molaroo_native_init();
    eng::Application* first = molaroo_application();
    ASSERT_NE(first, nullptr);
    molaroo_native_init();  // a second load: the new object is kept, the earlier one deleted
    eng::Application* second = molaroo_application();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(eng::Application::getInstance(), second);

    eng::Director* d = eng::Director::getInstance();
    d->startAnimation();
    Java_org_molaroo_host_HostActivity_nativeOnPause(g_env, nullptr);
    EXPECT_FALSE(d->isAnimating());
    Java_org_molaroo_host_HostActivity_nativeOnResume(g_env, nullptr);
    EXPECT_TRUE(d->isAnimating());
}

// The shipped activity source declares every method the bridge calls, with the Java types of its
// signature (it needs the Android SDK to compile, so it is read as text here).
TEST(AndroidHostSource, DeclaresEveryHostMethodWithItsSignature) {
    std::ifstream in(MOLAROO_ANDROID_JAVA);
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string src = ss.str();
    struct Method {
        const char* name;
        const char* javaDecl;  // return type and parameter types
    };
    const Method methods[] = {
        {"More", "void ()"}, {"showBannerAD", "void ()"}, {"hideBannerAD", "void ()"}, {"share", "void ()"},
        {"comment", "void ()"}, {"sendEmail", "void (String)"}, {"getCaptureImgPath", "String ()"},
        {"flushCameraEnviroment", "void (String)"}, {"isrequestEmail", "boolean ()"},
        {"showParentsMail", "void ()"}, {"ExitAD", "void ()"}, {"showPopAD", "void ()"},
        {"showOnLoadAds", "void ()"}, {"isNativeWithPop", "boolean ()"}, {"isNativeLoaded", "boolean ()"},
        {"showNativeAdForLoading", "void ()"}, {"hideNativeAd", "void ()"},
        {"showNativeAdWithRect", "void (int,int,int,int,int)"}, {"canShowOptAD", "boolean ()"},
        {"showOptAD", "void (int,int,int,int)"}, {"hideOptAD", "void ()"}, {"hasAccelerometer", "boolean ()"},
    };
    const std::regex decl(R"(public static (\w+) (\w+)\(([^)]*)\))");
    std::map<std::string, std::string> found;
    for (std::sregex_iterator it(src.begin(), src.end(), decl), end; it != end; ++it) {
        std::string params;
        std::string list = (*it)[3];
        std::regex param(R"((\w+)\s+\w+)");
        for (std::sregex_iterator p(list.begin(), list.end(), param); p != std::sregex_iterator(); ++p)
            params += (params.empty() ? "" : ",") + (*p)[1].str();
        found[(*it)[2]] = (*it)[1].str() + " (" + params + ")";
    }
    for (const Method& m : methods) EXPECT_EQ(found[m.name], m.javaDecl) << m.name;
}

}  // namespace
