#include "shop/shop_camera.h"

namespace bs {

BS_REGISTER_COMPONENT(ShopCamera)

void ShopCamera::Describe(TypeBuilder<ShopCamera>& t) { t.Order(-290); }

void ShopCamera::Awake() {
    instance = this;
    currentCamera = GetComponent<Camera>();
    if (!currentCamera) Log::Warning("ShopCamera: no Camera on \"" + gameObject().path() + "\"");
}

void ShopCamera::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace bs
