#include "platform/ui/ui_system.h"

#include "platform/drawing/drawing.h"
#include "platform/input/input_module.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_walk.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/base/log.h"

namespace bs {

UISystem::UISystem() = default;

UISystem::~UISystem() { DisconnectRenderer(); }

UISystem* UISystem::instance() {
    Engine* e = Engine::current();
    return e ? e->module<UISystem>() : nullptr;
}

void UISystem::ConnectRenderer() {
    if (renderer_) return;
    Engine* e = Engine::current();
    renderer_ = e ? e->module<Renderer>() : nullptr;
    if (renderer_) renderer_->AddScreenDrawer(this);
}

void UISystem::DisconnectRenderer() {
    // The engine takes modules down one by one: a renderer it still lists is alive.
    Engine* e = Engine::current();
    if (renderer_ && e && e->module<Renderer>() == renderer_) renderer_->RemoveScreenDrawer(this);
    renderer_ = nullptr;
}

Vector2 UISystem::screenSize() const {
    if (fixedScreenSize_.x > 0 && fixedScreenSize_.y > 0) return fixedScreenSize_;
    if (renderer_)
        return {static_cast<float>(renderer_->logicalWidth()), static_cast<float>(renderer_->logicalHeight())};
    return drawnScreenSize_;
}

void UISystem::BeginFrame() {
    ConnectRenderer();
    if (!readsInput) return;
    Engine* e = Engine::current();
    InputModule* input = e ? e->module<InputModule>() : nullptr;
    if (!input) return;
    ProcessPointer(input->buttonDown(0), input->buttonHeld(0), input->buttonUp(0), input->pointerPosition());
    focus_.Step(*input);
}

void UISystem::Render() { ConnectRenderer(); }

void UISystem::DrawScreen(RenderSurface& surface) {
    drawnScreenSize_ = {static_cast<float>(surface.width()), static_cast<float>(surface.height())};
    std::vector<UINode> nodes = CanvasWalk::Collect();
    // Tints are worked out before drawing so a button may tint a graphic drawn before it.
    for (const UINode& n : nodes)
        for (Graphic* g : n.object->GetComponents<Graphic>()) g->tint_ = {1, 1, 1, 1};
    for (const UINode& n : nodes)
        for (Button* b : n.object->GetComponents<Button>())
            if (b->isActiveAndEnabled())
                if (Graphic* g = b->tintedGraphic()) g->tint_ = b->currentTint();
    const float height = static_cast<float>(surface.height());
    for (const UINode& n : nodes) {
        if (n.screen.width <= 0 || n.screen.height <= 0) continue;
        Rect topLeft{n.screen.x, height - n.screen.y - n.screen.height, n.screen.width, n.screen.height};
        for (Graphic* g : n.object->GetComponents<Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            Color c = g->drawnColor();
            if (c.a <= 0) continue;
            g->DrawInto(surface, topLeft, n.space.rotation, std::abs(n.space.scale.y), c);
        }
    }
    focus_.Draw(surface);
}

void UISystem::ReportTextOverflow(const Text& label, const std::string& words, Vector2 drawn, const Rect& box) {
    std::string path = label.gameObject().path();
    for (const TextOverflow& o : overflows_)
        if (o.object == path && o.text == words) return;
    Log::Warning("the text \"" + words + "\" of \"" + path + "\" is " + std::to_string(int(drawn.x)) + " x " +
                 std::to_string(int(drawn.y)) + " pixels, more than its box of " + std::to_string(int(box.width)) +
                 " x " + std::to_string(int(box.height)));
    overflows_.push_back({std::move(path), words, drawn, {box.width, box.height}});
}

UISystem::Hit UISystem::Raycast(Vector2 position) const {
    std::vector<UINode> nodes = CanvasWalk::Collect();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const UINode& n = *it;
        if (!n.hittable || !n.screen.Contains(position)) continue;
        for (Button* b : n.object->GetComponents<Button>())
            if (b->isActiveAndEnabled()) return {true, b};
        bool graphicHit = false;
        for (const Graphic* g : n.object->GetComponents<Graphic>())
            if (g->isActiveAndEnabled() && g->raycastTarget) graphicHit = true;
        if (!graphicHit) continue;
        // A label or icon inside a button passes the pointer to that button, within its rectangle.
        for (GameObject* o = n.object->parent(); o; o = o->parent())
            for (Button* b : o->GetComponents<Button>())
                if (b->isActiveAndEnabled()) {
                    if (!UILayout::SpaceOf(*o).screenRect().Contains(position)) return {true, nullptr};
                    return {true, b};
                }
        return {true, nullptr};
    }
    return {};
}

bool UISystem::PointerOverUI(Vector2 positionBottomLeft) const { return Raycast(positionBottomLeft).blocked; }

std::vector<Rect> UISystem::ShownRects() const {
    // A backdrop spans nearly all of the screen; an element is what stands on it.
    constexpr float kBackdropShare = 0.9f, kVisibleAlpha = 0.02f;
    const Vector2 screen = screenSize();
    std::vector<Rect> shown;
    for (const UINode& n : CanvasWalk::Collect()) {
        bool visible = false;
        for (const Graphic* g : n.object->GetComponents<Graphic>())
            if (g->isActiveAndEnabled() && g->effectiveAlpha() > kVisibleAlpha) visible = true;
        if (!visible || n.screen.width <= 0 || n.screen.height <= 0) continue;
        if (screen.x > 0 && n.screen.width >= screen.x * kBackdropShare && n.screen.height >= screen.y * kBackdropShare)
            continue;
        shown.push_back(n.screen);
    }
    return shown;
}

Button* UISystem::ButtonAt(Vector2 positionBottomLeft) const { return Raycast(positionBottomLeft).button; }

void UISystem::ProcessPointer(bool down, bool held, bool up, Vector2 positionBottomLeft) {
    if (down) {
        if (Button* old = pressed_.get()) old->pressed_ = old->pointerOver_ = false;
        pressed_ = nullptr;
        Button* b = ButtonAt(positionBottomLeft);
        if (b && b->IsInteractable()) {
            pressed_ = b;
            b->pressed_ = b->pointerOver_ = true;
        }
    }
    Button* p = pressed_.get();
    if (!p) return;
    if (!p->pressed_) {  // disabled since it was pressed
        pressed_ = nullptr;
        return;
    }
    bool over = down || ButtonAt(positionBottomLeft) == p;
    p->pointerOver_ = over;
    if (up) {
        pressed_ = nullptr;
        p->pressed_ = p->pointerOver_ = false;
        if (over && p->IsInteractable()) p->Click();
    } else if (!held) {
        // The pointer went up without us seeing it (focus lost): no click.
        pressed_ = nullptr;
        p->pressed_ = p->pointerOver_ = false;
    }
}

}  // namespace bs
