// The library's native entry points on Android: JNI_OnLoad keeps the Java VM and reaches the host's
// activity class; the native initialisation entry creates the application object.
#pragma once
#include <jni.h>

namespace eng {
class Application;
}

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
// Called once when the host has loaded the library (JNI_OnLoad does it): logs a line, creates the
// application object and keeps it; an earlier one is deleted after the new one is kept.
void molaroo_native_init();
// The application object kept by molaroo_native_init (null before it).
eng::Application* molaroo_application();

// The host activity's natives: the application goes to the background and comes back.
JNIEXPORT void JNICALL Java_org_molaroo_host_HostActivity_nativeOnPause(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_org_molaroo_host_HostActivity_nativeOnResume(JNIEnv* env, jclass cls);
}
