#include "platform/box2d/layer_matrix.h"

#include <string>

#include "platform/data/data_error.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/game_object.h"

namespace bs::box2d {

LayerMatrix::LayerMatrix(const BuildSettings& build) {
    if (build.layers.size() > static_cast<size_t>(kMaxLayers))
        throw DataError::At("build.json", "", "layers",
                            "at most " + std::to_string(kMaxLayers) + " collision layers, found " +
                                std::to_string(build.layers.size()));
    masks_.fill(0xFFFF);
    for (const auto& [a, b] : build.ignoredCollisions) {
        int ia = build.LayerIndex(a), ib = build.LayerIndex(b);
        for (const auto& [index, name] : {std::pair{ia, &a}, std::pair{ib, &b}})
            if (index < 0) throw DataError::At("build.json", "", "ignoredCollisions", "unknown layer \"" + *name + "\"");
        masks_[static_cast<size_t>(ia)] &= static_cast<uint16_t>(~Category(ib));
        masks_[static_cast<size_t>(ib)] &= static_cast<uint16_t>(~Category(ia));
    }
}

bool LayerMatrix::Collide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
    return (Mask(a) & Category(b)) != 0 && (Mask(b) & Category(a)) != 0;
}

void LayerMatrix::Check(const GameObject& object) {
    if (object.layer < 0 || object.layer >= kMaxLayers)
        throw DataError::At("", object.path(), "layer",
                            "collision layer " + std::to_string(object.layer) + " is outside 0.." +
                                std::to_string(kMaxLayers - 1));
}

}  // namespace bs::box2d
