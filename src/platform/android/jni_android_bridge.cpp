#ifdef __ANDROID__
#include "platform/android/jni_android_bridge.h"

#include <SDL_system.h>

#include <string>

#include "platform/base/log.h"

namespace bs {

namespace {
// Local references made during one bridge call are freed when it returns.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env) : env_(env) { ok_ = env_ && env_->PushLocalFrame(64) == 0; }
    ~LocalFrame() {
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    bool ok() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_ = false;
};

std::string SlashName(std::string_view dotted) {
    std::string s(dotted);
    for (char& c : s)
        if (c == '.') c = '/';
    return s;
}
}  // namespace

JniAndroidBridge::~JniAndroidBridge() {
    JNIEnv* env = Env();
    if (!env) return;
    for (auto& [handle, ref] : objects_) env->DeleteGlobalRef(ref);
}

JNIEnv* JniAndroidBridge::Env() const { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

bool JniAndroidBridge::Failed(JNIEnv* env, std::string_view what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    Log::Error("Android bridge: " + std::string(what) + " threw an exception");
    return true;
}

jobject JniAndroidBridge::Lookup(const AndroidValue& v) const {
    auto it = objects_.find(v.object);
    return it == objects_.end() ? nullptr : it->second;
}

jclass JniAndroidBridge::ClassOf(JNIEnv* env, std::string_view className) {
    // The activity's class loader knows the app's classes as well as the system's.
    jobject activity = static_cast<jobject>(SDL_AndroidGetActivity());
    jclass cls = nullptr;
    if (activity) {
        jclass activityClass = env->GetObjectClass(activity);
        jmethodID getLoader = env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        jobject loader = env->CallObjectMethod(activity, getLoader);
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        jstring name = env->NewStringUTF(std::string(className).c_str());
        cls = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
        env->DeleteLocalRef(activity);
    } else {
        cls = env->FindClass(SlashName(className).c_str());
    }
    if (Failed(env, "loading class " + std::string(className))) return nullptr;
    return cls;
}

jobjectArray JniAndroidBridge::Box(JNIEnv* env, const AndroidArgs& args) {
    jclass objectClass = env->FindClass("java/lang/Object");
    jobjectArray boxed = env->NewObjectArray(static_cast<jsize>(args.size()), objectClass, nullptr);
    for (size_t i = 0; i < args.size(); ++i) {
        const AndroidValue& a = args[i];
        jobject value = nullptr;
        switch (a.kind) {
            case AndroidValue::Kind::null: break;
            case AndroidValue::Kind::boolean: {
                jclass c = env->FindClass("java/lang/Boolean");
                value = env->CallStaticObjectMethod(c, env->GetStaticMethodID(c, "valueOf", "(Z)Ljava/lang/Boolean;"),
                                                    static_cast<jboolean>(a.flag));
                break;
            }
            case AndroidValue::Kind::integer: {
                jclass c = env->FindClass("java/lang/Integer");
                value = env->CallStaticObjectMethod(c, env->GetStaticMethodID(c, "valueOf", "(I)Ljava/lang/Integer;"),
                                                    static_cast<jint>(a.number));
                break;
            }
            case AndroidValue::Kind::string: value = env->NewStringUTF(a.text.c_str()); break;
            case AndroidValue::Kind::object: value = Lookup(a); break;
        }
        env->SetObjectArrayElement(boxed, static_cast<jsize>(i), value);
    }
    return boxed;
}

// The first public constructor or method of that name whose parameters accept the boxed
// arguments (a boxed Integer or Boolean also fits int or boolean parameters).
jobject JniAndroidBridge::FindExecutable(JNIEnv* env, jclass cls, std::string_view name, jobjectArray boxed,
                                         bool constructor) {
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID list = constructor ? env->GetMethodID(classClass, "getConstructors", "()[Ljava/lang/reflect/Constructor;")
                                 : env->GetMethodID(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
    auto candidates = static_cast<jobjectArray>(env->CallObjectMethod(cls, list));
    jclass executableClass = env->FindClass("java/lang/reflect/Executable");
    jmethodID getName = env->GetMethodID(executableClass, "getName", "()Ljava/lang/String;");
    jmethodID getParams = env->GetMethodID(executableClass, "getParameterTypes", "()[Ljava/lang/Class;");
    jmethodID isInstance = env->GetMethodID(classClass, "isInstance", "(Ljava/lang/Object;)Z");
    jmethodID isPrimitive = env->GetMethodID(classClass, "isPrimitive", "()Z");
    jmethodID className = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
    const jsize argc = env->GetArrayLength(boxed);
    const jsize n = env->GetArrayLength(candidates);
    for (jsize i = 0; i < n; ++i) {
        // Each candidate's references go with its own frame; a match is handed out of it.
        if (env->PushLocalFrame(16) != 0) return nullptr;
        jobject candidate = env->GetObjectArrayElement(candidates, i);
        if (!constructor) {
            auto jname = static_cast<jstring>(env->CallObjectMethod(candidate, getName));
            const char* utf = env->GetStringUTFChars(jname, nullptr);
            bool same = name == utf;
            env->ReleaseStringUTFChars(jname, utf);
            if (!same) {
                env->PopLocalFrame(nullptr);
                continue;
            }
        }
        auto params = static_cast<jobjectArray>(env->CallObjectMethod(candidate, getParams));
        bool fits = env->GetArrayLength(params) == argc;
        for (jsize p = 0; p < argc && fits; ++p) {
            jobject arg = env->GetObjectArrayElement(boxed, p);
            jobject type = env->GetObjectArrayElement(params, p);
            if (env->CallBooleanMethod(type, isPrimitive)) {
                auto jtype = static_cast<jstring>(env->CallObjectMethod(type, className));
                const char* utf = env->GetStringUTFChars(jtype, nullptr);
                std::string primitive = utf;
                env->ReleaseStringUTFChars(jtype, utf);
                const char* box = primitive == "int" ? "java/lang/Integer" : primitive == "boolean" ? "java/lang/Boolean" : nullptr;
                fits = arg && box && env->IsInstanceOf(arg, env->FindClass(box));
            } else {
                fits = !arg || env->CallBooleanMethod(type, isInstance, arg);
            }
        }
        if (fits) return env->PopLocalFrame(candidate);
        env->PopLocalFrame(nullptr);
    }
    return nullptr;
}

AndroidValue JniAndroidBridge::Unbox(JNIEnv* env, jobject value) {
    if (!value) return AndroidValue::Null();
    if (env->IsInstanceOf(value, env->FindClass("java/lang/String"))) {
        const char* utf = env->GetStringUTFChars(static_cast<jstring>(value), nullptr);
        AndroidValue v = AndroidValue::String(utf);
        env->ReleaseStringUTFChars(static_cast<jstring>(value), utf);
        return v;
    }
    if (jclass c = env->FindClass("java/lang/Integer"); env->IsInstanceOf(value, c))
        return AndroidValue::Int(env->CallIntMethod(value, env->GetMethodID(c, "intValue", "()I")));
    if (jclass c = env->FindClass("java/lang/Boolean"); env->IsInstanceOf(value, c))
        return AndroidValue::Bool(env->CallBooleanMethod(value, env->GetMethodID(c, "booleanValue", "()Z")));
    uint64_t handle = nextHandle_++;
    objects_[handle] = env->NewGlobalRef(value);
    return AndroidValue::Object(handle);
}

AndroidValue JniAndroidBridge::NewObject(std::string_view className, const AndroidArgs& args) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    if (!frame.ok()) return AndroidValue::Null();
    jclass cls = ClassOf(env, className);
    if (!cls) return AndroidValue::Null();
    jobjectArray boxed = Box(env, args);
    jobject ctor = FindExecutable(env, cls, {}, boxed, true);
    if (!ctor) {
        Log::Error("Android bridge: no constructor of " + std::string(className) + " takes these arguments");
        return AndroidValue::Null();
    }
    jclass ctorClass = env->FindClass("java/lang/reflect/Constructor");
    jobject made = env->CallObjectMethod(
        ctor, env->GetMethodID(ctorClass, "newInstance", "([Ljava/lang/Object;)Ljava/lang/Object;"), boxed);
    if (Failed(env, "new " + std::string(className))) return AndroidValue::Null();
    return Unbox(env, made);
}

AndroidValue JniAndroidBridge::CallMethod(const AndroidValue& target, std::string_view method, const AndroidArgs& args) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    if (!frame.ok()) return AndroidValue::Null();
    jobject self = Lookup(target);
    if (!self) {
        Log::Error("Android bridge: " + std::string(method) + " called on " + target.describe() + ", which is no object");
        return AndroidValue::Null();
    }
    jobjectArray boxed = Box(env, args);
    jobject m = FindExecutable(env, env->GetObjectClass(self), method, boxed, false);
    if (!m) {
        Log::Error("Android bridge: no method " + std::string(method) + " takes these arguments");
        return AndroidValue::Null();
    }
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    jobject result = env->CallObjectMethod(
        m, env->GetMethodID(methodClass, "invoke", "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;"), self,
        boxed);
    if (Failed(env, std::string(method))) return AndroidValue::Null();
    return Unbox(env, result);
}

AndroidValue JniAndroidBridge::CallStatic(std::string_view className, std::string_view method, const AndroidArgs& args) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    if (!frame.ok()) return AndroidValue::Null();
    jclass cls = ClassOf(env, className);
    if (!cls) return AndroidValue::Null();
    jobjectArray boxed = Box(env, args);
    jobject m = FindExecutable(env, cls, method, boxed, false);
    if (!m) {
        Log::Error("Android bridge: no static " + std::string(className) + "." + std::string(method) +
                   " takes these arguments");
        return AndroidValue::Null();
    }
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    jobject result = env->CallObjectMethod(
        m, env->GetMethodID(methodClass, "invoke", "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;"),
        nullptr, boxed);
    if (Failed(env, std::string(className) + "." + std::string(method))) return AndroidValue::Null();
    return Unbox(env, result);
}

AndroidValue JniAndroidBridge::GetStatic(std::string_view className, std::string_view field) {
    JNIEnv* env = Env();
    LocalFrame frame(env);
    if (!frame.ok()) return AndroidValue::Null();
    // SDL keeps the foreground activity; the player class's field reads it from there.
    if (className == kPlayerClass && field == "currentActivity")
        return Unbox(env, static_cast<jobject>(SDL_AndroidGetActivity()));
    jclass cls = ClassOf(env, className);
    if (!cls) return AndroidValue::Null();
    jclass classClass = env->FindClass("java/lang/Class");
    jobject f = env->CallObjectMethod(
        cls, env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;"),
        env->NewStringUTF(std::string(field).c_str()));
    if (Failed(env, "field " + std::string(className) + "." + std::string(field)) || !f) return AndroidValue::Null();
    jclass fieldClass = env->FindClass("java/lang/reflect/Field");
    jobject value = env->CallObjectMethod(
        f, env->GetMethodID(fieldClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;"), nullptr);
    if (Failed(env, "reading " + std::string(className) + "." + std::string(field))) return AndroidValue::Null();
    return Unbox(env, value);
}

}  // namespace bs
#endif
