#pragma once
// The parent of every short-lived effect in the play area, so a reset clears them at once.
#include "platform/scene/scene.h"

namespace bs {

class GraphicEffectsContainer : public Component, public Singleton<GraphicEffectsContainer> {
    BS_COMPONENT(GraphicEffectsContainer, Component)
public:
    static void Describe(TypeBuilder<GraphicEffectsContainer>& t);

    /// Destroys every child (removed at the end of the frame).
    void Reset();

};

}  // namespace bs
