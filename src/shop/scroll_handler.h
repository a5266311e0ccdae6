#pragma once
// Turns the pointer's sideways movement into the carousel's drag and glide values, in screen
// pixels per frame. Enabled only while the shop is shown.
#include "platform/scene/scene.h"

namespace bs {

class ScrollHandler : public Component, public Singleton<ScrollHandler> {
    BS_COMPONENT(ScrollHandler, Component)
public:
    /// Pointer x of the previous held frame, pixels.
    float previousMousePosition = 0;
    /// Pointer x of this frame, pixels.
    float newMousePosition = 0;
    /// Pointer x movement between the last two held frames, pixels per frame.
    float positionVariation = 0;
    /// The pointer was held in the previous frame.
    bool isScrolling = false;
    /// Glide speed, pixels per frame: the drag speed while held, decaying after release.
    float scrollPower = 0;
    /// Taken off the glide every frame, pixels per frame.
    float scrollDecay = 3;
    /// A glide that rounds below this stops, pixels per frame.
    float minimumScrollPower = 5;

    /// One frame of decay: toward 0 by scrollDecay, 0 once it rounds (halves to even) inside
    /// ±minimumScrollPower.
    static float DecayedScrollPower(float power, float decay, float minimum);
    /// Forgets the drag and the glide, so a hidden shop keeps its strip still.
    void ClearMotion();

    static void Describe(TypeBuilder<ScrollHandler>& t);
    void Update() override;
};

}  // namespace bs
