#pragma once
// The live cameras, sprites and world texts, so the renderer never walks the scene trees.
#include <vector>

namespace bs {

class Camera;
class SpriteRenderer;
class TextMesh;

/// Components add themselves when enabled on an active object and leave when disabled or
/// destroyed. Order inside a list is arbitrary; the renderer sorts.
class DrawRegistry {
public:
    static DrawRegistry& instance();

    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(SpriteRenderer& s);
    void Remove(SpriteRenderer& s);
    void Add(TextMesh& t);
    void Remove(TextMesh& t);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
    const std::vector<TextMesh*>& texts() const { return texts_; }

private:
    template <class T> static void AddTo(std::vector<T*>& list, T& item);
    template <class T> static void RemoveFrom(std::vector<T*>& list, T& item);
    std::vector<Camera*> cameras_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TextMesh*> texts_;
};

}  // namespace bs
