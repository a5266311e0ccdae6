#include "platform/drawing.h"

#include "platform/sdl/draw_registry.h"

namespace bs {

BS_REGISTER_COMPONENT(TextMesh)

void TextMesh::Describe(TypeBuilder<TextMesh>& t) {
    t.Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("characterSize", &TextMesh::characterSize,
               [](float v) { return v > 0 ? std::string() : std::string("must be above 0 (glyph height in world units)"); })
        .Field("anchor", &TextMesh::anchor)
        .Field("sortingOrder", &TextMesh::sortingOrder)
        .Field("bold", &TextMesh::bold);
}

void TextMesh::OnEnable() { DrawRegistry::instance().Add(*this); }
void TextMesh::OnDisable() { DrawRegistry::instance().Remove(*this); }
TextMesh::~TextMesh() { DrawRegistry::instance().Remove(*this); }

}  // namespace bs
