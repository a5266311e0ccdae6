#pragma once
// The bridge to the Android runtime: objects of its classes created by class name, their
// methods and static methods called by name, static fields read. On desktop builds there is
// no runtime and a recording bridge stands in (RecordingAndroidBridge).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/engine.h"

namespace bs {

/// A value crossing the bridge: nothing, a flag, an integer, a string, or a runtime object.
struct AndroidValue {
    enum class Kind { null, boolean, integer, string, object };

    Kind kind = Kind::null;
    bool flag = false;
    long long number = 0;
    std::string text;
    /// The bridge's own handle of a runtime object; 0 is no object. Valid while the bridge lives.
    uint64_t object = 0;

    static AndroidValue Null() { return {}; }
    static AndroidValue Bool(bool v) { return {Kind::boolean, v, 0, {}, 0}; }
    static AndroidValue Int(long long v) { return {Kind::integer, false, v, {}, 0}; }
    static AndroidValue String(std::string v) { return {Kind::string, false, 0, std::move(v), 0}; }
    static AndroidValue Object(uint64_t handle) { return {Kind::object, false, 0, {}, handle}; }

    bool isNull() const { return kind == Kind::null || (kind == Kind::object && object == 0); }
    bool operator==(const AndroidValue&) const = default;
    /// For logs and test messages: null, true, 12, "text", object#3.
    std::string describe() const;
};

using AndroidArgs = std::vector<AndroidValue>;

/// The four operations of the bridge. Methods are found by name and by the arguments given,
/// as the runtime's reflection would choose them. Failures (no such class, method or field, or
/// an exception thrown on the other side) are logged by the bridge and give a null value.
class AndroidBridge : public EngineModule {
public:
    /// The bridge of the running engine, or null when none was installed.
    static AndroidBridge* instance();

    /// A new object of the class ("android.content.Intent") made by its constructor.
    virtual AndroidValue NewObject(std::string_view className, const AndroidArgs& args) = 0;
    /// An instance method of `target`; its result, null for void methods.
    virtual AndroidValue CallMethod(const AndroidValue& target, std::string_view method, const AndroidArgs& args) = 0;
    /// A static method of the class.
    virtual AndroidValue CallStatic(std::string_view className, std::string_view method, const AndroidArgs& args) = 0;
    /// A static field of the class.
    virtual AndroidValue GetStatic(std::string_view className, std::string_view field) = 0;
    /// True when a real Android runtime stands behind the bridge.
    virtual bool hasRuntime() const = 0;

    /// The class whose static field "currentActivity" is the foreground activity.
    static constexpr std::string_view kPlayerClass = "org.libsdl.app.SDLActivity";
};

}  // namespace bs
