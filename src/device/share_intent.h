#pragma once
// The request that makes Android show its share chooser for a picture and a text, made of
// calls through the Android bridge.
#include <string>

namespace bs {

class AndroidBridge;

class ShareIntent {
public:
    /// Builds an ACTION_SEND intent carrying the PNG at `imagePath` (as a file:// address) and
    /// `shareText`, wraps it in a chooser titled `subject` and starts it on the current
    /// activity. Nothing reports back whether the player shared.
    static void Send(AndroidBridge& bridge, const std::string& shareText, const std::string& imagePath,
                     const std::string& subject);

    static constexpr const char* kIntentClass = "android.content.Intent";
    static constexpr const char* kUriClass = "android.net.Uri";
};

}  // namespace bs
