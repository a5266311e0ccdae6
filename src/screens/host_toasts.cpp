#include "screens/host_toasts.h"

#include "platform/host_sdk.h"
#include "platform/log.h"

namespace bs {

void HostToasts::Show(const std::string& text) {
    if (HostSdk* host = HostSdk::instance()) host->ShowToast(text);
    else Log::Warning("toast without a host: " + text);
}

}  // namespace bs
