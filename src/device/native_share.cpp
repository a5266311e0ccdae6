#include "device/native_share.h"

#include <stdexcept>

#include "device/share_intent.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/device/android_bridge.h"
#include "platform/device/clipboard.h"
#include "platform/drawing/drawing.h"
#include "platform/host/host_sdk.h"
#include "platform/i18n/strings.h"

namespace bs {

Bitmap NativeShare::screenshotTex;

std::string NativeShare::getPath() { return (Engine::instance().run().dataFolder / "stackScreenshot.png").string(); }

bool NativeShare::TakeScreenshot() {
    Renderer* renderer = Renderer::instance();
    if (!renderer) {
        Log::Error("NativeShare: no renderer, nothing to capture");
        return false;
    }
    Bitmap shot;
    try {
        shot = renderer->ReadPixels();
    } catch (const std::runtime_error& e) {
        Log::Error(std::string("NativeShare: cannot capture the screen: ") + e.what());
        return false;
    }
    for (size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 255;
    screenshotTex = std::move(shot);
    return true;
}

bool NativeShare::SaveScreenshotAsFile() {
    Result<std::string> png = EncodePng(screenshotTex);
    if (!png) {
        Log::Error("NativeShare: cannot encode the screenshot: " + png.error().message);
        return false;
    }
    Result<void> written = Files::WriteAll(getPath(), *png);
    if (written) return true;
    Log::Error("NativeShare: cannot write the screenshot " + getPath() + ": " + written.error().message);
    return false;
}

bool NativeShare::screenshotSaved() {
    Result<std::string> bytes = Files::ReadAll(getPath());
    return bytes && DecodePng(*bytes).ok();
}

Routine NativeShare::ShareScreenshotWithText(std::string text, int readBackFrames, bool (*readsBack)()) {
    co_await WaitForEndOfFrame{};
    // A picture that could not be written is never shared, nor an older one left in its place.
    if (!TakeScreenshot() || !SaveScreenshotAsFile()) co_return;
    for (int waited = 0; !readsBack(); ++waited) {
        if (waited >= readBackFrames) {
            Log::Error("NativeShare: " + getPath() + " still does not read back as an image after " +
                       std::to_string(waited) + " frames; not shared");
            co_return;
        }
        co_await WaitForNextFrame{};
    }
    Share(text, getPath(), "", "");
}

namespace {
const StringKey kSavedAndCopied{"share.saved"};
const StringKey kSaved{"share.savedNotCopied"};

std::string SharedTextFormat(std::string_view key, const std::string& imagePath) {
    if (Strings* strings = Strings::instance()) return strings->Format(key, {{"path", imagePath}});
    return imagePath;
}
}  // namespace

void NativeShare::Share(const std::string& shareText, const std::string& imagePath, const std::string& /*url*/,
                        const std::string& subject) {
    AndroidBridge* bridge = AndroidBridge::instance();
    if (bridge) ShareIntent::Send(*bridge, shareText, imagePath, subject);
    else Log::Warning("NativeShare: no Android bridge");
    if (bridge && bridge->hasRuntime()) return;
    // The desktop has no share chooser: the player pastes the text and attaches the picture.
    Clipboard* clipboard = Clipboard::instance();
    const bool copied = clipboard && clipboard->SetText(shareText + "\n" + imagePath);
    // Only what happened: a clipboard that refused the text is not said to hold it.
    const std::string where = SharedTextFormat(copied ? kSavedAndCopied : kSaved, imagePath);
    if (HostSdk* host = HostSdk::instance()) host->ShowToast(where);
    else Log::Info("NativeShare: no host to show \"" + where + "\"");
}

}  // namespace bs
