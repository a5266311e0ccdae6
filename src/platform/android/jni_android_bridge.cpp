#include "platform/android/jni_android_bridge.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

#include <string>

#include "platform/base/log.h"

namespace bs {

namespace {

// Local references made during one bridge call are freed when it returns.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 64) : env_(env) { ok_ = env_ && env_->PushLocalFrame(capacity) == 0; }
    ~LocalFrame() {
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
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

// UTF-8 as Java's UTF-16 (JNI's own "modified UTF-8" differs for characters beyond the BMP and
// for NUL); a byte that is not UTF-8 becomes U+FFFD.
std::u16string Utf16(std::string_view s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char b = byte(i);
        size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = length > 0 && i + length <= s.size();
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += length;
    }
    return out;
}

std::string Utf8(const char16_t* s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

jstring JavaString(JNIEnv* env, std::string_view s) {
    std::u16string text = Utf16(s);
    return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

// A primitive's place in Java's widening order; -1 for boolean, which widens to nothing.
int WideningRank(char descriptor) {
    switch (descriptor) {
        case 'B': return 0;
        case 'S': case 'C': return 1;
        case 'I': return 2;
        case 'J': return 3;
        case 'F': return 4;
        case 'D': return 5;
        default: return -1;
    }
}

bool IsPrimitive(const std::string& descriptor) { return descriptor.size() == 1; }

}  // namespace

JniAndroidBridge::JniAndroidBridge(JNIEnv* env, jobject activity) : env_(env) {
    if (!env_) {
        Log::Error("Android bridge: no Java environment; every call will fail");
        return;
    }
    if (activity) activity_ = env_->NewGlobalRef(activity);
    ready_ = LookUpReflection();
    if (!ready_) Failed("looking up Java's reflection");
}

bool JniAndroidBridge::LookUpReflection() {
    LocalFrame frame(env_);
    if (!frame.ok()) return false;
    auto cls = [&](const char* name) -> jclass {
        jclass local = env_->FindClass(name);
        if (Threw() || !local) return nullptr;
        return static_cast<jclass>(env_->NewGlobalRef(local));
    };
    Reflection& j = java_;
    for (auto [slot, name] : {std::pair{&j.classClass, "java/lang/Class"},
                              {&j.executableClass, "java/lang/reflect/Executable"},
                              {&j.methodClass, "java/lang/reflect/Method"},
                              {&j.modifierClass, "java/lang/reflect/Modifier"},
                              {&j.fieldClass, "java/lang/reflect/Field"},
                              {&j.stringClass, "java/lang/String"},
                              {&j.integerClass, "java/lang/Integer"},
                              {&j.booleanClass, "java/lang/Boolean"},
                              {&j.throwableClass, "java/lang/Throwable"},
                              {&j.loaderClass, "java/lang/ClassLoader"}}) {
        if (!(*slot = cls(name))) return false;
    }
    struct Member {
        jmethodID* slot;
        jclass owner;
        const char* name;
        const char* signature;
        bool isStatic;
    };
    const Member members[] = {
        {&j.className, j.classClass, "getName", "()Ljava/lang/String;", false},
        {&j.isPrimitive, j.classClass, "isPrimitive", "()Z", false},
        {&j.isInstance, j.classClass, "isInstance", "(Ljava/lang/Object;)Z", false},
        {&j.isAssignableFrom, j.classClass, "isAssignableFrom", "(Ljava/lang/Class;)Z", false},
        {&j.getConstructors, j.classClass, "getConstructors", "()[Ljava/lang/reflect/Constructor;", false},
        {&j.getMethods, j.classClass, "getMethods", "()[Ljava/lang/reflect/Method;", false},
        {&j.getField, j.classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;", false},
        {&j.executableName, j.executableClass, "getName", "()Ljava/lang/String;", false},
        {&j.parameterTypes, j.executableClass, "getParameterTypes", "()[Ljava/lang/Class;", false},
        {&j.modifiers, j.executableClass, "getModifiers", "()I", false},
        {&j.isStatic, j.modifierClass, "isStatic", "(I)Z", true},
        {&j.isBridge, j.methodClass, "isBridge", "()Z", false},
        {&j.returnType, j.methodClass, "getReturnType", "()Ljava/lang/Class;", false},
        {&j.fieldGet, j.fieldClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;", false},
        {&j.integerValueOf, j.integerClass, "valueOf", "(I)Ljava/lang/Integer;", true},
        {&j.intValue, j.integerClass, "intValue", "()I", false},
        {&j.booleanValueOf, j.booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;", true},
        {&j.booleanValue, j.booleanClass, "booleanValue", "()Z", false},
        {&j.throwableText, j.throwableClass, "toString", "()Ljava/lang/String;", false},
        {&j.loadClass, j.loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;", false},
    };
    for (const Member& m : members) {
        *m.slot = m.isStatic ? env_->GetStaticMethodID(m.owner, m.name, m.signature)
                             : env_->GetMethodID(m.owner, m.name, m.signature);
        if (Threw() || !*m.slot) return false;
    }
    if (activity_) {
        jclass activityClass = env_->GetObjectClass(activity_);
        j.getClassLoader = env_->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        if (Threw() || !j.getClassLoader) return false;
    }
    return true;
}

#ifdef __ANDROID__
std::unique_ptr<JniAndroidBridge> JniAndroidBridge::FromSdl() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    // SDL hands out a local reference, which the bridge's global one outlives.
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    auto bridge = std::make_unique<JniAndroidBridge>(env, activity);
    if (env && activity) env->DeleteLocalRef(activity);
    return bridge;
}
#endif

JniAndroidBridge::~JniAndroidBridge() {
    if (!env_) return;
    for (auto& [handle, ref] : objects_) env_->DeleteGlobalRef(ref);
    if (activity_) env_->DeleteGlobalRef(activity_);
    for (jclass c : {java_.classClass, java_.executableClass, java_.methodClass, java_.modifierClass, java_.fieldClass,
                     java_.stringClass, java_.integerClass, java_.booleanClass, java_.throwableClass, java_.loaderClass})
        if (c) env_->DeleteGlobalRef(c);
}

std::string JniAndroidBridge::StringOf(jstring s) {
    // Also the check after the call that made `s`.
    if (Threw() || !s) return {};
    const jchar* chars = env_->GetStringChars(s, nullptr);
    if (!chars) return {};
    std::string text = Utf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(env_->GetStringLength(s)));
    env_->ReleaseStringChars(s, chars);
    return text;
}

bool JniAndroidBridge::Failed(const std::string& what) {
    jthrowable thrown = env_->ExceptionOccurred();
    if (!thrown) return false;
    env_->ExceptionClear();
    std::string message = "an exception whose text cannot be read";
    if (java_.throwableText) {
        auto text = static_cast<jstring>(env_->CallObjectMethod(thrown, java_.throwableText));
        if (Threw()) env_->ExceptionClear();
        else if (text) message = StringOf(text);
    }
    env_->DeleteLocalRef(thrown);
    Log::Error("Android bridge: " + what + " failed: " + message);
    return true;
}

jobject JniAndroidBridge::Lookup(const AndroidValue& v) const {
    auto it = objects_.find(v.object);
    return it == objects_.end() ? nullptr : it->second;
}

jclass JniAndroidBridge::ClassOf(std::string_view className) {
    jclass cls = nullptr;
    if (activity_) {
        // The activity's class loader knows the app's classes as well as the system's.
        jobject loader = env_->CallObjectMethod(activity_, java_.getClassLoader);
        if (!Threw()) {
            jstring name = JavaString(env_, className);
            if (!Threw()) cls = static_cast<jclass>(env_->CallObjectMethod(loader, java_.loadClass, name));
        }
    } else {
        cls = env_->FindClass(SlashName(className).c_str());
    }
    if (Failed("loading class " + std::string(className))) return nullptr;
    return cls;
}

jobject JniAndroidBridge::BoxArg(const AndroidValue& a) {
    switch (a.kind) {
        case AndroidValue::Kind::null: return nullptr;
        case AndroidValue::Kind::boolean:
            return env_->CallStaticObjectMethod(java_.booleanClass, java_.booleanValueOf, static_cast<jboolean>(a.flag));
        case AndroidValue::Kind::integer:
            return env_->CallStaticObjectMethod(java_.integerClass, java_.integerValueOf, static_cast<jint>(a.number));
        case AndroidValue::Kind::string: return JavaString(env_, a.text);
        case AndroidValue::Kind::object: return Lookup(a);
    }
    return nullptr;
}

std::string JniAndroidBridge::Descriptor(jobject type) {
    // Also the check after the call that gave `type`.
    if (Threw() || !type) return {};
    std::string n = StringOf(static_cast<jstring>(env_->CallObjectMethod(type, java_.className)));
    if (Threw()) return {};
    static const std::unordered_map<std::string, std::string> primitives = {
        {"int", "I"}, {"long", "J"}, {"short", "S"}, {"byte", "B"}, {"char", "C"},
        {"boolean", "Z"}, {"float", "F"}, {"double", "D"}, {"void", "V"}};
    if (auto p = primitives.find(n); p != primitives.end()) return p->second;
    return n.starts_with("[") ? SlashName(n) : "L" + SlashName(n) + ";";
}

bool JniAndroidBridge::Fits(jobject paramType, const std::string& descriptor, const AndroidValue& arg, jobject boxed) {
    if (IsPrimitive(descriptor)) {
        if (descriptor == "Z") return arg.kind == AndroidValue::Kind::boolean;
        return arg.kind == AndroidValue::Kind::integer && descriptor != "V";
    }
    // null fits any object.
    if (!boxed) return true;
    bool fits = env_->CallBooleanMethod(paramType, java_.isInstance, boxed);
    return !Threw() && fits;
}

// The constructor or method that Java's overload resolution would take for these arguments:
// among the public ones of that name and kind whose parameters accept them (an integer fits
// int and wider, a flag fits boolean, both also their boxes; null fits any object), the one
// more specific than all the others. Without one, `out` spells the arguments' own types and
// `why` says what was missing. False also when a call into Java threw (left pending).
bool JniAndroidBridge::Choose(jclass cls, std::string_view name, const AndroidArgs& args, Kind kind,
                              Executable& out, std::string& why) {
    auto candidates = static_cast<jobjectArray>(
        env_->CallObjectMethod(cls, kind == Kind::constructor ? java_.getConstructors : java_.getMethods));
    if (Threw()) return false;
    std::vector<jobject> boxed;
    for (const AndroidValue& a : args) {
        boxed.push_back(BoxArg(a));
        if (Threw()) return false;
    }
    std::vector<Fit> fits;
    if (!Applicable(candidates, name, args, boxed, kind, fits)) return false;
    const Fit* best = MostSpecific(fits);
    if (Threw()) return false;
    if (best) {
        out = best->exe;
        out.signature = Signature(out);
        return true;
    }
    std::string argsText;
    for (const AndroidValue& a : args) argsText += (argsText.empty() ? "" : ", ") + a.describe();
    why = fits.size() > 1 ? "more than one public " + std::string(name) + " accepts (" + argsText +
                                ") and none is more specific"
                          : "no public " + std::string(name) + " accepts (" + argsText + ")";
    SpellArguments(args, boxed, kind, out);
    return false;
}

bool JniAndroidBridge::Applicable(jobjectArray candidates, std::string_view name, const AndroidArgs& args,
                                  const std::vector<jobject>& boxed, Kind kind, std::vector<Fit>& fits) {
    const jsize n = env_->GetArrayLength(candidates);
    for (jsize i = 0; i < n; ++i) {
        // Each candidate's references go with its own frame; a match's parameters are handed out.
        if (env_->PushLocalFrame(32) != 0) return false;
        jobject candidate = env_->GetObjectArrayElement(candidates, i);
        Fit fit{};
        if (!Threw() && Named(candidate, name, kind) && Accepts(candidate, args, boxed, kind, fit)) {
            fit.types = static_cast<jobjectArray>(env_->PopLocalFrame(fit.types));
            fits.push_back(std::move(fit));
        } else {
            env_->PopLocalFrame(nullptr);
        }
        if (Threw()) return false;
    }
    return true;
}

bool JniAndroidBridge::Named(jobject candidate, std::string_view name, Kind kind) {
    if (kind == Kind::constructor) return true;
    if (StringOf(static_cast<jstring>(env_->CallObjectMethod(candidate, java_.executableName))) != name) return false;
    jboolean generated = env_->CallBooleanMethod(candidate, java_.isBridge);
    if (Threw() || generated) return false;
    jint modifiers = env_->CallIntMethod(candidate, java_.modifiers);
    if (Threw()) return false;
    jboolean isStatic = env_->CallStaticBooleanMethod(java_.modifierClass, java_.isStatic, modifiers);
    return !Threw() && static_cast<bool>(isStatic) == (kind == Kind::statics);
}

bool JniAndroidBridge::Accepts(jobject candidate, const AndroidArgs& args, const std::vector<jobject>& boxed,
                               Kind kind, Fit& fit) {
    auto types = static_cast<jobjectArray>(env_->CallObjectMethod(candidate, java_.parameterTypes));
    if (!types || Threw() || env_->GetArrayLength(types) != static_cast<jsize>(args.size())) return false;
    for (size_t p = 0; p < args.size(); ++p) {
        jobject type = env_->GetObjectArrayElement(types, static_cast<jsize>(p));
        fit.exe.params.push_back(Descriptor(type));
        if (Threw() || !Fits(type, fit.exe.params.back(), args[p], boxed[p])) return false;
    }
    fit.exe.returns = kind == Kind::constructor ? "V" : Descriptor(env_->CallObjectMethod(candidate, java_.returnType));
    fit.types = types;
    return !Threw();
}

bool JniAndroidBridge::AsSpecific(const Fit& a, const Fit& b) {
    for (size_t p = 0; p < a.exe.params.size(); ++p) {
        const std::string &x = a.exe.params[p], &y = b.exe.params[p];
        if (x == y) continue;
        if (IsPrimitive(x) && IsPrimitive(y)) {
            if (WideningRank(x[0]) < 0 || WideningRank(x[0]) > WideningRank(y[0])) return false;
        } else if (IsPrimitive(x) != IsPrimitive(y)) {
            if (!IsPrimitive(x)) return false;  // a primitive fits before a box does
        } else {
            jobject tx = env_->GetObjectArrayElement(a.types, static_cast<jsize>(p));
            jobject ty = Threw() ? nullptr : env_->GetObjectArrayElement(b.types, static_cast<jsize>(p));
            bool sub = !Threw() && env_->CallBooleanMethod(ty, java_.isAssignableFrom, tx);
            sub = !Threw() && sub;
            env_->DeleteLocalRef(tx);
            env_->DeleteLocalRef(ty);
            if (!sub) return false;
        }
    }
    return true;
}

const JniAndroidBridge::Fit* JniAndroidBridge::MostSpecific(const std::vector<Fit>& fits) {
    const Fit* best = nullptr;
    for (const Fit& f : fits) {
        bool beatsAll = true;
        for (const Fit& g : fits)
            if (&f != &g && !AsSpecific(f, g)) beatsAll = false;
        if (Threw()) return nullptr;
        if (beatsAll) best = &f;
    }
    return best;
}

void JniAndroidBridge::SpellArguments(const AndroidArgs& args, const std::vector<jobject>& boxed, Kind kind,
                                      Executable& out) {
    out = {};
    for (size_t p = 0; p < args.size(); ++p) {
        switch (args[p].kind) {
            case AndroidValue::Kind::null: out.params.push_back("Ljava/lang/Object;"); break;
            case AndroidValue::Kind::boolean: out.params.push_back("Z"); break;
            case AndroidValue::Kind::integer: out.params.push_back("I"); break;
            case AndroidValue::Kind::string: out.params.push_back("Ljava/lang/String;"); break;
            case AndroidValue::Kind::object:
                out.params.push_back(boxed[p] ? Descriptor(env_->GetObjectClass(boxed[p])) : "Ljava/lang/Object;");
                if (Threw()) return;
                break;
        }
    }
    out.returns = kind == Kind::constructor ? "V" : "Ljava/lang/Object;";
    out.signature = Signature(out);
}

std::string JniAndroidBridge::Signature(const Executable& e) {
    std::string s = "(";
    for (const std::string& p : e.params) s += p;
    return s + ")" + e.returns;
}

bool JniAndroidBridge::ToJava(const AndroidArgs& args, const std::vector<std::string>& params, std::vector<jvalue>& out) {
    out.assign(args.size(), jvalue{});
    for (size_t i = 0; i < args.size(); ++i) {
        const AndroidValue& a = args[i];
        jvalue& v = out[i];
        switch (params[i][0]) {
            case 'Z': v.z = static_cast<jboolean>(a.flag); break;
            case 'B': v.b = static_cast<jbyte>(a.number); break;
            case 'S': v.s = static_cast<jshort>(a.number); break;
            case 'C': v.c = static_cast<jchar>(a.number); break;
            case 'I': v.i = static_cast<jint>(a.number); break;
            case 'J': v.j = static_cast<jlong>(a.number); break;
            case 'F': v.f = static_cast<jfloat>(a.number); break;
            case 'D': v.d = static_cast<jdouble>(a.number); break;
            default:
                v.l = BoxArg(a);
                if (Threw()) return false;
                break;
        }
    }
    return true;
}

AndroidValue JniAndroidBridge::Invoke(jclass cls, jobject self, std::string_view name, const AndroidArgs& args,
                                      Kind kind, const std::string& what) {
    Executable exe;
    std::string why;
    Choose(cls, name, args, kind, exe, why);
    if (Failed("choosing " + what)) return AndroidValue::Null();
    const std::string jniName = kind == Kind::constructor ? "<init>" : std::string(name);
    const std::string called = what + exe.signature + (why.empty() ? "" : " (" + why + ")");
    jmethodID id = kind == Kind::statics ? env_->GetStaticMethodID(cls, jniName.c_str(), exe.signature.c_str())
                                         : env_->GetMethodID(cls, jniName.c_str(), exe.signature.c_str());
    if (Failed(called) || !id) return AndroidValue::Null();
    std::vector<jvalue> values;
    if (!ToJava(args, exe.params, values)) {
        Failed(called);
        return AndroidValue::Null();
    }
    const jvalue* v = values.data();
    if (kind == Kind::constructor) {
        jobject made = env_->NewObjectA(cls, id, v);
        return Failed(called) ? AndroidValue::Null() : Unbox(made);
    }
    const bool statics = kind == Kind::statics;
    AndroidValue result;
    jobject object = nullptr;
    switch (exe.returns[0]) {
        case 'V':
            statics ? env_->CallStaticVoidMethodA(cls, id, v) : env_->CallVoidMethodA(self, id, v);
            break;
        case 'Z':
            result = AndroidValue::Bool(statics ? env_->CallStaticBooleanMethodA(cls, id, v) : env_->CallBooleanMethodA(self, id, v));
            break;
        case 'B': case 'S': case 'C': case 'I':
            result = AndroidValue::Int(statics ? env_->CallStaticIntMethodA(cls, id, v) : env_->CallIntMethodA(self, id, v));
            break;
        case 'J':
            result = AndroidValue::Int(statics ? env_->CallStaticLongMethodA(cls, id, v) : env_->CallLongMethodA(self, id, v));
            break;
        case 'F':
        case 'D':
            // The bridge carries no fractions: the call is made, its result dropped.
            if (exe.returns[0] == 'F') statics ? env_->CallStaticFloatMethodA(cls, id, v) : env_->CallFloatMethodA(self, id, v);
            else statics ? env_->CallStaticDoubleMethodA(cls, id, v) : env_->CallDoubleMethodA(self, id, v);
            if (!Threw()) Log::Warning("Android bridge: " + called + " returns a fraction, which the bridge does not carry");
            break;
        default:
            object = statics ? env_->CallStaticObjectMethodA(cls, id, v) : env_->CallObjectMethodA(self, id, v);
            break;
    }
    if (Failed(called)) return AndroidValue::Null();
    return object ? Unbox(object) : result;
}

AndroidValue JniAndroidBridge::Unbox(jobject value) {
    if (!value) return AndroidValue::Null();
    if (env_->IsInstanceOf(value, java_.stringClass)) return AndroidValue::String(StringOf(static_cast<jstring>(value)));
    if (env_->IsInstanceOf(value, java_.integerClass)) {
        jint i = env_->CallIntMethod(value, java_.intValue);
        return Failed("reading an Integer") ? AndroidValue::Null() : AndroidValue::Int(i);
    }
    if (env_->IsInstanceOf(value, java_.booleanClass)) {
        jboolean b = env_->CallBooleanMethod(value, java_.booleanValue);
        return Failed("reading a Boolean") ? AndroidValue::Null() : AndroidValue::Bool(b);
    }
    uint64_t handle = nextHandle_++;
    objects_[handle] = env_->NewGlobalRef(value);
    return AndroidValue::Object(handle);
}

AndroidValue JniAndroidBridge::NewObject(std::string_view className, const AndroidArgs& args) {
    LocalFrame frame(env_);
    if (!frame.ok() || !ready_) return AndroidValue::Null();
    jclass cls = ClassOf(className);
    if (!cls) return AndroidValue::Null();
    return Invoke(cls, nullptr, {}, args, Kind::constructor, "new " + std::string(className));
}

AndroidValue JniAndroidBridge::CallMethod(const AndroidValue& target, std::string_view method, const AndroidArgs& args) {
    LocalFrame frame(env_);
    if (!frame.ok() || !ready_) return AndroidValue::Null();
    jobject self = Lookup(target);
    if (!self) {
        Log::Error("Android bridge: " + std::string(method) + " called on " + target.describe() + ", which is no object");
        return AndroidValue::Null();
    }
    jclass cls = env_->GetObjectClass(self);
    std::string owner = StringOf(static_cast<jstring>(env_->CallObjectMethod(cls, java_.className)));
    if (Failed("naming the class of " + target.describe())) return AndroidValue::Null();
    return Invoke(cls, self, method, args, Kind::instance, owner + "." + std::string(method));
}

AndroidValue JniAndroidBridge::CallStatic(std::string_view className, std::string_view method, const AndroidArgs& args) {
    LocalFrame frame(env_);
    if (!frame.ok() || !ready_) return AndroidValue::Null();
    jclass cls = ClassOf(className);
    if (!cls) return AndroidValue::Null();
    return Invoke(cls, nullptr, method, args, Kind::statics, std::string(className) + "." + std::string(method));
}

AndroidValue JniAndroidBridge::GetStatic(std::string_view className, std::string_view field) {
    LocalFrame frame(env_);
    if (!frame.ok() || !ready_) return AndroidValue::Null();
    // The foreground activity is the one the bridge was handed (SDL's on Android, whose
    // activity class keeps it under a name of its own).
    if (className == kPlayerClass && field == "currentActivity" && activity_) return Unbox(activity_);
    jclass cls = ClassOf(className);
    if (!cls) return AndroidValue::Null();
    const std::string what = "reading " + std::string(className) + "." + std::string(field);
    jstring name = JavaString(env_, field);
    jobject f = Threw() ? nullptr : env_->CallObjectMethod(cls, java_.getField, name);
    if (Failed(what) || !f) return AndroidValue::Null();
    jobject value = env_->CallObjectMethod(f, java_.fieldGet, nullptr);
    if (Failed(what)) return AndroidValue::Null();
    return Unbox(value);
}

}  // namespace bs
