#include "platform/component_type.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "platform/log.h"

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
    deferred_.push_back({objectPath, field, owner, std::move(fn)});
}

void LoadContext::RunDeferred() {
    // Steps may defer further steps (bindings check their methods once targets resolve).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        Deferred d = deferred_[i];
        objectPath = d.objectPath;
        field = d.field;
        owner = d.owner;
        d.fn(*this);
    }
    deferred_.clear();
}

// ---- codecs ------------------------------------------------------------------------------

void ReadNumberArray(const Json& j, LoadContext& ctx, float* out, size_t minimum, size_t n, const char* what) {
    if (!j.is_array() || j.size() < minimum || j.size() > n) ctx.Fail(std::string("expected ") + what);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail(std::string("expected ") + what);
        out[i] = j[i].get<float>();
    }
}

void ReadEnum(int& v, const EnumNames& names, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected the name of a " + names.typeName() + ": " + names.Allowed());
    int x = names.Find(j.get<std::string>());
    if (x < 0) ctx.Fail("\"" + j.get<std::string>() + "\" is no " + names.typeName() + "; expected " + names.Allowed());
    v = x;
}

void FieldCodec<Color>::Read(Color& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
        else if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        v = {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
             static_cast<float>(a) / 255.0f};
        return;
    }
    float c[4] = {1, 1, 1, 1};
    ReadNumberArray(j, ctx, c, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
    for (float x : c)
        if (x < 0.0f || x > 1.0f) ctx.Fail("colour channels must lie between 0 and 1");
    v = {c[0], c[1], c[2], c[3]};
}

void FieldCodec<Ref<GameObject>>::Read(Ref<GameObject>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected an object path or null");
    ctx.Defer([&v, path = j.get<std::string>()](const LoadContext& c) {
        GameObject* o = c.ResolvePath(path);
        if (!o) c.Fail("no object at \"" + path + "\"");
        v = o;
    });
}

Json FieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& v) { return v ? Json(v->path()) : Json(nullptr); }

void FieldCodec<MethodBinding>::Read(MethodBinding& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string())
        ctx.Fail("expected {\"target\": path, \"method\": \"Component.Method\"}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "method") ctx.Fail("unknown key \"" + it.key() + "\" in a binding");
    std::string full = j["method"].get<std::string>();
    size_t dot = full.find('.');
    if (dot == std::string::npos) ctx.Fail("method \"" + full + "\" must be written Component.Method");
    v.component = full.substr(0, dot);
    v.method = full.substr(dot + 1);
    FieldCodec<Ref<GameObject>>::Read(v.target, j["target"], ctx);
    ctx.Defer([&v](const LoadContext& c) {
        // Runs after the target is resolved (deferred steps keep their order).
        const ComponentType* t = ComponentRegistry::Instance().Find(v.component);
        if (!t) c.Fail("unknown component type \"" + v.component + "\" in a binding");
        if (!t->FindMethod(v.method)) c.Fail(v.component + " has no bindable method \"" + v.method + "\"");
        GameObject* target = v.target.get();
        bool found = false;
        if (target)
            for (const auto& comp : target->components())
                if (comp->type().IsA(*t)) found = true;
        if (!found) c.Fail("object \"" + (target ? target->path() : std::string("?")) + "\" has no " + v.component);
    });
}

Json FieldCodec<MethodBinding>::Write(const MethodBinding& v) {
    return Json{{"target", v.target ? Json(v.target->path()) : Json(nullptr)}, {"method", v.component + "." + v.method}};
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
