#pragma once
// The reference colours of the brick colour scale: the standard pair and the colour-blind-safe
// one, of which the BRICKPALETTE setting picks.
#include "platform/scene/scene.h"
#include "platform/scene/signal.h"

namespace bs {

class ColorsManager : public Component, public Singleton<ColorsManager> {
    BS_COMPONENT(ColorsManager, Component)
public:
    /// Colour of new bricks, the top of the scale.
    Color brickColorOnMaxLife;
    /// Colour of a brick with one life left, the bottom of the scale.
    Color brickColorOnMinLife;
    /// The same two of the safe palette: neighbouring life bands stay apart under deuteranopia
    /// and protanopia (tests/playfield/brick_palette_test.cpp measures them).
    Color safeColorOnMaxLife;
    Color safeColorOnMinLife;

    /// The palette changed: every brick takes its colour from the new pair at once.
    Signal<> paletteChanged;

    static void Describe(TypeBuilder<ColorsManager>& t);
    void Awake() override;

    /// The top and bottom of the scale in the palette in force.
    Color MaxLife() const;
    Color MinLife() const;
};

}  // namespace bs
