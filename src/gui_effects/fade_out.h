#pragma once
// Fades the element's own opacity down from the opacity it was created with to 0.
#include "gui_effects/fade.h"

namespace bs {

class FadeOut : public Fade {
    BS_COMPONENT(FadeOut, Fade)
public:
    FadeOut() : Fade(Direction::out) {}
    static void Describe(TypeBuilder<FadeOut>& t);
};

}  // namespace bs
