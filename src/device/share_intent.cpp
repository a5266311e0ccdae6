#include "device/share_intent.h"

#include "platform/device/android_bridge.h"

namespace bs {

void ShareIntent::Send(AndroidBridge& bridge, const std::string& shareText, const std::string& imagePath,
                       const std::string& subject) {
    using V = AndroidValue;
    V intent = bridge.NewObject(kIntentClass, {});
    bridge.CallMethod(intent, "setAction", {bridge.GetStatic(kIntentClass, "ACTION_SEND")});
    V image = bridge.CallStatic(kUriClass, "parse", {V::String("file://" + imagePath)});
    bridge.CallMethod(intent, "putExtra", {bridge.GetStatic(kIntentClass, "EXTRA_STREAM"), image});
    bridge.CallMethod(intent, "setType", {V::String("image/png")});
    bridge.CallMethod(intent, "putExtra", {bridge.GetStatic(kIntentClass, "EXTRA_TEXT"), V::String(shareText)});
    V activity = bridge.GetStatic(AndroidBridge::kPlayerClass, "currentActivity");
    V chooser = bridge.CallStatic(kIntentClass, "createChooser", {intent, V::String(subject)});
    bridge.CallMethod(activity, "startActivity", {chooser});
}

}  // namespace bs
