#include "platform/scene/component_type.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "platform/base/log.h"
#include "platform/scene/engine.h"

namespace bs {

// ---- registry ----------------------------------------------------------------------------

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = types_.find(typeName);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> out;
    for (const auto& [n, t] : types_) out.push_back(t.get());
    return out;
}

void CheckNameFree(const ComponentRegistry& registry, const char* name, const char* file) {
    const ComponentType* taken = registry.Find(name);
    if (!taken) return;
    throw std::logic_error(std::string("component type name \"") + name + "\" is registered twice: in " +
                           (taken->file.empty() ? std::string("the platform") : taken->file) + " and in " +
                           (*file ? std::string(file) : std::string("the platform")));
}

void StopAtStart(const std::exception& e) {
    std::fprintf(stderr, "brickshot: %s\n", e.what());
    std::exit(2);
}

void ComponentRegistry::CheckRequirements(const std::vector<GameObject*>& roots,
                                          const std::vector<GameObject*>& alsoPresent, const std::string& file) {
    std::set<const ComponentType*> present;
    std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
        for (const auto& c : o.components()) present.insert(&c->type());
        for (const auto& ch : o.children()) collect(*ch);
    };
    for (const GameObject* r : roots) collect(*r);
    for (const GameObject* r : alsoPresent) collect(*r);
    auto holds = [&](const ComponentType& wanted) {
        for (const ComponentType* t : present)
            if (t->IsA(wanted)) return true;
        return false;
    };
    std::string missing;
    std::set<std::string> reported;
    std::function<void(const GameObject&)> check = [&](const GameObject& o) {
        for (const auto& c : o.components())
            for (const auto& required : c->type().requirements) {
                const ComponentType& wanted = required();
                if (holds(wanted) || !reported.insert(c->type().name + ">" + wanted.name).second) continue;
                missing += (missing.empty() ? "" : "; ") + std::string("no ") + wanted.name + ", which " + c->type().name +
                           " on \"" + o.path() + "\" needs";
            }
        for (const auto& ch : o.children()) check(*ch);
    };
    for (const GameObject* r : roots) check(*r);
    if (!missing.empty()) throw DataError(file + ": the scene is incomplete: " + missing);
}

void DestroyLaterInstance(Component& c) { Destroy(&c.gameObject()); }

void NeedFailed(const Component& user, const ComponentType& wanted, bool declared) {
    std::string who = user.type().name + " on \"" + user.gameObject().path() + "\"";
    if (!declared)
        throw std::logic_error(who + " uses " + wanted.name + " without declaring Requires<" + wanted.name +
                               ">() in its Describe");
    throw DataError(who + " needs a " + wanted.name + ", which no loaded scene holds");
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const std::function<void(Component&)>* ComponentType::FindMethod(std::string_view methodName) const {
    for (const ComponentType* t = this; t; t = t->base) {
        auto it = t->methods.find(methodName);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

bool ComponentType::IsA(const ComponentType& other) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// ---- load context ------------------------------------------------------------------------

GameObject* LoadContext::ResolvePath(std::string_view path) const {
    if (path == ".") return owner;
    if (path.substr(0, 2) == "./") return owner ? owner->FindChild(path.substr(2)) : nullptr;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* r : roots)
        if (r->name == rootName)
            return slash == std::string_view::npos ? r : r->FindChild(path.substr(slash + 1));
    return nullptr;
}

void LoadContext::Defer(std::function<void(const LoadContext&)> fn) {
    deferred_.push_back({file, objectPath, field, owner, std::move(fn)});
}

void LoadContext::RunDeferred() {
    // Steps may defer further steps (bindings check their methods once targets resolve).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        Deferred d = deferred_[i];
        file = d.file;
        objectPath = d.objectPath;
        field = d.field;
        owner = d.owner;
        d.fn(*this);
    }
    deferred_.clear();
}

void MethodBinding::Invoke() const {
    GameObject* t = target.get();
    if (!t) return;
    for (const auto& comp : t->components()) {
        const ComponentType& ct = comp->type();
        if (ct.name != component && !([&] {
                const ComponentType* want = ComponentRegistry::Instance().Find(component);
                return want && ct.IsA(*want);
            })())
            continue;
        if (const auto* m = ct.FindMethod(method)) {
            (*m)(*comp);
            return;
        }
    }
    Log::Warning("binding " + component + "." + method + " found nothing on \"" + t->path() + "\"");
}

}  // namespace bs
