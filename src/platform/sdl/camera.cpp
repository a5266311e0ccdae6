#include "platform/drawing/drawing.h"

#include <algorithm>

#include "platform/scene/build_settings.h"
#include "platform/sdl/draw_registry.h"

namespace bs {

BS_REGISTER_COMPONENT(Camera)

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize,
            [](float v) { return v > 0 ? std::string() : std::string("must be above 0 (half the view height in world units)"); })
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("viewport", &Camera::viewport,
               [](Rect r) { return r.width > 0 && r.height > 0 ? std::string() : std::string("width and height must be above 0"); })
        .Field("cullingLayers", &Camera::cullingLayers, [](const std::vector<std::string>& names) {
            const Engine* e = Engine::current();
            if (!e) return std::string();
            for (const std::string& n : names)
                if (e->build().LayerIndex(n) < 0) return "unknown layer \"" + n + "\"";
            return std::string();
        });
}

void Camera::OnEnable() { DrawRegistry::instance().Add(*this); }
void Camera::OnDisable() { DrawRegistry::instance().Remove(*this); }
Camera::~Camera() { DrawRegistry::instance().Remove(*this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = DrawRegistry::instance().cameras();
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->creationOrder() < b->creationOrder();
    });
    return out;
}

Camera* Camera::main() {
    // The registry is small (a camera or two), so scanning it on every call is fine.
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    auto before = [](const Camera* a, const Camera* b) {
        return !b || (a->depth != b->depth ? a->depth < b->depth : a->creationOrder() < b->creationOrder());
    };
    for (Camera* c : DrawRegistry::instance().cameras()) {
        if (c->gameObject().CompareTag("MainCamera") && before(c, tagged)) tagged = c;
        if (before(c, any)) any = c;
    }
    return tagged ? tagged : any;
}

namespace {
Vector2 ScreenSize() {
    if (const Renderer* r = Renderer::instance()) return {static_cast<float>(r->logicalWidth()), static_cast<float>(r->logicalHeight())};
    RendererOptions defaults;
    return {static_cast<float>(defaults.width), static_cast<float>(defaults.height)};
}
}  // namespace

Rect Camera::PixelRectOn(int targetWidth, int targetHeight) const {
    const auto w = static_cast<float>(targetWidth), h = static_cast<float>(targetHeight);
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::PixelsPerUnitOn(int targetWidth, int targetHeight) const {
    if (orthographicSize <= 0) return 0;
    return PixelRectOn(targetWidth, targetHeight).height / (2 * orthographicSize);
}

Vector3 Camera::WorldToScreenPointOn(Vector3 world, int targetWidth, int targetHeight) const {
    const Rect r = PixelRectOn(targetWidth, targetHeight);
    const float ppu = PixelsPerUnitOn(targetWidth, targetHeight);
    const Vector3 c = transform().position();
    return {r.x + r.width * 0.5f + (world.x - c.x) * ppu, r.y + r.height * 0.5f + (world.y - c.y) * ppu, world.z - c.z};
}

Vector3 Camera::ScreenToWorldPointOn(Vector3 screen, int targetWidth, int targetHeight) const {
    const Rect r = PixelRectOn(targetWidth, targetHeight);
    const float ppu = PixelsPerUnitOn(targetWidth, targetHeight);
    const Vector3 c = transform().position();
    if (ppu <= 0) return {c.x, c.y, c.z + screen.z};
    return {c.x + (screen.x - r.x - r.width * 0.5f) / ppu, c.y + (screen.y - r.y - r.height * 0.5f) / ppu, c.z + screen.z};
}

Bounds Camera::ViewBoundsOn(int targetWidth, int targetHeight) const {
    const Rect r = PixelRectOn(targetWidth, targetHeight);
    const float ppu = PixelsPerUnitOn(targetWidth, targetHeight);
    const Vector2 c = transform().position().xy();
    if (ppu <= 0) return {c, {0, 0}};
    return {c, {r.width / ppu, r.height / ppu}};
}

bool Camera::SeesLayer(int layer) const {
    if (cullingLayers.empty()) return true;
    const Engine* e = Engine::current();
    if (!e) return true;
    const std::vector<std::string>& names = e->build().layers;
    if (layer < 0 || static_cast<size_t>(layer) >= names.size()) return false;
    return std::find(cullingLayers.begin(), cullingLayers.end(), names[static_cast<size_t>(layer)]) != cullingLayers.end();
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 s = ScreenSize();
    return ScreenToWorldPointOn(screen, static_cast<int>(s.x), static_cast<int>(s.y));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 s = ScreenSize();
    return WorldToScreenPointOn(world, static_cast<int>(s.x), static_cast<int>(s.y));
}

Rect Camera::pixelRect() const {
    const Vector2 s = ScreenSize();
    return PixelRectOn(static_cast<int>(s.x), static_cast<int>(s.y));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 0;
}

}  // namespace bs
