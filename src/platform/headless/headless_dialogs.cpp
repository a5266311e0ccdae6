#include "platform/device/native_dialogs.h"

#include "platform/base/log.h"

namespace bs {
namespace {

// Nothing to show on: dialogs wait for their answer and links are only written down.
class HeadlessDialogs : public NativeDialogs {
public:
    void Present(std::shared_ptr<MessageDialog> dialog) override {
        Log::Info("dialog \"" + dialog->title + "\" waits for an answer");
        pendingMessages.push_back(std::move(dialog));
    }
    void Present(std::shared_ptr<RateDialog> dialog) override {
        Log::Info("rate dialog \"" + dialog->title + "\" waits for an answer");
        pendingRates.push_back(std::move(dialog));
    }
    void OpenUrl(const std::string& url) override {
        Log::Info("link not opened headless: " + url);
        openedUrls.push_back(url);
    }
    // The caller has logged what the player would be told; there is no one else to tell.
    bool Alert(const std::string& title, const std::string& message) override {
        alerts.emplace_back(title, message);
        return false;
    }
};

}  // namespace

std::unique_ptr<NativeDialogs> NativeDialogs::CreateHeadless() { return std::make_unique<HeadlessDialogs>(); }

}  // namespace bs
