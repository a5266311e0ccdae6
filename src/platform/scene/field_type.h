#pragma once
// What the loader, the copier and the dumps need to know about the C++ type of a field,
// without any JSON: a kind and a few operations on the value through untyped pointers. The
// JSON side of each kind lives in platform/field_codec.cpp, so game code never compiles it.
#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/data/enum_names.h"
#include "platform/scene/game_object.h"

namespace bs {

class Component;
class ComponentType;

/// Maps objects of a copied tree to their copies, so internal references follow the copy.
class CopyContext {
public:
    std::unordered_map<const Object*, Object*> map;
    template <class T> T* Remap(T* p) const {
        if (!p) return nullptr;
        auto it = map.find(static_cast<const Object*>(p));
        return it == map.end() ? p : static_cast<T*>(it->second);
    }
};

/// A call bound in data: a method declared bindable on a component of the target object.
struct MethodBinding {
    Ref<GameObject> target;
    std::string component;  // type name
    std::string method;
    /// Calls the method; does nothing when the target has gone.
    void Invoke() const;
};

/// The part of every signal (platform/scene/signal.h) that scene data sets: bindable methods
/// connected in data (`"burst": [{"target": "Managers", "method": "ScoreHandler.Refresh"}]`),
/// called without the signal's arguments, before the listeners connected in code. A signal
/// registered as a field (`t.Field("burst", &Brick::burst)`) is read, copied (its bindings,
/// never its code listeners) and dumped as that list.
class SignalBase {
public:
    /// Connections made in scene data, called in their order.
    std::vector<MethodBinding> bindings;

protected:
    SignalBase() = default;
    ~SignalBase() = default;
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;
};

/// The kinds of value a field can hold; each has one JSON form.
enum class FieldKind { Bool, Int, Float, String, Vector2, Vector3, Rect, Color, Enum, ObjectRef, ComponentRef, Binding, List, Signal };

/// One C++ field type, erased. Values are reached through `void*` pointing at the member.
struct FieldType {
    FieldKind kind = FieldKind::Bool;
    /// Assigns a copy of `src` to `dst`, references inside the copied tree remapped.
    void (*copy)(void* dst, const void* src, const CopyContext& ctx) = nullptr;
    // Enum
    const EnumNames& (*enumNames)() = nullptr;
    int (*getInt)(const void* value) = nullptr;
    void (*setInt)(void* value, int x) = nullptr;
    // ObjectRef and ComponentRef
    Object* (*getRef)(const void* value) = nullptr;
    void (*setRef)(void* value, Object* target) = nullptr;
    // ComponentRef: the referenced type and its look-up on an object
    const ComponentType& (*componentType)() = nullptr;
    Component* (*findOn)(GameObject& object) = nullptr;
    // List
    const FieldType* element = nullptr;
    size_t (*size)(const void* list) = nullptr;
    /// Sized once: deferred reference reads keep pointing at the elements.
    void (*resize)(void* list, size_t n) = nullptr;
    void* (*at)(void* list, size_t i) = nullptr;
    // Signal: the bindings of the signal at `value`
    std::vector<MethodBinding>& (*bindings)(void* value) = nullptr;
};

template <class F> const FieldType& FieldTypeOf();

namespace detail {

template <class F> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class F> struct IsList : std::false_type {};
template <class E> struct IsList<std::vector<E>> : std::true_type {
    using Element = E;
};
template <class> inline constexpr bool kUnsupported = false;

template <class F> F CopyValue(const F& v, const CopyContext& ctx) {
    if constexpr (IsRef<F>::value) {
        return ctx.Remap(v.get());
    } else if constexpr (std::is_same_v<F, MethodBinding>) {
        MethodBinding b = v;
        b.target = ctx.Remap(v.target.get());
        return b;
    } else if constexpr (IsList<F>::value) {
        F out;
        out.reserve(v.size());
        for (const auto& e : v) out.push_back(CopyValue(e, ctx));
        return out;
    } else {
        return v;
    }
}

template <class F> FieldType MakeSignalFieldType() {
    FieldType t;
    t.kind = FieldKind::Signal;
    t.bindings = [](void* v) -> std::vector<MethodBinding>& { return static_cast<F*>(v)->bindings; };
    // A copy takes the data's connections, remapped into the copied tree; the listeners
    // connected in code stay the original's.
    t.copy = [](void* d, const void* s, const CopyContext& ctx) {
        static_cast<F*>(d)->bindings = CopyValue(static_cast<const F*>(s)->bindings, ctx);
    };
    return t;
}

template <class F> FieldType MakeValueFieldType() {
    FieldType t;
    t.copy = [](void* d, const void* s, const CopyContext& ctx) {
        *static_cast<F*>(d) = CopyValue(*static_cast<const F*>(s), ctx);
    };
    if constexpr (std::is_same_v<F, bool>) t.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<F, int>) t.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<F, float>) t.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<F, std::string>) t.kind = FieldKind::String;
    else if constexpr (std::is_same_v<F, Vector2>) t.kind = FieldKind::Vector2;
    else if constexpr (std::is_same_v<F, Vector3>) t.kind = FieldKind::Vector3;
    else if constexpr (std::is_same_v<F, Rect>) t.kind = FieldKind::Rect;
    else if constexpr (std::is_same_v<F, Color>) t.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<F, MethodBinding>) t.kind = FieldKind::Binding;
    else if constexpr (std::is_enum_v<F>) {
        t.kind = FieldKind::Enum;
        t.enumNames = []() -> const EnumNames& { return EnumNamesOf(F{}); };
        t.getInt = [](const void* v) { return static_cast<int>(*static_cast<const F*>(v)); };
        t.setInt = [](void* v, int x) { *static_cast<F*>(v) = static_cast<F>(x); };
    } else if constexpr (std::is_same_v<F, Ref<GameObject>>) {
        t.kind = FieldKind::ObjectRef;
        t.getRef = [](const void* v) -> Object* { return static_cast<const F*>(v)->get(); };
        t.setRef = [](void* v, Object* o) { *static_cast<F*>(v) = static_cast<GameObject*>(o); };
    } else if constexpr (IsRef<F>::value) {
        using T = typename IsRef<F>::Target;
        static_assert(std::is_base_of_v<Component, T>, "Ref fields point at a GameObject or a component");
        t.kind = FieldKind::ComponentRef;
        t.getRef = [](const void* v) -> Object* { return static_cast<const F*>(v)->get(); };
        t.setRef = [](void* v, Object* o) { *static_cast<F*>(v) = static_cast<T*>(static_cast<Component*>(o)); };
        t.componentType = &T::StaticType;
        t.findOn = [](GameObject& o) -> Component* { return o.GetComponent<T>(); };
    } else if constexpr (IsList<F>::value) {
        using E = typename IsList<F>::Element;
        t.kind = FieldKind::List;
        t.element = &FieldTypeOf<E>();
        t.size = [](const void* v) { return static_cast<const F*>(v)->size(); };
        t.resize = [](void* v, size_t n) {
            auto& list = *static_cast<F*>(v);
            list.clear();
            list.resize(n);
        };
        t.at = [](void* v, size_t i) -> void* { return &(*static_cast<F*>(v))[i]; };
    } else {
        static_assert(kUnsupported<F>, "no field kind for this type");
    }
    return t;
}

template <class F> FieldType MakeFieldType() {
    if constexpr (std::is_base_of_v<SignalBase, F>) return MakeSignalFieldType<F>();
    else return MakeValueFieldType<F>();
}

}  // namespace detail

/// The erased description of field type F (one per type, made on first use).
template <class F> const FieldType& FieldTypeOf() {
    static const FieldType t = detail::MakeFieldType<F>();
    return t;
}

}  // namespace bs
