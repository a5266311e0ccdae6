#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/drawing/render_surface.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_layout.h"

namespace bs {

namespace {
Vector2 CentreOf(const Button& b) {
    Rect r = UILayout::SpaceOf(b.gameObject()).screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void Collect(GameObject& o, std::vector<Button*>& out) {
    if (!o.activeInHierarchy()) return;
    for (Button* b : o.GetComponents<Button>())
        if (b->IsInteractable()) out.push_back(b);
    for (const auto& child : o.children()) Collect(*child, out);
}
}  // namespace

std::vector<Button*> FocusNavigator::Candidates() const {
    std::vector<Button*> out;
    if (GameObject* s = scope_.get()) Collect(*s, out);
    return out;
}

void FocusNavigator::SetScope(GameObject* scope, bool horizontal) {
    horizontal_ = horizontal;
    if (scope == scope_.get()) return;
    scope_ = scope;
    focused_ = nullptr;
}

void FocusNavigator::Step(InputModule& input) {
    // A screen gone since the game named it (hidden by a press this frame) owns no keys.
    if (!scope_ || !scope_->activeInHierarchy()) {
        focused_ = nullptr;
        return;
    }
    std::vector<Button*> buttons = Candidates();
    Button* now = focused_.get();
    // A focus on a button gone dead or hidden moves to the screen's first live one.
    if (!now || std::find(buttons.begin(), buttons.end(), now) == buttons.end())
        focused_ = buttons.empty() ? nullptr : buttons.front();
    auto pressed = [&](Key a, Key b, PadButton pad) {
        const bool p = input.keyDown(a) || input.keyDown(b) || input.padDown(pad);
        if (!p) return false;
        visible_ = true;  // the keys are in use: show where they act
        input.ConsumeKey(a);
        input.ConsumeKey(b);
        input.ConsumePad(pad);
        return true;
    };
    if (input.buttonDown(0)) visible_ = false;  // a pointer player needs no frame
    if (pressed(Key::Up, Key::W, PadButton::DPadUp)) Move({0, 1});
    if (pressed(Key::Down, Key::S, PadButton::DPadDown)) Move({0, -1});
    if (horizontal_ && pressed(Key::Left, Key::A, PadButton::DPadLeft)) Move({-1, 0});
    if (horizontal_ && pressed(Key::Right, Key::D, PadButton::DPadRight)) Move({1, 0});
    if (Button* b = focused_.get(); b && pressed(Key::Return, Key::Space, PadButton::A)) b->Click();
}

void FocusNavigator::Move(Vector2 direction) {
    Button* from = focused_.get();
    if (!from) return;
    const Vector2 here = CentreOf(*from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : Candidates()) {
        if (b == from) continue;
        Vector2 d = CentreOf(*b) - here;
        float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1) continue;
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        // The nearest row (or column) first, the nearer along it among several.
        float score = along + across / 2;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) focused_ = best;
}

void FocusNavigator::Draw(RenderSurface& surface) const {
    const Button* b = focused_.get();
    if (!visible_ || !b || !b->IsInteractable()) return;
    Rect r = UILayout::SpaceOf(b->gameObject()).screenRect();
    // A button still growing in from nothing gets its frame once it can be seen.
    if (r.width < 8 || r.height < 8) return;
    const float h = static_cast<float>(surface.height());
    const float t = 4, pad = 6;
    Rect box{r.x - pad, h - (r.y + r.height) - pad, r.width + 2 * pad, r.height + 2 * pad};
    const Color ink{1.0f, 0.83f, 0.3f, 1};
    surface.FillRect({box.x, box.y, box.width, t}, ink);
    surface.FillRect({box.x, box.y + box.height - t, box.width, t}, ink);
    surface.FillRect({box.x, box.y, t, box.height}, ink);
    surface.FillRect({box.x + box.width - t, box.y, t, box.height}, ink);
}

}  // namespace bs
