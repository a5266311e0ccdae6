#include "playfield/brick.h"

#include <algorithm>
#include <string>

#include "flow/haptics.h"
#include "flow/score_handler.h"
#include "flow/sounds_manager.h"
#include "platform/base/random.h"
#include "platform/drawing/drawing.h"
#include "platform/physics/physics2d.h"
#include "playfield/ball_contact.h"
#include "playfield/colors_manager.h"
#include "playfield/row_object.h"

namespace bs {

BS_REGISTER_COMPONENT(Brick)

void Brick::Describe(TypeBuilder<Brick>& t) {
    t.Field("spriteRenderer", &Brick::spriteRenderer)
        .Field("lifeText", &Brick::lifeText)
        .Shown("life", &Brick::life)
        .Shown("colorScore", &Brick::colorScore)
        .Requires<ScoreHandler>()
        .Requires<SoundsManager>()
        .Requires<ColorsManager>()
        .Requires<Haptics>();
}

void Brick::Start() {
    rowObject = GetComponent<RowObject>();
    // A new palette recolours the brick at once; its colorScore stays, so only the pair changes.
    Need<ColorsManager>().paletteChanged.Connect(*this, [this] {
        if (spriteRenderer) spriteRenderer->color = ColorAt(colorScore);
    });
    if (lifePreset_) {
        // A rebuilt brick draws nothing from the shared generator: the saved draws stay in order.
        UpdateLifeText();
        if (spriteRenderer) spriteRenderer->color = ColorAt(colorScore);
        if (lifeText) lifeText->transform().setRotation(0);
        return;
    }
    life = Need<ScoreHandler>().score;
    colorScore = 0;
    UpdateLifeText();
    if (spriteRenderer) spriteRenderer->color = Need<ColorsManager>().MaxLife();
    setHalfBrickRotation();
}

void Brick::PresetLife(int savedLife, int savedColorScore) {
    life = savedLife;
    colorScore = savedColorScore;
    lifePreset_ = true;
}

void Brick::OnCollisionEnter2D(const Collision2D& collision) {
    if (!IsBallPart(collision.gameObject)) return;
    TakeDamage();
    Need<SoundsManager>().PlayBrickHitAudio();
}

void Brick::TakeDamage() {
    life -= 1;
    if (life == 0) Need<ScoreHandler>().stats.BrickBroken();
    if (life <= 0) {
        // The number keeps its last value while the burst is prepared.
        StartRoutine(DestroyObject());
        return;
    }
    // The fade's target is taken at this score, once.
    colorScore = Need<ScoreHandler>().score;
    StartRoutine(DamageColorEffect());
    UpdateLifeText();
}

Color Brick::getTargetColorBasedOnLife() const { return ColorAt(Need<ScoreHandler>().score); }

Color Brick::ColorAt(int score) const {
    const ColorsManager& colors = Need<ColorsManager>();
    // Bricks exist only from score 1 on; a zero score would make the ratio meaningless, and
    // stands for a brick never hit.
    if (score <= 0) return colors.MaxLife();
    float s = static_cast<float>(score);
    float t = static_cast<float>(life) / s - 1.0f / s;
    return Color::Lerp(colors.MinLife(), colors.MaxLife(), t);
}

void Brick::SetColorBasedOnLife() {
    colorScore = Need<ScoreHandler>().score;
    if (spriteRenderer) spriteRenderer->color = ColorAt(colorScore);
}

void Brick::UpdateLifeText() {
    if (lifeText) lifeText->text = std::to_string(life);
}

Routine Brick::DamageColorEffect() {
    const Color target = getTargetColorBasedOnLife();
    const float transitionTime = 0.1f;
    float lerper = 0;
    do {
        lerper += Time::deltaTime() / transitionTime;
        if (spriteRenderer) {
            Color current = spriteRenderer->color;
            spriteRenderer->color = current + (target - current) * std::min(lerper, 1.0f);
        }
        co_await WaitForEndOfFrame{};
    } while (lerper < 1);
}

Routine Brick::DestroyObject() {
    co_await WaitForEndOfFrame{};
    co_await WaitForFixedUpdate{};
    Instantiate(Templates::Load("hitParticle"), transform().position(), 0);
    Need<Haptics>().BrickBurst();
    if (!rowObject) rowObject = GetComponent<RowObject>();
    if (rowObject) {
        rowObject->DestroySelf();
    } else {
        Log::Warning("Brick \"" + gameObject().path() + "\" has no RowObject; removing it anyway");
        Destroy(&gameObject());
    }
}

void Brick::setHalfBrickRotation() { ApplyQuarterTurn(Random::Shared().Range(0, 4)); }

void Brick::ApplyQuarterTurn(int quarterTurns) {
    transform().setLocalRotation(transform().localRotation() + 90.0f * static_cast<float>(quarterTurns));
    if (lifeText) lifeText->transform().setRotation(0);
}

}  // namespace bs
