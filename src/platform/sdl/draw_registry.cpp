#include "platform/sdl/draw_registry.h"

#include "platform/drawing/drawing.h"

namespace bs {

// Swap-remove keeps add and remove O(1) with hundreds of balls coming and going.
template <class T> void DrawRegistry::AddTo(std::vector<T*>& list, T& item) {
    if (item.registryIndex_ >= 0) return;
    item.registryIndex_ = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T> void DrawRegistry::RemoveFrom(std::vector<T*>& list, T& item) {
    const int index = item.registryIndex_;
    if (index < 0) return;
    T* last = list.back();
    list[static_cast<size_t>(index)] = last;
    last->registryIndex_ = index;
    list.pop_back();
    item.registryIndex_ = -1;
}

DrawRegistry& DrawRegistry::instance() {
    static DrawRegistry registry;
    return registry;
}

void DrawRegistry::Add(Camera& c) { AddTo(cameras_, c); }
void DrawRegistry::Remove(Camera& c) { RemoveFrom(cameras_, c); }
void DrawRegistry::Add(SpriteRenderer& s) { AddTo(sprites_, s); }
void DrawRegistry::Remove(SpriteRenderer& s) { RemoveFrom(sprites_, s); }
void DrawRegistry::Add(TextMesh& t) { AddTo(texts_, t); }
void DrawRegistry::Remove(TextMesh& t) { RemoveFrom(texts_, t); }

}  // namespace bs
