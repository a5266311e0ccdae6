#pragma once
// A numbered brick: loses a life per ball contact, fades towards the last-life colour, bursts at 0.
#include "platform/scene/scene.h"

namespace bs {

class RowObject;
class SpriteRenderer;
class TextMesh;

class Brick : public Component {
    BS_COMPONENT(Brick, Component)
public:
    /// Its colour is the brick's colour.
    Ref<SpriteRenderer> spriteRenderer;
    /// Child text showing `life`.
    Ref<TextMesh> lifeText;
    /// Remaining hits; the current score when the brick starts.
    int life = 0;
    /// The score its colour was last taken at (its last hit, or a refresh); 0 while it shows the
    /// full-life colour, never hit. With `life` it is all the colour depends on.
    int colorScore = 0;
    Ref<RowObject> rowObject;

    static void Describe(TypeBuilder<Brick>& t);

    /// One life off: bursts at 0, otherwise fades the colour and rewrites the number.
    void TakeDamage();
    /// Colour between the two reference colours for (life - 1) / score, at the current score.
    Color getTargetColorBasedOnLife() const;
    /// The same at `score`; the full-life colour at 0.
    Color ColorAt(int score) const;
    void SetColorBasedOnLife();
    void UpdateLifeText();
    /// Fades the sprite to the colour for the current life in 0.1 s.
    Routine DamageColorEffect();
    /// Burst effect and removal from the row, after the frame's end and the next physics step.
    Routine DestroyObject();
    /// A random quarter turn, with the number kept upright.
    void setHalfBrickRotation();
    /// Turns the brick by 90 × quarterTurns degrees and sets the number upright.
    void ApplyQuarterTurn(int quarterTurns);
    /// A brick rebuilt from a saved game: keeps `savedLife` and its present rotation instead of
    /// taking the score and a random turn when it starts, and shows the colour it had: the one
    /// for its life at `savedColorScore` (see colorScore). Call before its first frame.
    void PresetLife(int savedLife, int savedColorScore);

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    bool lifePreset_ = false;
};

}  // namespace bs
