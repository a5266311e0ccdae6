#include "platform/drawing/drawing.h"
#include "platform/scene/field_checks.h"

#include "platform/sdl/draw_registry.h"

namespace bs {

BS_REGISTER_COMPONENT(TextMesh)

void TextMesh::Describe(TypeBuilder<TextMesh>& t) {
    t.Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("characterSize", &TextMesh::characterSize, AboveZero{5})  // glyph height, world units
        .Field("anchor", &TextMesh::anchor)
        .Field("sortingOrder", &TextMesh::sortingOrder)
        .Field("bold", &TextMesh::bold);
}

void TextMesh::OnEnable() { DrawRegistry::instance().Add(*this); }
void TextMesh::OnDisable() { DrawRegistry::instance().Remove(*this); }
TextMesh::~TextMesh() { DrawRegistry::instance().Remove(*this); }

}  // namespace bs
