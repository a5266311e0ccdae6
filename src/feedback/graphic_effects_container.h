#pragma once
// The parent of every short-lived effect in the play area, so a reset clears them at once.
#include "platform/scene.h"

namespace bs {

class GraphicEffectsContainer : public Component {
    BS_COMPONENT(GraphicEffectsContainer, Component)
public:
    static inline GraphicEffectsContainer* instance = nullptr;

    static void Describe(TypeBuilder<GraphicEffectsContainer>& t);

    /// Destroys every child (removed at the end of the frame).
    void Reset();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace bs
