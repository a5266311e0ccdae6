#include "platform/ui/focus_scope.h"

#include "platform/scene/field_checks.h"

namespace bs {

BS_REGISTER_COMPONENT(FocusScope)

void FocusScope::Describe(TypeBuilder<FocusScope>& t) {
    t.Field("horizontal", &FocusScope::horizontal)
        .Field("preselect", &FocusScope::preselect)
        .Field("quietSeconds", &FocusScope::quietSeconds, InRange{0, 10});
}

}  // namespace bs
