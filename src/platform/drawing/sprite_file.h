#pragma once
// Sprite asset files, checked when data names them.
#include <string>

namespace bs {

/// Checks sprite assets when a scene or template is loaded, so a broken file stops the load
/// instead of a frame much later that first draws it.
class SpriteFile {
public:
    /// The problem with the sprite at `sprite` (a path under the assets folder), or an empty
    /// text when it is an image the renderer can draw. An empty path is fine: nothing is drawn.
    static std::string Check(const std::string& sprite);
};

}  // namespace bs
