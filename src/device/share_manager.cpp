#include "device/share_manager.h"

#include "device/native_share.h"

namespace bs {

BS_REGISTER_COMPONENT(ShareManager)

void ShareManager::Describe(TypeBuilder<ShareManager>& t) {
    t.Field("shareMessage", &ShareManager::shareMessage)
        .Field("readBackFrameLimit", &ShareManager::readBackFrameLimit,
               [](int v) { return v < 0 ? std::string("must be 0 or more") : std::string(); })
        .Method("share", &ShareManager::share);
}

void ShareManager::share() { StartRoutine(NativeShare::ShareScreenshotWithText(shareMessage, readBackFrameLimit)); }

}  // namespace bs
