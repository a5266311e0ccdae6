#pragma once
// The bridge over JNI, for Android builds only. It reaches the Java environment and the
// activity through SDL's Android functions and picks constructors and methods by reflection,
// by name and by the runtime types of the arguments.
#ifdef __ANDROID__
#include <jni.h>

#include <unordered_map>

#include "platform/device/android_bridge.h"

namespace bs {

class JniAndroidBridge : public AndroidBridge {
public:
    JniAndroidBridge() = default;
    /// Releases every object handle it gave out.
    ~JniAndroidBridge() override;

    AndroidValue NewObject(std::string_view className, const AndroidArgs& args) override;
    AndroidValue CallMethod(const AndroidValue& target, std::string_view method, const AndroidArgs& args) override;
    AndroidValue CallStatic(std::string_view className, std::string_view method, const AndroidArgs& args) override;
    AndroidValue GetStatic(std::string_view className, std::string_view field) override;
    bool hasRuntime() const override { return true; }

private:
    JNIEnv* Env() const;
    jclass ClassOf(JNIEnv* env, std::string_view className);
    jobjectArray Box(JNIEnv* env, const AndroidArgs& args);
    jobject FindExecutable(JNIEnv* env, jclass cls, std::string_view name, jobjectArray boxed, bool constructor);
    AndroidValue Unbox(JNIEnv* env, jobject value);
    jobject Lookup(const AndroidValue& v) const;
    bool Failed(JNIEnv* env, std::string_view what);

    std::unordered_map<uint64_t, jobject> objects_;  // global references by handle
    uint64_t nextHandle_ = 1;
};

}  // namespace bs
#endif
