#include "device/share_manager.h"

#include "device/native_share.h"
#include "platform/i18n/strings.h"

namespace bs {

BS_REGISTER_COMPONENT(ShareManager)

void ShareManager::Describe(TypeBuilder<ShareManager>& t) {
    t.Field("shareMessage", &ShareManager::shareMessage, Strings::CheckKey)
        .Field("readBackFrameLimit", &ShareManager::readBackFrameLimit,
               [](int v) { return v < 0 ? std::string("must be 0 or more") : std::string(); })
        .Method("share", &ShareManager::share);
}

void ShareManager::share() { shareText(Strings::Text(shareMessage)); }

void ShareManager::shareText(std::string text) {
    StartRoutine(NativeShare::ShareScreenshotWithText(std::move(text), readBackFrameLimit));
}

}  // namespace bs
