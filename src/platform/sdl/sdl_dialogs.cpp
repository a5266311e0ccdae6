#include <SDL.h>

#include <vector>

#include "platform/base/log.h"
#include "platform/device/native_dialogs.h"

namespace bs {
namespace {

// SDL's message box is modal: the frame loop waits while the player reads it. The button id
// is its index; closing the box answers -1.
int Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i)
        data.push_back({0, static_cast<int>(i), buttons[i].c_str()});
    if (!data.empty()) data.front().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), message.c_str(),
                           static_cast<int>(data.size()), data.data(), nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        Log::Error(std::string("cannot show the dialog \"") + title + "\": " + SDL_GetError());
        return -1;
    }
    return chosen;
}

// Dialogs asked for during a frame open at the start of the next one, so that whatever the
// caller sets up after showing (a rate dialog shows as it is made) is in place when answered.
class SdlDialogs : public NativeDialogs {
public:
    void Present(std::shared_ptr<MessageDialog> dialog) override { pendingMessages.push_back(std::move(dialog)); }
    void Present(std::shared_ptr<RateDialog> dialog) override { pendingRates.push_back(std::move(dialog)); }

    void BeginFrame() override {
        auto messages = std::move(pendingMessages);
        auto rates = std::move(pendingRates);
        pendingMessages.clear();
        pendingRates.clear();
        for (auto& d : messages) Ask(*d);
        for (auto& d : rates) Ask(*d);
    }

    static void Ask(const MessageDialog& dialog) {
        std::vector<std::string> labels;
        for (const auto& a : dialog.actions()) labels.push_back(a.title);
        int chosen = Show(dialog.title, dialog.message, labels);
        if (chosen < 0) dialog.Dismiss();
        else dialog.Choose(static_cast<size_t>(chosen));
    }
    static void Ask(const RateDialog& dialog) {
        int chosen = Show(dialog.title, dialog.message, {dialog.rateLabel, dialog.declineLabel, dialog.laterLabel});
        static constexpr RateDialog::Choice kChoices[] = {RateDialog::Choice::rate, RateDialog::Choice::decline,
                                                          RateDialog::Choice::remind};
        dialog.Choose(chosen >= 0 && chosen < 3 ? kChoices[chosen] : RateDialog::Choice::dismiss);
    }
    void OpenUrl(const std::string& url) override {
        openedUrls.push_back(url);
        // Only web pages: any other scheme could make the system open a local file or program.
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            Log::Error("not opening \"" + url + "\": only http and https links are opened");
            return;
        }
        if (SDL_OpenURL(url.c_str()) != 0) Log::Error("cannot open " + url + ": " + SDL_GetError());
    }
    // SDL shows it without its video started: the program may have opened no window yet.
    bool Alert(const std::string& title, const std::string& message) override {
        alerts.emplace_back(title, message);
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), message.c_str(), nullptr) != 0) {
            Log::Error("cannot show the message box \"" + title + "\": " + SDL_GetError());
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<NativeDialogs> NativeDialogs::CreateWindowed() { return std::make_unique<SdlDialogs>(); }

}  // namespace bs
