#pragma once
// A message dialog of the native dialog package, built up and then shown.
#include <functional>
#include <memory>
#include <string>

namespace bs {

class MessageDialog;

class TavrinNativePopup {
public:
    /// A new dialog with this title and message, not shown yet.
    TavrinNativePopup(const std::string& title, const std::string& dialogMessage);

    /// A button titled `title`; tapping it calls `callback`.
    void AddAction(const std::string& title, std::function<void()> callback);
    /// The dialog's one dismiss handler, replacing any earlier one.
    void AddDismissListener(std::function<void()> callback);
    void Show();

    std::shared_ptr<MessageDialog> popUp;
};

}  // namespace bs
