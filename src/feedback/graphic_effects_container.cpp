#include "feedback/graphic_effects_container.h"

namespace bs {

BS_REGISTER_COMPONENT(GraphicEffectsContainer)

void GraphicEffectsContainer::Describe(TypeBuilder<GraphicEffectsContainer>& t) {
    t.Method("Reset", &GraphicEffectsContainer::Reset);
}

void GraphicEffectsContainer::Reset() {
    // Destruction waits for the flush, so the child count holds still during the walk.
    for (int i = 0; i < transform().childCount(); ++i) Destroy(&transform().GetChild(i).gameObject());
}

}  // namespace bs
