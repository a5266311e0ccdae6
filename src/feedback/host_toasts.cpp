#include "feedback/host_toasts.h"

#include "platform/base/log.h"
#include "platform/host/host_sdk.h"
#include "platform/i18n/strings.h"

namespace bs {

void HostToasts::Show(std::string_view key) {
    const std::string text = Strings::Text(key);
    if (HostSdk* host = HostSdk::instance()) host->ShowToast(text);
    else Log::Warning("toast without a host: " + text);
}

}  // namespace bs
