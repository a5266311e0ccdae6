#pragma once
// The camera of the shop area, switched on only while the shop is shown.
#include "platform/drawing/drawing.h"
#include "platform/scene/scene.h"

namespace bs {

class ShopCamera : public Component, public Singleton<ShopCamera> {
    BS_COMPONENT(ShopCamera, Component)
public:
    /// The camera on this object; found when created.
    Ref<Camera> currentCamera;

    static void Describe(TypeBuilder<ShopCamera>& t);
    void Awake() override;
};

}  // namespace bs
