#pragma once
// Draws the live sprites and world texts as one camera sees them.
#include <cstdint>
#include <vector>

#include "platform/base/math.h"

struct SDL_Renderer;

namespace bs {

class Camera;
class SpriteCache;
class SpriteRenderer;
class TextCache;
class TextMesh;

class WorldPainter {
public:
    WorldPainter(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts);

    /// Takes this frame's placements of the live sprites and texts and puts them in draw
    /// order (sorting order, then larger z first, then creation order). Once per frame.
    void Prepare();
    /// Clears the camera's viewport (when it says so) and draws what it sees onto the bound
    /// target of that size. Throws DataError for a sprite that does not decode.
    void Paint(const Camera& camera, int targetWidth, int targetHeight);

private:
    struct Item {
        const SpriteRenderer* sprite;  // one of the two is set
        const TextMesh* text;
        int sortingOrder;
        int layer;
        float z;
        unsigned long long sequence;
        Vector2 position;
        Vector2 scale;
        float rotation;
    };
    void PaintSprite(const Item& item, Vector2 screenCenter, float ppu);
    void PaintText(const Item& item, Vector2 screenCenter, float ppu);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextCache& texts_;
    std::vector<Item> items_;
    std::vector<uint32_t> order_;   // indices into items_, in draw order
    std::vector<char> layerSeen_;  // per layer, for the camera being painted
};

}  // namespace bs
