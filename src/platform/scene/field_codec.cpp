#include "platform/scene/field_codec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace bs {
namespace {

/// A JSON number as a float; fails with `what` for a non-number, and for a number a float
/// cannot hold (it would become infinity and pass every later comparison).
float ReadFloat(const Json& j, const LoadContext& ctx, const std::string& what) {
    if (!j.is_number()) ctx.Fail(what);
    const double x = j.get<double>();
    if (!(std::abs(x) <= static_cast<double>(std::numeric_limits<float>::max())))
        ctx.Fail("the number " + ToCompactText(j) + " is beyond the range of a float (about 3.4e38)");
    return static_cast<float>(x);
}

/// Reads an array of `n` numbers (minimum..n entries) into `out`.
void ReadNumberArray(const Json& j, LoadContext& ctx, float* out, size_t minimum, size_t n, const char* what) {
    if (!j.is_array() || j.size() < minimum || j.size() > n) ctx.Fail(std::string("expected ") + what);
    for (size_t i = 0; i < j.size(); ++i) out[i] = ReadFloat(j[i], ctx, std::string("expected ") + what);
}

/// Colours are [r, g, b] or [r, g, b, a] with channels 0..1, or "#rrggbb" / "#rrggbbaa".
Color ReadColor(const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3;
        else if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
    float c[4] = {1, 1, 1, 1};
    ReadNumberArray(j, ctx, c, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
    for (float x : c)
        if (x < 0.0f || x > 1.0f) ctx.Fail("colour channels must lie between 0 and 1");
    return {c[0], c[1], c[2], c[3]};
}

/// Object references are paths: "Root/Child", "." for the owner, "./Child" below it, or null.
/// Component references name the object; the component is looked up on it by type.
void ReadRef(const FieldType& type, void* value, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        type.setRef(value, nullptr);
        return;
    }
    // A component reference may name the kind on an object that carries several of its type:
    // {"object": path, "type": "Kind"}.
    const ComponentType* kind = nullptr;
    std::string path;
    if (j.is_object() && type.kind == FieldKind::ComponentRef) {
        if (!j.contains("object") || !j["object"].is_string() || !j.contains("type") || !j["type"].is_string())
            ctx.Fail("expected an object path, {\"object\": path, \"type\": \"Kind\"} or null");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "object" && it.key() != "type") ctx.Fail("unknown key \"" + it.key() + "\" in a reference");
        path = j["object"].get<std::string>();
        std::string name = j["type"].get<std::string>();
        kind = ComponentRegistry::Instance().Find(name);
        if (!kind) ctx.Fail("unknown component type \"" + name + "\"");
        if (!kind->IsA(type.componentType())) ctx.Fail("\"" + name + "\" is not a kind of " + type.componentType().name);
    } else if (j.is_string()) {
        path = j.get<std::string>();
    } else {
        ctx.Fail(type.kind == FieldKind::ComponentRef ? "expected an object path, {\"object\": path, \"type\": \"Kind\"} or null"
                                                      : "expected an object path or null");
    }
    ctx.Defer([&type, value, path, kind](const LoadContext& c) {
        GameObject* o = c.ResolvePath(path);
        if (!o) c.Fail("no object at \"" + path + "\"");
        if (type.kind == FieldKind::ObjectRef) {
            type.setRef(value, o);
            return;
        }
        Component* comp = nullptr;
        if (!kind) {
            comp = type.findOn(*o);
        } else {
            for (const auto& candidate : o->components())
                if (candidate->type().IsA(*kind)) {
                    comp = candidate.get();
                    break;
                }
        }
        if (!comp) c.Fail("object \"" + path + "\" has no " + (kind ? kind : &type.componentType())->name);
        type.setRef(value, comp);
    });
}

Json WriteRef(const FieldType& type, const void* value) {
    Object* target = type.getRef(value);
    if (!target) return nullptr;
    if (type.kind == FieldKind::ObjectRef) return static_cast<GameObject*>(target)->path();
    auto* comp = static_cast<Component*>(target);
    // The plain path when it finds this very component; else the form that names its kind.
    if (type.findOn(comp->gameObject()) == comp) return comp->gameObject().path();
    return Json{{"object", comp->gameObject().path()}, {"type", comp->type().name}};
}

/// A method binding is {"target": path, "method": "Component.Method"}.
void ReadBinding(MethodBinding& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string())
        ctx.Fail("expected {\"target\": path, \"method\": \"Component.Method\"}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "method") ctx.Fail("unknown key \"" + it.key() + "\" in a binding");
    std::string full = j["method"].get<std::string>();
    size_t dot = full.find('.');
    if (dot == std::string::npos) ctx.Fail("method \"" + full + "\" must be written Component.Method");
    v.component = full.substr(0, dot);
    v.method = full.substr(dot + 1);
    ReadAs(v.target, j["target"], ctx);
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

/// Enumerations are written by member name.
void ReadEnum(const FieldType& type, void* value, const Json& j, LoadContext& ctx) {
    const EnumNames& names = type.enumNames();
    if (!j.is_string()) ctx.Fail("expected the name of a " + names.typeName() + ": " + names.Allowed());
    int x = names.Find(j.get<std::string>());
    if (x < 0) ctx.Fail("\"" + j.get<std::string>() + "\" is no " + names.typeName() + "; expected " + names.Allowed());
    type.setInt(value, x);
}

