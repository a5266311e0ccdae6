#pragma once
// A bridge without a runtime: it answers every call with a fresh object handle (or a value set
// beforehand) and keeps the calls in order, for tests and the desktop build.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/android_bridge.h"

namespace bs {

class RecordingAndroidBridge : public AndroidBridge {
public:
    enum class Op { newObject, callMethod, callStatic, getStatic };

    /// One call as it was made, and what it answered.
    struct Call {
        Op op = Op::newObject;
        /// Class of newObject, callStatic and getStatic; empty for callMethod.
        std::string className;
        /// Instance of callMethod; null otherwise.
        AndroidValue target;
        /// Method or field name; empty for newObject.
        std::string name;
        AndroidArgs args;
        AndroidValue result;
    };

    AndroidValue NewObject(std::string_view className, const AndroidArgs& args) override;
    AndroidValue CallMethod(const AndroidValue& target, std::string_view method, const AndroidArgs& args) override;
    AndroidValue CallStatic(std::string_view className, std::string_view method, const AndroidArgs& args) override;
    AndroidValue GetStatic(std::string_view className, std::string_view field) override;
    bool hasRuntime() const override { return false; }

    /// What a later GetStatic of this class and field answers (instead of a fresh object).
    void SetStatic(const std::string& className, const std::string& field, AndroidValue value);
    /// Every call so far, oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    AndroidValue Record(Call call);
    std::vector<Call> calls_;
    std::map<std::pair<std::string, std::string>, AndroidValue> statics_;
    uint64_t nextHandle_ = 1;
};

}  // namespace bs
