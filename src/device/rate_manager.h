#pragma once
// The rate button's entry point; this build asks for no rating.
#include "platform/scene.h"

namespace bs {

class RateManager : public Component {
    BS_COMPONENT(RateManager, Component)
public:
    static inline RateManager* instance = nullptr;

    static void Describe(TypeBuilder<RateManager>& t);
    void Awake() override;
    void OnDestroy() override;

    /// Does nothing.
    void rateGame() {}
};

}  // namespace bs
