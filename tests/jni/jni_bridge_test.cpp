// The Android bridge's JNI backend in a real Java VM (started here, with -Xcheck:jni), against
// stand-in Java classes for the ones the share request names (tests/jni/java): each stand-in
// records on the Java side how it was called, by JNI signature and argument.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "device/share_intent.h"
#include "platform/android/jni_android_bridge.h"
#include "platform/base/log.h"

namespace bs::test {
namespace {

using V = AndroidValue;

// JNI allows one VM per process: made by the first test that asks, kept to the end.
JNIEnv* Java() {
    static JNIEnv* env = [] {
        std::string classPath = std::string("-Djava.class.path=") + BRICKSHOT_JNI_CLASSES;
        JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs args{JNI_VERSION_10, 2, options, JNI_FALSE};
        JavaVM* vm = nullptr;
        JNIEnv* made = nullptr;
        return JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&made), &args) == JNI_OK ? made : nullptr;
    }();
    return env;
}

// The calls the stand-ins recorded since the last time, as "class.name(signature) arguments".
std::vector<std::string> JavaCalls(JNIEnv* env) {
    jclass calls = env->FindClass("brickshot/test/Calls");
    auto bytes = static_cast<jbyteArray>(env->CallStaticObjectMethod(calls, env->GetStaticMethodID(calls, "take", "()[B")));
    if (env->ExceptionCheck() || !bytes) return {"Calls.take() failed"};
    std::string text(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(text.data()));
    env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(calls);
    std::vector<std::string> out;
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The stand-in for the player's activity, as the start-up would hand it over.
jobject NewActivity(JNIEnv* env) {
    jclass cls = env->FindClass("org/libsdl/app/SDLActivity");
    return cls ? env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V")) : nullptr;
}

// The bridge's error lines while it lives.
struct ErrorLines {
    ErrorLines() {
        Log::SetSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::error) lines.push_back(line);
        });
    }
    ~ErrorLines() { Log::SetSink({}); }
    std::string All() const {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        return all;
    }
    std::vector<std::string> lines;
};

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = Java();
        ASSERT_NE(env_, nullptr) << "no Java VM could be started";
        activity_ = NewActivity(env_);
        ASSERT_NE(activity_, nullptr) << "the stand-in classes are missing from " << BRICKSHOT_JNI_CLASSES;
        JavaCalls(env_);
    }
    void TearDown() override {
        if (env_ && activity_) env_->DeleteLocalRef(activity_);
    }
    JNIEnv* env_ = nullptr;
    jobject activity_ = nullptr;
};

TEST_F(JniBridgeTest, ShareRequestReachesJavaInItsNineStepsWithTheirSignaturesAndArguments) {
    ErrorLines errors;
    const std::string text = "我得了 42 分 🎯 \"再来一局\"";  // beyond the BMP, and quotes
    {
        JniAndroidBridge bridge(env_, activity_);
        ShareIntent::Send(bridge, text, "/data/user/0/brickshot/files/stackScreenshot.png", "");
    }
    const std::string image = "file:///data/user/0/brickshot/files/stackScreenshot.png";
    // The static fields of steps 2, 4 and 6 arrive as the arguments; the current activity of
    // step 7 is the one step 9 starts the chooser on.
    const std::vector<std::string> expected = {
        "android.content.Intent.<init>()V",                                                       // 1
        "android.content.Intent.setAction(Ljava/lang/String;)Landroid/content/Intent; Intent#1 "
        "\"android.intent.action.SEND\"",                                                         // 2
        "android.net.Uri.parse(Ljava/lang/String;)Landroid/net/Uri; \"" + image + "\"",           // 3
        "android.content.Intent.putExtra(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent; Intent#1 "
        "\"android.intent.extra.STREAM\" Uri(" + image + ")",                                    // 4
        "android.content.Intent.setType(Ljava/lang/String;)Landroid/content/Intent; Intent#1 \"image/png\"",  // 5
        "android.content.Intent.putExtra(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent; Intent#1 "
        "\"android.intent.extra.TEXT\" \"" + text + "\"",                                        // 6
        "android.content.Intent.createChooser(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent; "
        "Intent#1 \"\"",                                                                          // 8
        "org.libsdl.app.SDLActivity.startActivity(Landroid/content/Intent;)V the activity Chooser#2(Intent#1)",  // 9
    };
    EXPECT_EQ(JavaCalls(env_), expected);
    EXPECT_TRUE(errors.lines.empty()) << errors.All();
}

