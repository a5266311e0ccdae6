#pragma once
// The bridge over JNI. It is handed the Java environment of the thread that makes every call,
// and the foreground activity (on Android, SDL's: FromSdl). Constructors and methods are chosen
// as the Java compiler would choose them for the arguments' runtime types (the most specific
// public one that accepts them), then called through JNI by their signatures; when none
// accepts the arguments, the JVM is asked for the one the arguments spell, so a wrong call
// fails with the JVM's own error. Every failure is logged with the JVM's message and gives a
// null value; the exception is cleared, so the next call works.
#include <jni.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/device/android_bridge.h"

namespace bs {

class JniAndroidBridge : public AndroidBridge {
public:
    /// `env` belongs to the thread that makes every call. `activity` may be null; else the
    /// bridge keeps a global reference to it: its class loader finds the app's classes, and it
    /// is what the player class's "currentActivity" reads.
    JniAndroidBridge(JNIEnv* env, jobject activity);
#ifdef __ANDROID__
    /// The environment and the activity of SDL's Android start-up.
    static std::unique_ptr<JniAndroidBridge> FromSdl();
#endif
    /// Releases every object handle it gave out, and the activity.
    ~JniAndroidBridge() override;
    JniAndroidBridge(const JniAndroidBridge&) = delete;
    JniAndroidBridge& operator=(const JniAndroidBridge&) = delete;

    AndroidValue NewObject(std::string_view className, const AndroidArgs& args) override;
    AndroidValue CallMethod(const AndroidValue& target, std::string_view method, const AndroidArgs& args) override;
    AndroidValue CallStatic(std::string_view className, std::string_view method, const AndroidArgs& args) override;
    AndroidValue GetStatic(std::string_view className, std::string_view field) override;
    bool hasRuntime() const override { return true; }

private:
    enum class Kind { instance, statics, constructor };
    /// The chosen constructor or method: its JNI signature and its parameters' descriptors.
    struct Executable {
        std::string signature;
        std::vector<std::string> params;
        std::string returns;  // descriptor; "V" for constructors
    };

    /// The classes and members of Java's reflection the bridge calls, looked up once; the
    /// classes are global references, which keep the member ids valid.
    struct Reflection {
        jclass classClass, executableClass, methodClass, modifierClass, fieldClass, stringClass, integerClass,
            booleanClass, throwableClass, loaderClass;
        jmethodID className, isPrimitive, isInstance, isAssignableFrom, getConstructors, getMethods, getField,
            executableName, parameterTypes, modifiers, isStatic, isBridge, returnType, fieldGet, integerValueOf,
            intValue, booleanValueOf, booleanValue, throwableText, getClassLoader, loadClass;
    };
    bool LookUpReflection();

    jclass ClassOf(std::string_view className);
    /// A constructor or method that accepts the arguments: its parameter types (a local
    /// reference of the call's frame) and how it is called.
    struct Fit {
        jobjectArray types = nullptr;
        Executable exe;
    };

    bool Choose(jclass cls, std::string_view name, const AndroidArgs& args, Kind kind, Executable& out,
                std::string& why);
    /// Adds to `fits` every one of `candidates` (the class's public constructors or methods)
    /// that is `name` of that kind and accepts the arguments. False when a call into Java threw.
    bool Applicable(jobjectArray candidates, std::string_view name, const AndroidArgs& args,
                    const std::vector<jobject>& boxed, Kind kind, std::vector<Fit>& fits);
    /// Every constructor; a method of that name, static or not as `kind` asks, and not a bridge
    /// the compiler made.
    bool Named(jobject candidate, std::string_view name, Kind kind);
    /// The candidate takes as many parameters as there are arguments and each one fits; `fit`
    /// gets its parameter types and descriptors.
    bool Accepts(jobject candidate, const AndroidArgs& args, const std::vector<jobject>& boxed, Kind kind, Fit& fit);
    /// `a` is at least as specific as `b`: each of its parameters fits where b's does.
    bool AsSpecific(const Fit& a, const Fit& b);
    /// The fit at least as specific as every other one; null when none is, or a call threw.
    const Fit* MostSpecific(const std::vector<Fit>& fits);
    /// `out` spelled from the arguments' own types, for the JVM to look up and refuse in its
    /// own words.
    void SpellArguments(const AndroidArgs& args, const std::vector<jobject>& boxed, Kind kind, Executable& out);
    /// The JNI signature of its parameters and return type, "(...)R".
    static std::string Signature(const Executable& e);
    bool Fits(jobject paramType, const std::string& descriptor, const AndroidValue& arg, jobject boxed);
    std::string Descriptor(jobject type);
    bool ToJava(const AndroidArgs& args, const std::vector<std::string>& params, std::vector<jvalue>& out);
    AndroidValue Invoke(jclass cls, jobject self, std::string_view name, const AndroidArgs& args, Kind kind,
                        const std::string& what);
    jobject BoxArg(const AndroidValue& arg);
    AndroidValue Unbox(jobject value);
    jobject Lookup(const AndroidValue& v) const;
    std::string StringOf(jstring s);
    /// Logs and clears a pending Java exception (with its message); true when there was one.
    bool Failed(const std::string& what);
    /// True when the last call into Java threw; the exception stays pending for Failed().
    bool Threw() const { return env_->ExceptionCheck(); }

    JNIEnv* env_;
    Reflection java_{};
    bool ready_ = false;          // the reflection was found
    jobject activity_ = nullptr;  // global reference, or null
    std::unordered_map<uint64_t, jobject> objects_;  // global references by handle
    uint64_t nextHandle_ = 1;
};

}  // namespace bs
