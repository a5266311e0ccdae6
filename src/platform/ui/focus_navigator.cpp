#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/drawing/render_surface.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_layout.h"

namespace bs {

namespace {
constexpr Key kFocusKeys[] = {Key::Up, Key::W, Key::Down, Key::S, Key::Left, Key::A, Key::Right, Key::D, Key::Return, Key::Space};
constexpr PadButton kFocusPads[] = {PadButton::DPadUp, PadButton::DPadDown, PadButton::DPadLeft, PadButton::DPadRight, PadButton::A};

Rect ScreenRectOf(const GameObject& o) { return UILayout::SpaceOf(o).screenRect(); }

Vector2 CentreOf(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

void Collect(GameObject& o, std::vector<Button*>& out) {
    if (!o.activeInHierarchy()) return;
    for (Button* b : o.GetComponents<Button>())
        if (b->IsInteractable()) out.push_back(b);
    for (const auto& child : o.children()) Collect(*child, out);
}

// Whether `a` and `b` overlap across `direction` (in x for a move up or down, in y sideways).
bool InLine(const Rect& a, const Rect& b, Vector2 direction) {
    if (direction.x == 0) return a.x < b.x + b.width && b.x < a.x + a.width;
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

double Now() {
    const Engine* e = Engine::current();
    return e ? e->unscaledTime() : 0;
}

// Signed distance from `p` to a rectangle with corners rounded by `radius` (negative inside).
float DistanceToRounded(Vector2 p, const Rect& box, float radius) {
    const float qx = std::abs(p.x - (box.x + box.width / 2)) - (box.width / 2 - radius);
    const float qy = std::abs(p.y - (box.y + box.height / 2)) - (box.height / 2 - radius);
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Fills the ring between `outer` and `outer` shrunk by `thickness`, each with rounded corners
// (the inner radius the outer one less the thickness), a pixel row at a time: runs of covered
// pixels as one rectangle, the edge pixels by how much of them the ring covers.
void FillRoundedRing(RenderSurface& surface, const Rect& outer, float radius, float thickness, Color ink) {
    const Rect inner{outer.x + thickness, outer.y + thickness, outer.width - 2 * thickness, outer.height - 2 * thickness};
    const float innerRadius = std::max(0.0f, radius - thickness);
    const int left = static_cast<int>(std::floor(outer.x)), right = static_cast<int>(std::ceil(outer.x + outer.width));
    const int top = static_cast<int>(std::floor(outer.y)), bottom = static_cast<int>(std::ceil(outer.y + outer.height));
    // A pixel whose centre lies in the inner shape shrunk by half a pixel all round is not
    // covered at all: each row passes over that stretch unweighed.
    const float middle = inner.x + inner.width / 2;
    const float holeTop = inner.y + 0.5f, holeBottom = inner.y + inner.height - 0.5f;
    const float holeHalf = inner.width / 2 - 0.5f, holeRadius = std::max(0.0f, innerRadius - 0.5f);
    for (int y = top; y < bottom; ++y) {
        int holeFrom = right, holeTo = right;
        if (const float hy = static_cast<float>(y) + 0.5f; hy > holeTop && hy < holeBottom) {
            const float into = std::max({0.0f, holeTop + holeRadius - hy, hy - (holeBottom - holeRadius)});
            const float half = holeHalf - (holeRadius - std::sqrt(std::max(0.0f, holeRadius * holeRadius - into * into)));
            holeFrom = static_cast<int>(std::floor(middle - half - 0.5f)) + 1;
            holeTo = static_cast<int>(std::ceil(middle + half - 0.5f));
        }
        int runStart = -1;
        auto endRun = [&](int x) {
            if (runStart >= 0) surface.FillRect({static_cast<float>(runStart), static_cast<float>(y), static_cast<float>(x - runStart), 1}, ink);
            runStart = -1;
        };
        for (int x = left; x < right; ++x) {
            if (x >= holeFrom && x < holeTo) {
                endRun(x);
                x = holeTo - 1;
                continue;
            }
            const Vector2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float covered = std::clamp(0.5f - DistanceToRounded(centre, outer, radius), 0.0f, 1.0f) *
                                  std::clamp(0.5f + DistanceToRounded(centre, inner, innerRadius), 0.0f, 1.0f);
            if (covered >= 0.999f) {
                if (runStart < 0) runStart = x;
                continue;
            }
            endRun(x);
            if (covered > 0.004f)
                surface.FillRect({static_cast<float>(x), static_cast<float>(y), 1, 1}, Color{ink.r, ink.g, ink.b, ink.a * covered});
        }
        endRun(right);
    }
}
}  // namespace

std::vector<Button*> FocusNavigator::Candidates() const {
    std::vector<Button*> out;
    if (GameObject* s = scope_.get()) Collect(*s, out);
    return out;
}

void FocusNavigator::Focus(Button* button) { focused_ = button; }

bool FocusNavigator::horizontal() const { return !options_ || options_->horizontal; }

bool FocusNavigator::preselect() const { return !options_ || options_->preselect; }

bool FocusNavigator::quiet() const {
    return scope_ && options_ && Now() - scopeSince_ < static_cast<double>(options_->quietSeconds);
}

void FocusNavigator::SetScope(GameObject* scope) {
    if (scope == scope_.get()) return;
    scope_ = scope;
    options_ = scope ? scope->GetComponent<FocusScope>() : nullptr;
    focused_ = nullptr;
    scopeSince_ = Now();
}

void FocusNavigator::Step(InputModule& input) {
    // A screen gone since the game named it (hidden by a press this frame) owns no keys.
    if (!scope_ || !scope_->activeInHierarchy()) {
        focused_ = nullptr;
        return;
    }
    if (input.buttonDown(0)) visible_ = false;  // a pointer player needs no frame
    if (quiet()) {
        // Presses meant for what was in front before go to nobody.
        for (Key k : kFocusKeys) input.ConsumeKey(k);
        for (PadButton p : kFocusPads) input.ConsumePad(p);
        return;
    }
    std::vector<Button*> buttons = Candidates();
    // A focus on a button gone dead or hidden moves to the screen's first live one, or to none
    // on a screen that chooses none for the player.
    if (Button* now = focused_.get(); now && std::find(buttons.begin(), buttons.end(), now) == buttons.end())
        focused_ = nullptr;
    if (!focused_ && preselect() && !buttons.empty()) focused_ = buttons.front();
    auto pressed = [&](Key a, Key b, PadButton pad) {
        const bool p = input.keyDown(a) || input.keyDown(b) || input.padDown(pad);
        if (!p) return false;
        visible_ = true;  // the keys are in use: show where they act
        input.ConsumeKey(a);
        input.ConsumeKey(b);
        input.ConsumePad(pad);
        return true;
    };
    if (pressed(Key::Up, Key::W, PadButton::DPadUp)) Move({0, 1});
    if (pressed(Key::Down, Key::S, PadButton::DPadDown)) Move({0, -1});
    if (horizontal() && pressed(Key::Left, Key::A, PadButton::DPadLeft)) Move({-1, 0});
    if (horizontal() && pressed(Key::Right, Key::D, PadButton::DPadRight)) Move({1, 0});
    if (Button* b = focused_.get(); b && pressed(Key::Return, Key::Space, PadButton::A)) b->Click();
}

void FocusNavigator::Move(Vector2 direction) {
    Button* from = focused_.get();
    if (!from && !scope_) return;
    const Rect start = from ? ScreenRectOf(from->gameObject()) : ScreenRectOf(*scope_);
    const Vector2 here = CentreOf(start);
    Button* best = nullptr;
    bool bestInLine = false;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : Candidates()) {
        if (b == from) continue;
        const Rect r = ScreenRectOf(b->gameObject());
        const Vector2 d = CentreOf(r) - here;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1) continue;
        // From the middle, only a button wholly that way: one across the middle (a shaking
        // one) lies no way.
        if (!from && along <= (direction.x != 0 ? r.width : r.height) / 2) continue;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        const bool inLine = InLine(start, r, direction);
        // In line beats out of line; then the nearest row (or column), the nearer along it among
        // several; a tie keeps the earlier button.
        const float score = along + across / 2;
        if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            best = b;
            bestInLine = inLine;
            bestScore = score;
        }
    }
    if (best) focused_ = best;
}

void FocusNavigator::Draw(RenderSurface& surface) const {
    const Button* b = focused_.get();
    if (!visible_ || !b || !b->IsInteractable()) return;
    Rect r = ScreenRectOf(b->gameObject());
    // A button still growing in from nothing gets its mark once it can be seen.
    if (r.width < 8 || r.height < 8) return;
    const float h = static_cast<float>(surface.height());
    const float thickness = 4, pad = 6;
    const Rect box{r.x - pad, h - (r.y + r.height) - pad, r.width + 2 * pad, r.height + 2 * pad};
    // The mark keeps `pad` clear of the button all round, its corners as round as the button's.
    const float radius = std::clamp(b->roundness, 0.0f, 1.0f) * std::min(r.width, r.height) / 2 + pad;
    FillRoundedRing(surface, box, radius, thickness, Color{1.0f, 0.83f, 0.3f, 1});
}

}  // namespace bs
