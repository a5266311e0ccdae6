#pragma once
// A rate-us dialog of the native dialog package, shown as soon as it is made.
#include <functional>
#include <memory>
#include <string>

namespace bs {

class RateDialog;

class TavrinNativeRatePopup {
public:
    /// Makes the dialog with its three buttons (rate, decline, remind later) and shows it.
    TavrinNativeRatePopup(const std::string& title, const std::string& message, const std::string& rateUsButtonText,
                          const std::string& declineButtonText, const std::string& laterButtonText);

    /// Ignored on this platform.
    void SetAppleId(const std::string& appleID);
    /// The store page opened when the player chooses to rate.
    void SetAndroidAppUrl(const std::string& androidAppUrl);
    /// Each sets the one handler of its button, replacing any earlier one.
    void AddRateUsListener(std::function<void()> callback);
    void AddDeclineListener(std::function<void()> callback);
    void AddRemindListener(std::function<void()> callback);
    void AddDismissListener(std::function<void()> callback);
    /// Shows the dialog again.
    void Show();

    std::shared_ptr<RateDialog> popUp;
};

}  // namespace bs
