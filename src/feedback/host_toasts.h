#pragma once
// The messages the player reads from the host: a video closed early, a video that failed, a
// skin the coins do not pay for.
#include <string_view>

#include "platform/i18n/string_key.h"

namespace bs {

struct HostToasts {
    static inline const StringKey kNotWatchedToEnd{"toast.videoNotWatched"};
    static inline const StringKey kLoadFailed{"toast.adLoadFailed"};
    static inline const StringKey kNotEnoughCoins{"toast.notEnoughCoins"};
    /// Shows the text of `key` in the language in use as a host toast (logged when the run
    /// has no host).
    static void Show(std::string_view key);
};

}  // namespace bs
