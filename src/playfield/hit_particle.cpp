#include "playfield/hit_particle.h"

#include "feedback/graphic_effects_container.h"

namespace bs {

BS_REGISTER_COMPONENT(HitParticle)

void HitParticle::Describe(TypeBuilder<HitParticle>& t) { t.Field("time", &HitParticle::time); }

void HitParticle::Start() {
    if (GraphicEffectsContainer* container = GraphicEffectsContainer::instance())
        transform().SetParent(&container->transform(), true);
    else
        Log::Warning("HitParticle: no GraphicEffectsContainer; the burst stays where it was made");
    Destroy(&gameObject(), time);
}

}  // namespace bs
