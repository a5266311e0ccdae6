#pragma once
// The native dialog package: message dialogs with buttons and rate-us dialogs with a store
// link. Windowed the dialogs are SDL message boxes; headless they wait in a list until a test
// or a bot answers them, and never block the frame loop.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/engine.h"

namespace bs {

class NativeDialogs;

/// A dialog with a title, a message, buttons in order and one dismiss handler.
class MessageDialog : public std::enable_shared_from_this<MessageDialog> {
public:
    MessageDialog(std::string dialogTitle, std::string dialogMessage)
        : title(std::move(dialogTitle)), message(std::move(dialogMessage)) {}

    struct Action {
        std::string title;
        std::function<void()> callback;
    };

    const std::string title, message;

    /// A button after the earlier ones; tapping it calls `callback`.
    void AddAction(std::string buttonTitle, std::function<void()> callback);
    /// The one dismiss handler; replaces any earlier one.
    void SetDismissListener(std::function<void()> callback) { dismiss_ = std::move(callback); }
    /// Shows it through the engine's dialog module (logs a warning when there is none).
    void Show();

    const std::vector<Action>& actions() const { return actions_; }
    /// Calls the button's callback; an index out of range does nothing.
    void Choose(size_t actionIndex) const;
    /// Calls the dismiss handler, if any.
    void Dismiss() const;

private:
    std::vector<Action> actions_;
    std::function<void()> dismiss_;
};

/// A rate-us dialog: rate (opens the store link), decline, remind later, or dismissed.
class RateDialog : public std::enable_shared_from_this<RateDialog> {
public:
    enum class Choice { rate, decline, remind, dismiss };

    RateDialog(std::string dialogTitle, std::string dialogMessage, std::string rateText, std::string declineText,
               std::string laterText)
        : title(std::move(dialogTitle)),
          message(std::move(dialogMessage)),
          rateLabel(std::move(rateText)),
          declineLabel(std::move(declineText)),
          laterLabel(std::move(laterText)) {}

    const std::string title, message, rateLabel, declineLabel, laterLabel;
    /// The store page opened when the player chooses to rate; empty opens nothing.
    std::string storeUrl;

    /// The one handler of that choice; each replaces any earlier one of its kind.
    void SetListener(Choice choice, std::function<void()> callback);
    void Show();
    /// Acts on the player's choice: rate opens the store link first, then the handler runs.
    void Choose(Choice choice) const;

private:
    std::function<void()> handlers_[4];
};

/// The dialog backend of the running engine.
class NativeDialogs : public EngineModule {
public:
    /// Windowed: SDL message boxes (modal while shown), the store link opened by SDL_OpenURL.
    static std::unique_ptr<NativeDialogs> CreateWindowed();
    /// Headless: dialogs queue up for Pending*/answers; links are recorded, never opened.
    static std::unique_ptr<NativeDialogs> CreateHeadless();
    /// The dialog module of the running engine, or null.
    static NativeDialogs* instance();

    virtual void Present(std::shared_ptr<MessageDialog> dialog) = 0;
    virtual void Present(std::shared_ptr<RateDialog> dialog) = 0;
    /// Opens a link in the system's browser (windowed) or only records it (headless).
    virtual void OpenUrl(const std::string& url) = 0;
    /// Tells the player something at once and returns when they have closed it: for a program
    /// that stops before its first frame, with no engine running (another copy holds the data
    /// folder). Windowed: SDL's simple message box, modal; false, with the reason logged, when
    /// none can be shown (no display). Headless: nothing is shown, the alert is only kept in
    /// `alerts`; false.
    virtual bool Alert(const std::string& title, const std::string& message) = 0;

    /// Dialogs shown and not yet answered, oldest first. Headless they wait here for AnswerMessage,
    /// DismissMessage or AnswerRate; windowed they open at the start of the next frame.
    std::vector<std::shared_ptr<MessageDialog>> pendingMessages;
    std::vector<std::shared_ptr<RateDialog>> pendingRates;
    /// Links asked to be opened, oldest first (both backends record them).
    std::vector<std::string> openedUrls;
    /// Alerts given, oldest first, as title and message (both backends record them).
    std::vector<std::pair<std::string, std::string>> alerts;

    /// Headless answers: the oldest pending dialog of its kind is answered and leaves the list.
    /// False when none is pending (or the index names no button).
    bool AnswerMessage(size_t actionIndex);
    bool DismissMessage();
    bool AnswerRate(RateDialog::Choice choice);
};

}  // namespace bs
