#include "platform/device/native_dialogs.h"

#include "platform/base/log.h"

namespace bs {

void MessageDialog::AddAction(std::string buttonTitle, std::function<void()> callback) {
    actions_.push_back({std::move(buttonTitle), std::move(callback)});
}

void MessageDialog::Show() {
    if (NativeDialogs* d = NativeDialogs::instance()) d->Present(shared_from_this());
    else Log::Warning("dialog \"" + title + "\" not shown: no dialog module");
}

void MessageDialog::Choose(size_t actionIndex) const {
    if (actionIndex < actions_.size() && actions_[actionIndex].callback) actions_[actionIndex].callback();
}

void MessageDialog::Dismiss() const {
    if (dismiss_) dismiss_();
}

void RateDialog::SetListener(Choice choice, std::function<void()> callback) {
    handlers_[static_cast<int>(choice)] = std::move(callback);
}

void RateDialog::Show() {
    if (NativeDialogs* d = NativeDialogs::instance()) d->Present(shared_from_this());
    else Log::Warning("rate dialog \"" + title + "\" not shown: no dialog module");
}

void RateDialog::Choose(Choice choice) const {
    if (choice == Choice::rate && !storeUrl.empty()) {
        if (NativeDialogs* d = NativeDialogs::instance()) d->OpenUrl(storeUrl);
    }
    if (const auto& h = handlers_[static_cast<int>(choice)]) h();
}

NativeDialogs* NativeDialogs::instance() {
    Engine* e = Engine::current();
    return e ? e->module<NativeDialogs>() : nullptr;
}

bool NativeDialogs::AnswerMessage(size_t actionIndex) {
    if (pendingMessages.empty() || actionIndex >= pendingMessages.front()->actions().size()) return false;
    std::shared_ptr<MessageDialog> d = pendingMessages.front();
    pendingMessages.erase(pendingMessages.begin());
    d->Choose(actionIndex);
    return true;
}

bool NativeDialogs::DismissMessage() {
    if (pendingMessages.empty()) return false;
    std::shared_ptr<MessageDialog> d = pendingMessages.front();
    pendingMessages.erase(pendingMessages.begin());
    d->Dismiss();
    return true;
}

bool NativeDialogs::AnswerRate(RateDialog::Choice choice) {
    if (pendingRates.empty()) return false;
    std::shared_ptr<RateDialog> d = pendingRates.front();
    pendingRates.erase(pendingRates.begin());
    d->Choose(choice);
    return true;
}

}  // namespace bs