TEST_F(JniBridgeTest, OverloadsAreChosenAsJavaWouldChooseThem) {
    ErrorLines errors;
    JniAndroidBridge bridge(env_, activity_);
    V intent = bridge.NewObject("android.content.Intent", {V::String("android.intent.action.VIEW")});
    bridge.CallMethod(intent, "putExtra", {V::String("count"), V::Int(3)});      // int before long and the boxes
    bridge.CallMethod(intent, "putExtra", {V::String("self"), intent});           // an Intent is a Parcelable
    V uri = bridge.CallStatic("android.net.Uri", "parse", {V::String("x")});
    EXPECT_EQ(uri.kind, V::Kind::object);
    EXPECT_EQ(bridge.GetStatic("android.content.Intent", "EXTRA_TEXT"), V::String("android.intent.extra.TEXT"));
    const std::vector<std::string> expected = {
        "android.content.Intent.<init>(Ljava/lang/String;)V \"android.intent.action.VIEW\"",
        "android.content.Intent.putExtra(Ljava/lang/String;I)Landroid/content/Intent; Intent#1 \"count\" 3",
        "android.content.Intent.putExtra(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent; Intent#1 "
        "\"self\" Intent#1",
        "android.net.Uri.parse(Ljava/lang/String;)Landroid/net/Uri; \"x\"",
    };
    EXPECT_EQ(JavaCalls(env_), expected);
    EXPECT_TRUE(errors.lines.empty()) << errors.All();
}

TEST_F(JniBridgeTest, WrongCallsFailWithTheJvmsOwnErrorAndTheNextCallWorks) {
    struct Case {
        const char* what;
        std::function<V(JniAndroidBridge&, const V& intent)> call;
        const char* jvmError;  // what the JVM throws, as the bridge's error line names it
    };
    const std::vector<Case> cases = {
        {"a method without that signature", [](auto& b, const V& i) { return b.CallMethod(i, "setType", {V::Int(5)}); },
         "java.lang.NoSuchMethodError"},
        {"a static method without those arguments", [](auto& b, const V&) { return b.CallStatic("android.net.Uri", "parse", {}); },
         "java.lang.NoSuchMethodError"},
        {"a constructor without that signature",
         [](auto& b, const V&) { return b.NewObject("android.content.Intent", {V::Bool(true)}); }, "java.lang.NoSuchMethodError"},
        {"an instance method called as static",
         [](auto& b, const V&) { return b.CallStatic("android.content.Intent", "setType", {V::String("image/png")}); },
         "java.lang.NoSuchMethodError"},
        {"an ambiguous call", [](auto& b, const V& i) { return b.CallMethod(i, "putExtra", {V::String("n"), V::Null()}); },
         "java.lang.NoSuchMethodError"},
        {"a missing class", [](auto& b, const V&) { return b.NewObject("android.content.NoSuchIntent", {}); },
         "java.lang.ClassNotFoundException: android.content.NoSuchIntent"},
        {"a missing field", [](auto& b, const V&) { return b.GetStatic("android.content.Intent", "EXTRA_NOTHING"); },
         "java.lang.NoSuchFieldException: EXTRA_NOTHING"},
        {"an exception thrown by the method",
         [](auto& b, const V&) { return b.CallStatic("java.lang.Integer", "parseInt", {V::String("forty-two")}); },
         "java.lang.NumberFormatException"},
    };
    JniAndroidBridge bridge(env_, activity_);
    V intent = bridge.NewObject("android.content.Intent", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorLines errors;
        EXPECT_TRUE(c.call(bridge, intent).isNull());
        ASSERT_EQ(errors.lines.size(), 1u) << errors.All();
        EXPECT_NE(errors.lines[0].find(c.jvmError), std::string::npos) << errors.All();
        EXPECT_FALSE(env_->ExceptionCheck()) << "the exception was left pending";
        // The bridge goes on working.
        EXPECT_EQ(bridge.CallStatic("java.lang.Integer", "parseInt", {V::String("42")}), V::Int(42));
        EXPECT_TRUE(errors.lines.size() == 1u) << errors.All();
    }
    // Nothing of a failed call reached the stand-ins.
    EXPECT_EQ(JavaCalls(env_), std::vector<std::string>{"android.content.Intent.<init>()V"});
}

}  // namespace
}  // namespace bs::test
