#pragma once
// Which collision layers meet, as Box2D category and mask bits.
#include <array>
#include <cstddef>
#include <cstdint>

namespace bs {
class GameObject;
struct BuildSettings;
}  // namespace bs

namespace bs::box2d {

/// The build's layer matrix: each layer is one category bit, its mask has the bits of every
/// layer not listed with it in ignoredCollisions.
class LayerMatrix {
public:
    /// Box2D filters have 16 category bits.
    static constexpr int kMaxLayers = 16;

    /// Throws DataError when there are too many layers or an ignored pair names an unknown one.
    explicit LayerMatrix(const BuildSettings& build);

    /// The category bit of a layer in 0..15.
    static uint16_t Category(int layer) { return static_cast<uint16_t>(1u << layer); }
    /// The layers a layer in 0..15 collides with.
    uint16_t Mask(int layer) const { return masks_[static_cast<size_t>(layer)]; }
    /// True when the two layers make contacts; false for indices outside 0..15.
    bool Collide(int a, int b) const;
    /// Throws DataError naming the object when its layer is outside 0..15.
    static void Check(const GameObject& object);

private:
    std::array<uint16_t, kMaxLayers> masks_{};
};

}  // namespace bs::box2d
