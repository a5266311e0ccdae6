#pragma once
// Drawing: the renderer module (a real window or headless), orthographic cameras, sprite
// renderers and world text. The screen-space side (canvases) draws through RenderSurface.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/data/enum_names.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/render_surface.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/engine.h"

namespace bs {

class Camera;
class DrawRegistry;

/// How the renderer is set up.
struct RendererOptions {
    /// Logical screen size in pixels; the window opens at this size and letterboxes to it.
    int width = 540, height = 960;
    /// Font file for all text; empty: the build setting extra["font"] (relative to the assets
    /// folder), else fontconfig's match for "WenQuanYi Micro Hei" (Chinese).
    std::string fontFile;
};

/// Work done by the renderer's texture caches since it was made.
struct RendererStats {
    /// Sprite rasterisations and image loads (cache misses only).
    uint64_t spriteRasterisations = 0;
    /// Text textures rendered (cache misses only).
    uint64_t textRenders = 0;
    /// Text textures held now; bounded, least recently used ones go first.
    size_t textEntries = 0;
};

/// The drawing module: renders the cameras, then the screen drawers, each frame (step 8).
/// Windowed it draws into an off-screen frame of the logical size that is then letterboxed
/// into the window; headless it draws with SDL's software renderer into memory.
class Renderer : public EngineModule {
public:
    /// A real, resizable window titled "brickshot". Throws std::runtime_error (suggesting
    /// --headless) when there is no display or no renderer can be made.
    static std::unique_ptr<Renderer> CreateWindowed(const RendererOptions& options = {});
    /// Software rendering into memory; needs no display and does not start SDL video.
    /// Throws std::runtime_error with SDL's text when the surface or renderer fails.
    static std::unique_ptr<Renderer> CreateHeadless(const RendererOptions& options = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The renderer module of the running engine, or null when there is none.
    static Renderer* instance();

    /// Frame step 8: cameras by depth, then screen drawers, then present (windowed).
    /// @warning Throws DataError when a sprite does not decode or no font is found.
    void Render() override;

    /// Counters of the texture caches (tests and benchmarks watch them).
    RendererStats stats() const;

    /// Logical screen size in pixels.
    int logicalWidth() const;
    int logicalHeight() const;
    /// True for the software renderer without a window.
    bool headless() const;

    /// The last rendered frame at the logical size (black before the first frame).
    Bitmap ReadPixels();
    /// Writes the last rendered frame as PNG; fails with the error text.
    Result<void> SaveScreenshot(const std::filesystem::path& file);
    /// Renders one camera (no other camera, no screen drawers) into a new image of that size;
    /// its viewport is taken relative to the image. Sizes below 1 give an empty image.
    Bitmap RenderCameraToImage(Camera& camera, int width, int height);

    /// Switches the window between its frame and the whole screen (F11, Alt+Enter); headless
    /// it does nothing.
    void ToggleFullscreen();

    /// The code points of `codePoints` that the font has no glyph for, in their order, each
    /// once; the font file in use goes to `fontFile`. Throws DataError when no font is found.
    std::u32string MissingGlyphs(std::u32string_view codePoints, std::string* fontFile = nullptr);

    /// The screen-space drawing target; only valid to draw on during Render().
    RenderSurface& surface();
    /// Registers a screen drawer; it must be removed before it is destroyed.
    void AddScreenDrawer(ScreenDrawer* drawer);
    /// Unregisters a screen drawer; safe to call during drawing and for unknown drawers.
    void RemoveScreenDrawer(ScreenDrawer* drawer);

    /// Maps normalised window coordinates (0..1, origin top-left, as touch events give them)
    /// to logical pixels with origin top-left, taking the letterbox bars into account.
    /// Points on the bars map outside 0..logical size.
    Vector2 WindowToLogical(float windowX, float windowY) const;

    struct Impl;

private:
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// What a camera does with its viewport before drawing.
/// SolidColor fills with backgroundColor; DepthOnly keeps what is there (draws over earlier cameras).
BS_ENUM(CameraClearFlags, SolidColor, DepthOnly)

/// An orthographic camera looking along +z from its object's world position. Its rotation and
/// scale are ignored. Cameras render by depth (lower first), ties by creation order.
class Camera : public Component {
    BS_COMPONENT(Camera, Component)

public:
    /// Half the view height in world units.
    float orthographicSize = 5;
    /// Rendering order among cameras; higher draws later (on top).
    float depth = 0;
    /// Fill of the viewport when clearFlags is SolidColor.
    Color backgroundColor{0, 0, 0, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// Part of the screen drawn into, normalised 0..1, origin bottom-left.
    Rect viewport{0, 0, 1, 1};
    /// Layer names this camera draws; empty draws every layer.
    std::vector<std::string> cullingLayers;

    /// The first enabled camera on an active object tagged "MainCamera", else the first
    /// enabled camera; null when there is none.
    static Camera* main();
    /// Every enabled camera on an active object, by depth then creation order.
    static std::vector<Camera*> allCameras();

    /// Logical screen pixels (origin bottom-left) to world; z = camera z + screen z.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// World to logical screen pixels (origin bottom-left); z = world z - camera z.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The viewport in logical screen pixels (origin bottom-left).
    Rect pixelRect() const;
    /// Viewport width over height.
    float aspect() const;

    /// The viewport in pixels of a target of that size (origin bottom-left).
    Rect PixelRectOn(int targetWidth, int targetHeight) const;
    /// Pixels per world unit on a target of that size.
    float PixelsPerUnitOn(int targetWidth, int targetHeight) const;
    /// Target pixels (origin bottom-left) to world, for a target of that size.
    Vector3 ScreenToWorldPointOn(Vector3 screen, int targetWidth, int targetHeight) const;
    /// World to target pixels (origin bottom-left), for a target of that size.
    Vector3 WorldToScreenPointOn(Vector3 world, int targetWidth, int targetHeight) const;
    /// World rectangle the camera sees on a target of that size.
    Bounds ViewBoundsOn(int targetWidth, int targetHeight) const;
    /// True when the layer is drawn by this camera.
    bool SeesLayer(int layer) const;

    static void Describe(TypeBuilder<Camera>& t);
    // Final: they keep the renderer's list of live components right.
    void OnEnable() final;
    void OnDisable() final;
    ~Camera() override;

private:
    friend class DrawRegistry;
    int registryIndex_ = -1;
};

/// A sprite in the world: an asset stretched over `size` × the object's scale, centred on the
/// object's position and turned by its rotation. A negative scale flips it.
class SpriteRenderer : public Component {
    BS_COMPONENT(SpriteRenderer, Component)

public:
    /// Asset path ("sprites/ball.svg"); checked when loaded: it must exist and decode. Empty draws nothing.
    std::string sprite;
    /// Tint multiplied into the sprite, alpha included.
    Color color{1, 1, 1, 1};
    /// World units at scale 1.
    Vector2 size{1, 1};
    /// Draw order; higher draws later (on top). Ties: larger z first, then creation order.
    int sortingOrder = 0;
    /// Draws only the sprite's shape, filled with `color` (its own colours ignored): for
    /// silhouettes and outlines.
    bool flat = false;

    /// World-aligned box around the drawn sprite (scale and rotation included).
    Bounds bounds() const;

    static void Describe(TypeBuilder<SpriteRenderer>& t);
    // Final: they keep the renderer's list of live components right.
    void OnEnable() final;
    void OnDisable() final;
    ~SpriteRenderer() override;

private:
    friend class DrawRegistry;
    int registryIndex_ = -1;
};

/// Text in the world (brick numbers, floating "+1"), placed at the object's position by its
/// anchor, scaled by the object's scale and turned by its rotation.
class TextMesh : public Component {
    BS_COMPONENT(TextMesh, Component)

public:
    /// UTF-8 text; "\n" starts a new line.
    std::string text;
    Color color{1, 1, 1, 1};
    /// Glyph height in world units at scale 1.
    float characterSize = 0.5f;
    /// Which point of the text sits at the object's position.
    TextAnchor anchor = TextAnchor::MiddleCenter;
    /// Draw order, shared with sprites; higher draws later (on top).
    int sortingOrder = 0;
    bool bold = false;

    static void Describe(TypeBuilder<TextMesh>& t);
    // Final: they keep the renderer's list of live components right.
    void OnEnable() final;
    void OnDisable() final;
    ~TextMesh() override;

private:
    friend class DrawRegistry;
    int registryIndex_ = -1;
};

}  // namespace bs
