#pragma once
// Fades the element's own opacity up from 0 to the opacity it was created with.
#include "gui_effects/fade.h"

namespace bs {

class FadeIn : public Fade {
    BS_COMPONENT(FadeIn, Fade)
public:
    FadeIn() : Fade(Direction::in) {}
    static void Describe(TypeBuilder<FadeIn>& t);
};

}  // namespace bs
