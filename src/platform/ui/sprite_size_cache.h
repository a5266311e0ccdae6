#pragma once
// Natural sizes of sprite assets, read once each.
#include <map>
#include <string>

#include "platform/base/math.h"

namespace bs {

/// The natural pixel size of sprite files, for images that keep their aspect.
class SpriteSizeCache {
public:
    /// Width and height of the sprite asset ("sprites/x.svg") in its own pixels; zero when it
    /// cannot be read (logged once with the decoder's error).
    Vector2 SizeOf(const std::string& sprite);

private:
    std::map<std::string, Vector2, std::less<>> sizes_;
};

}  // namespace bs
