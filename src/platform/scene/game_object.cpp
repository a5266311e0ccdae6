#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/scene/component_type.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"

namespace bs {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
    // Children first, then components, so nothing sees a half-gone parent.
    children_.clear();
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return scene_ != nullptr;
}

void GameObject::Visit(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(fn);
}

void GameObject::SetSceneRecursive(Scene* s) {
    Visit([s](GameObject& o) { o.scene_ = s; });
}

namespace {

// Components of a subtree, collected before any callback runs so that callbacks may change
// the tree freely.
std::vector<Ref<Component>> SubtreeComponents(GameObject& root) {
    std::vector<Ref<Component>> out;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        for (const auto& c : o.components()) out.emplace_back(c.get());
        for (const auto& ch : o.children()) walk(*ch);
    };
    walk(root);
    return out;
}

void PropagateEnable(GameObject& root) {
    for (auto& ref : SubtreeComponents(root)) {
        Component* c = ref.get();
        if (c && c->enabled() && !c->isActiveAndEnabled() && c->gameObject().activeInHierarchy())
            Engine::instance().BecameLive(*c);
    }
}

void PropagateDisable(GameObject& root) {
    auto comps = SubtreeComponents(root);
    for (auto& ref : comps)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) Engine::instance().BecameDead(*c);
    for (auto& ref : comps)
        if (Component* c = ref.get()) c->StopAllRoutines();
}

}  // namespace

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool was = activeInHierarchy();
    activeSelf_ = value;
    bool now = activeInHierarchy();
    if (was == now || !Engine::current() || tearingDown_) return;
    if (now) PropagateEnable(*this);
    else PropagateDisable(*this);
}

std::unique_ptr<GameObject> GameObject::DetachSelf() {
    auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    if (!parent_ && !scene_) return nullptr;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::AttachTo(GameObject* newParent, Scene* targetScene, std::unique_ptr<GameObject> self) {
    parent_ = newParent;
    if (newParent) {
        targetScene = newParent->scene_;
        newParent->children_.push_back(std::move(self));
    } else if (targetScene) {
        targetScene->roots_.push_back(std::move(self));
    }
    if (scene_ != targetScene) SetSceneRecursive(targetScene);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("cannot make \"" + path() + "\" a child of its own descendant");
            return;
        }
    Vector3 worldPos = transform.position();
    float worldRot = transform.rotation();
    Vector3 worldScale = transform.lossyScale();
    bool was = activeInHierarchy();

    Scene* targetScene = newParent ? newParent->scene_ : (scene_ ? scene_ : SceneManager::GetActiveScene());
    std::unique_ptr<GameObject> self = DetachSelf();
    if (!self) {
        Log::Error("cannot re-parent \"" + name + "\": it is not part of a scene");
        return;
    }
    AttachTo(newParent, targetScene, std::move(self));

    if (worldPositionStays) {
        transform.setPosition(worldPos);
        transform.setRotation(worldRot);
        Vector3 ps = newParent ? newParent->transform.lossyScale() : Vector3{1, 1, 1};
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform.setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    bool now = activeInHierarchy();
    if (was != now && Engine::current() && !tearingDown_) {
        if (now) PropagateEnable(*this);
        else PropagateDisable(*this);
    }
}

std::string GameObject::path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

GameObject* GameObject::FindChild(std::string_view relativePath) const {
    const GameObject* cur = this;
    while (!relativePath.empty() && cur) {
        size_t slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& ch : cur->children_)
            if (ch->name == part) {
                next = ch.get();
                break;
            }
        cur = next;
        relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

Component& GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) throw DataError("cannot add component \"" + type.name + "\": the type is abstract");
    std::unique_ptr<Component> c = type.create();
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    if (Engine::current()) {
        Engine::instance().ComponentAdded(ref);
        if (scene_) {
            // Added at run time to a live object: its lifecycle starts at once.
            if (type.publish) type.publish(ref, true);
            ref.awoken_ = true;
            ref.Awake();
            if (ref.enabled() && activeInHierarchy() && !ref.isActiveAndEnabled()) Engine::instance().BecameLive(ref);
        }
    }
    return ref;
}

void GameObject::VisitLoaded(const std::function<void(GameObject&)>& fn) {
    if (!Engine::current()) return;
    for (Scene* s : Engine::instance().scenes().loaded())
        for (size_t i = 0; i < s->roots_.size(); ++i) s->roots_[i]->Visit(fn);
}

GameObject* GameObject::Find(std::string_view objectName) {
    GameObject* found = nullptr;
    VisitLoaded([&](GameObject& o) {
        if (!found && o.name == objectName && o.activeInHierarchy()) found = &o;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view objectTag) {
    GameObject* found = nullptr;
    VisitLoaded([&](GameObject& o) {
        if (!found && o.tag == objectTag && o.activeInHierarchy()) found = &o;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view objectTag) {
    std::vector<GameObject*> out;
    VisitLoaded([&](GameObject& o) {
        if (o.tag == objectTag && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
}

GameObject& GameObject::Create(std::string objectName, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(objectName));
    GameObject& ref = *obj;
    Scene* target = parent ? parent->scene_ : SceneManager::GetActiveScene();
    ref.AttachTo(parent, target, std::move(obj));
    Engine::instance().Activate({&ref});
    return ref;
}

}  // namespace bs
