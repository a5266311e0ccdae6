#include "device/tavrin_native_share.h"

namespace bs {

BS_REGISTER_COMPONENT(TavrinNativeShare)

}  // namespace bs
