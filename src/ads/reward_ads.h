#pragma once
// The coins a rewarded video pays on the game-over screen.
#include "platform/scene/scene.h"

namespace bs {

class RewardAds : public Component, public Singleton<RewardAds> {
    BS_COMPONENT(RewardAds, Component)
public:
    /// Coins GameOverGUI.HandleShowResult pays.
    int coinsToIncreaseOnRewardVideo = 80;

    static void Describe(TypeBuilder<RewardAds>& t);
    void InitializeAdvertisement() {}
    void ShowRewardedAd() {}
};

}  // namespace bs
