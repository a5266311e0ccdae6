#include "device/tavrin_native_popup.h"

#include "platform/device/native_dialogs.h"

namespace bs {

TavrinNativePopup::TavrinNativePopup(const std::string& title, const std::string& dialogMessage)
    : popUp(std::make_shared<MessageDialog>(title, dialogMessage)) {}

void TavrinNativePopup::AddAction(const std::string& title, std::function<void()> callback) {
    popUp->AddAction(title, [callback = std::move(callback)] {
        if (callback) callback();
    });
}

void TavrinNativePopup::AddDismissListener(std::function<void()> callback) {
    popUp->SetDismissListener([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void TavrinNativePopup::Show() { popUp->Show(); }

}  // namespace bs
