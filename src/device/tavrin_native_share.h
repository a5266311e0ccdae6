#pragma once
// A placeholder the scene may carry; it has no behaviour.
#include "platform/scene/scene.h"

namespace bs {

class TavrinNativeShare : public Component {
    BS_COMPONENT(TavrinNativeShare, Component)
};

}  // namespace bs