void ReadList(const FieldType& type, void* value, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list");
    type.resize(value, j.size());
    std::string field = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.field = field + "[" + std::to_string(i) + "]";
        bool reference = type.element->kind == FieldKind::ObjectRef || type.element->kind == FieldKind::ComponentRef;
        if (reference && j[i].is_null()) ctx.Fail("a list entry refers to nothing (null)");
        ReadValue(*type.element, type.at(value, i), j[i], ctx);
    }
    ctx.field = field;
}

template <class F> F& As(void* value) { return *static_cast<F*>(value); }
template <class F> const F& As(const void* value) { return *static_cast<const F*>(value); }

}  // namespace

void ReadValue(const FieldType& type, void* value, const Json& j, LoadContext& ctx) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) ctx.Fail("expected true or false");
            As<bool>(value) = j.get<bool>();
            return;
        case FieldKind::Int: {
            if (!j.is_number_integer()) ctx.Fail("expected an integer");
            if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX) ctx.Fail("integer out of range");
            long long x = j.get<long long>();
            if (x < INT32_MIN || x > INT32_MAX) ctx.Fail("integer out of range");
            As<int>(value) = static_cast<int>(x);
            return;
        }
        case FieldKind::Float:
            As<float>(value) = ReadFloat(j, ctx, "expected a number");
            return;
        case FieldKind::String:
            if (!j.is_string()) ctx.Fail("expected a string");
            As<std::string>(value) = j.get<std::string>();
            return;
        case FieldKind::Vector2: {
            float a[2];
            ReadNumberArray(j, ctx, a, 2, 2, "[x, y]");
            As<Vector2>(value) = {a[0], a[1]};
            return;
        }
        case FieldKind::Vector3: {
            float a[3] = {0, 0, 0};
            ReadNumberArray(j, ctx, a, 2, 3, "[x, y] or [x, y, z]");
            As<Vector3>(value) = {a[0], a[1], a[2]};
            return;
        }
        case FieldKind::Rect: {
            // Rectangles are [x, y, width, height].
            float a[4];
            ReadNumberArray(j, ctx, a, 4, 4, "[x, y, width, height]");
            As<Rect>(value) = {a[0], a[1], a[2], a[3]};
            return;
        }
        case FieldKind::Color: As<Color>(value) = ReadColor(j, ctx); return;
        case FieldKind::Enum: ReadEnum(type, value, j, ctx); return;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: ReadRef(type, value, j, ctx); return;
        case FieldKind::Binding: ReadBinding(As<MethodBinding>(value), j, ctx); return;
        case FieldKind::List: ReadList(type, value, j, ctx); return;
        // Written as the list of its data connections.
        case FieldKind::Signal:
            ReadList(FieldTypeOf<std::vector<MethodBinding>>(), &type.bindings(value), j, ctx);
            return;
    }
}

Json WriteValue(const FieldType& type, const void* value) {
    switch (type.kind) {
        case FieldKind::Bool: return As<bool>(value);
        case FieldKind::Int: return As<int>(value);
        case FieldKind::Float: return As<float>(value);
        case FieldKind::String: return As<std::string>(value);
        case FieldKind::Vector2: {
            const Vector2& v = As<Vector2>(value);
            return Json::array({v.x, v.y});
        }
        case FieldKind::Vector3: {
            const Vector3& v = As<Vector3>(value);
            return Json::array({v.x, v.y, v.z});
        }
        case FieldKind::Rect: {
            const Rect& v = As<Rect>(value);
            return Json::array({v.x, v.y, v.width, v.height});
        }
        case FieldKind::Color: {
            const Color& v = As<Color>(value);
            return Json::array({v.r, v.g, v.b, v.a});
        }
        case FieldKind::Enum: return type.enumNames().Name(type.getInt(value));
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: return WriteRef(type, value);
        case FieldKind::Binding: {
            const MethodBinding& v = As<MethodBinding>(value);
            return Json{{"target", v.target ? Json(v.target->path()) : Json(nullptr)},
                        {"method", v.component + "." + v.method}};
        }
        case FieldKind::List: {
            Json a = Json::array();
            // The list is only read: at() hands out a mutable pointer for the reader's sake.
            void* list = const_cast<void*>(value);
            for (size_t i = 0; i < type.size(value); ++i) a.push_back(WriteValue(*type.element, type.at(list, i)));
            return a;
        }
        case FieldKind::Signal:
            // Only read: bindings() hands out a mutable reference for the reader's sake.
            return WriteValue(FieldTypeOf<std::vector<MethodBinding>>(), &type.bindings(const_cast<void*>(value)));
    }
    return nullptr;
}

void FieldInfo::read(Component& c, const Json& j, LoadContext& ctx) const {
    void* value = at(c);
    ReadValue(*type, value, j, ctx);
    if (check) {
        std::string problem = check(value);
        if (!problem.empty()) ctx.Fail(problem);
    }
}

Json FieldInfo::write(const Component& c) const { return WriteValue(*type, at(c)); }

void FieldInfo::copy(const Component& src, Component& dst, const CopyContext& ctx) const {
    type->copy(at(dst), at(src), ctx);
}

}  // namespace bs
