#include "shop/shop_camera.h"

namespace bs {

BS_REGISTER_COMPONENT(ShopCamera)

void ShopCamera::Describe(TypeBuilder<ShopCamera>&) {}

void ShopCamera::Awake() {
    currentCamera = GetComponent<Camera>();
    if (!currentCamera) Log::Warning("ShopCamera: no Camera on \"" + gameObject().path() + "\"");
}

}  // namespace bs
