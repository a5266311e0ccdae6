#pragma once
// A screen label that rises and fades by the balance it adds to ("+100" for a video's coins),
// the menu's counterpart of the play area's floating texts; off again once it has faded.
#include <string>

#include "platform/scene/scene.h"

namespace bs {

class Text;

class FloatingLabel : public Component {
    BS_COMPONENT(FloatingLabel, Component)
public:
    /// Seconds of game time it stays before it switches itself off.
    float showSeconds = 1.2f;
    /// Share of the remaining opacity removed per second (capped at all of it per frame).
    float fadeVelocity = 2;
    /// Rising speed, reference pixels per second.
    float riseVelocity = 60;

    static void Describe(TypeBuilder<FloatingLabel>& t);

    /// Shows `text` at the label's resting place and starts the rise; a label already rising
    /// starts again. Does nothing while its parent is off.
    void Play(const std::string& text);

    void Awake() override;
    void OnDisable() override;

private:
    Routine Rise();

    Ref<Text> label_;
    Vector2 restingPlace_;
};

}  // namespace bs
