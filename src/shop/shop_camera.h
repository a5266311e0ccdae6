#pragma once
// The camera of the shop area, switched on only while the shop is shown.
#include "platform/drawing.h"
#include "platform/scene.h"

namespace bs {

class ShopCamera : public Component {
    BS_COMPONENT(ShopCamera, Component)
public:
    static inline ShopCamera* instance = nullptr;
    /// The camera on this object; found when created.
    Ref<Camera> currentCamera;

    static void Describe(TypeBuilder<ShopCamera>& t);
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace bs
