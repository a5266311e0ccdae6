#include "playfield/bottom_bound.h"

namespace bs {

BS_REGISTER_COMPONENT(BottomBound)

void BottomBound::Describe(TypeBuilder<BottomBound>& t) {
    t.Field("firstBallReturnedToPointer", &BottomBound::firstBallReturnedToPointer);
}

void BottomBound::Awake() { instance = this; }

void BottomBound::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace bs
