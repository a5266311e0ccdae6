#pragma once
// A node of a scene's object tree: name, tag, layer, active flag, transform, components, children.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/object.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace bs {

class Scene;
class ComponentType;

/// An object of a scene. Parents own their children, objects own their components.
/// Objects made by loaders or Instantiate get their lifecycle from the engine; a template's
/// prototype lives outside every scene and never runs.
class GameObject : public Object {
public:
    explicit GameObject(std::string objectName = "GameObject");
    ~GameObject() override;

    std::string name;
    /// A single tag, compared exactly ("Ball", "Brick", "GameBounds").
    std::string tag;
    /// Collision layer index (names in the build settings).
    int layer = 0;
    Transform transform{*this};

    bool CompareTag(std::string_view t) const { return tag == t; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself, all its parents active, and part of a loaded scene.
    bool activeInHierarchy() const;
    /// Switches the object on or off; components get OnEnable / OnDisable, routines stop when off.
    void SetActive(bool value);

    GameObject* parent() const { return parent_; }
    /// Children in order, including destroyed ones not yet flushed.
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// Re-parents (null: make it a root of its scene), keeping the world placement when asked.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    /// The scene holding the object, or null for a template prototype.
    Scene* scene() const { return scene_; }
    /// "Root/Child/Name" from the scene root.
    std::string path() const;
    /// A descendant by relative path "Child/Grandchild", or null.
    GameObject* FindChild(std::string_view relativePath) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// First component of type T (or derived) on this object.
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    /// This object first, then its descendants depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && scene_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// Adds a component; on a live object it gets Awake (and OnEnable when active) at once.
    Component& AddComponent(const ComponentType& type);
    template <class T> T& AddComponent() { return static_cast<T&>(AddComponent(T::StaticType())); }

    /// First active object of that name in the loaded scenes.
    static GameObject* Find(std::string_view objectName);
    /// First active object with that tag in the loaded scenes.
    static GameObject* FindWithTag(std::string_view objectTag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view objectTag);
    /// First active and enabled component of type T in the loaded scenes.
    template <class T> static T* FindObjectOfType() {
        T* found = nullptr;
        VisitLoaded([&](GameObject& o) {
            if (found || !o.activeInHierarchy()) return;
            for (const auto& c : o.components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) {
                    found = t;
                    return;
                }
        });
        return found;
    }
    /// A new empty object in the active scene (or under `parent`), live at once.
    static GameObject& Create(std::string objectName, GameObject* parent = nullptr);

private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class ObjectBuilder;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && scene_ && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->CollectInChildren(out, includeInactive);
    }
    static void VisitLoaded(const std::function<void(GameObject&)>& fn);
    void SetSceneRecursive(Scene* s);
    void Visit(const std::function<void(GameObject&)>& fn);

    void AttachTo(GameObject* newParent, Scene* targetScene, std::unique_ptr<GameObject> self);
    std::unique_ptr<GameObject> DetachSelf();

    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool tearingDown_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace bs
