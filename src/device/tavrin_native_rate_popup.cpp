#include "device/tavrin_native_rate_popup.h"

#include "platform/device/native_dialogs.h"

namespace bs {

namespace {
std::function<void()> Wrap(std::function<void()> action) {
    return [action = std::move(action)] {
        if (action) action();
    };
}
}  // namespace

TavrinNativeRatePopup::TavrinNativeRatePopup(const std::string& title, const std::string& message,
                                             const std::string& rateUsButtonText,
                                             const std::string& declineButtonText, const std::string& laterButtonText)
    : popUp(std::make_shared<RateDialog>(title, message, rateUsButtonText, declineButtonText, laterButtonText)) {
    popUp->Show();
}

void TavrinNativeRatePopup::SetAppleId(const std::string& /*appleID*/) {}

void TavrinNativeRatePopup::SetAndroidAppUrl(const std::string& androidAppUrl) { popUp->storeUrl = androidAppUrl; }

void TavrinNativeRatePopup::AddRateUsListener(std::function<void()> callback) {
    popUp->SetListener(RateDialog::Choice::rate, Wrap(std::move(callback)));
}
void TavrinNativeRatePopup::AddDeclineListener(std::function<void()> callback) {
    popUp->SetListener(RateDialog::Choice::decline, Wrap(std::move(callback)));
}
void TavrinNativeRatePopup::AddRemindListener(std::function<void()> callback) {
    popUp->SetListener(RateDialog::Choice::remind, Wrap(std::move(callback)));
}
void TavrinNativeRatePopup::AddDismissListener(std::function<void()> callback) {
    popUp->SetListener(RateDialog::Choice::dismiss, Wrap(std::move(callback)));
}

void TavrinNativeRatePopup::Show() { popUp->Show(); }

}  // namespace bs
