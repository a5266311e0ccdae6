#include "screens/host_toasts.h"

#include "platform/base/log.h"
#include "platform/host/host_sdk.h"

namespace bs {

void HostToasts::Show(const std::string& text) {
    if (HostSdk* host = HostSdk::instance()) host->ShowToast(text);
    else Log::Warning("toast without a host: " + text);
}

}  // namespace bs
