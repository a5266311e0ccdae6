#include "platform/android/recording_android_bridge.h"

namespace bs {

AndroidValue RecordingAndroidBridge::Record(Call call) {
    if (call.result.kind == AndroidValue::Kind::null) call.result = AndroidValue::Object(nextHandle_++);
    calls_.push_back(std::move(call));
    return calls_.back().result;
}

AndroidValue RecordingAndroidBridge::NewObject(std::string_view className, const AndroidArgs& args) {
    return Record({Op::newObject, std::string(className), {}, {}, args, {}});
}

AndroidValue RecordingAndroidBridge::CallMethod(const AndroidValue& target, std::string_view method,
                                                const AndroidArgs& args) {
    return Record({Op::callMethod, {}, target, std::string(method), args, {}});
}

AndroidValue RecordingAndroidBridge::CallStatic(std::string_view className, std::string_view method,
                                                const AndroidArgs& args) {
    return Record({Op::callStatic, std::string(className), {}, std::string(method), args, {}});
}

AndroidValue RecordingAndroidBridge::GetStatic(std::string_view className, std::string_view field) {
    Call call{Op::getStatic, std::string(className), {}, std::string(field), {}, {}};
    if (auto it = statics_.find({call.className, call.name}); it != statics_.end()) call.result = it->second;
    return Record(std::move(call));
}

void RecordingAndroidBridge::SetStatic(const std::string& className, const std::string& field, AndroidValue value) {
    statics_[{className, field}] = std::move(value);
}

}  // namespace bs
