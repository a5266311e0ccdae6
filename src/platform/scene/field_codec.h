#pragma once
// The JSON form of every field kind: reading from scene data and writing for dumps. Platform
// code only; game code declares fields through TypeBuilder and never sees this.
#include "platform/data/json.h"
#include "platform/scene/component_type.h"

namespace bs {

/// Reads a value of `type` at `value` from `j`; throws DataError through `ctx`.
void ReadValue(const FieldType& type, void* value, const Json& j, LoadContext& ctx);
/// The data form of the value of `type` at `value`.
Json WriteValue(const FieldType& type, const void* value);

/// ReadValue for a typed variable.
template <class F> void ReadAs(F& value, const Json& j, LoadContext& ctx) { ReadValue(FieldTypeOf<F>(), &value, j, ctx); }

}  // namespace bs
