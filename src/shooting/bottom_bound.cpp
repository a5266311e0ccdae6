#include "shooting/bottom_bound.h"

namespace bs {

BS_REGISTER_COMPONENT(BottomBound)

void BottomBound::Describe(TypeBuilder<BottomBound>& t) {
    t.Shown("firstBallReturnedToPointer", &BottomBound::firstBallReturnedToPointer);
}

}  // namespace bs
