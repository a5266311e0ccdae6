#pragma once
// The messages the player reads from the host: a video closed early, a video that failed, a
// skin the coins do not pay for.
#include <string>

namespace bs {

struct HostToasts {
    static constexpr const char* kNotWatchedToEnd = "观看完整视频才能获取奖励哦！";
    static constexpr const char* kLoadFailed = "广告加载异常，请等会再试试。";
    static constexpr const char* kNotEnoughCoins = "金币不够，再玩几局攒攒吧！";
    /// Shows `text` as a host toast (logged when the run has no host).
    static void Show(const std::string& text);
};

}  // namespace bs
