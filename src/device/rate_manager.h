#pragma once
// The rate button's entry point; this build asks for no rating.
#include "platform/scene/scene.h"

namespace bs {

class RateManager : public Component, public Singleton<RateManager> {
    BS_COMPONENT(RateManager, Component)
public:
    static void Describe(TypeBuilder<RateManager>& t);

    /// Does nothing.
    void rateGame() {}
};

}  // namespace bs
