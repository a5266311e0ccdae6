#pragma once
// The one declaration of a component type: its serialised fields, its bindable methods and its
// execution order. Loading, copying, validation and dumps all read it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/json.h"

#include "platform/component.h"
#include "platform/data_error.h"
#include "platform/enum_names.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/singleton.h"

namespace bs {


/// Where a value is being read from, for error messages and for resolving object paths.
class LoadContext {
public:
    std::string file;
    std::string objectPath;
    std::string field;
    GameObject* owner = nullptr;            // object holding the component being read
    std::vector<GameObject*> roots;         // roots of the file being loaded

    /// Throws a DataError naming file, object and field.
    [[noreturn]] void Fail(const std::string& what) const { throw DataError::At(file, objectPath, field, what); }
    /// Resolves "Root/Child/..." from the file's roots, "." (the owner) or "./Child" from the owner.
    GameObject* ResolvePath(std::string_view path) const;
    /// Runs `fn` once every object of the file exists, with this context's position restored.
    void Defer(std::function<void(const LoadContext&)> fn);
    /// Runs the deferred steps (the loader calls it).
    void RunDeferred();

private:
    struct Deferred {
        std::string objectPath, field;
        GameObject* owner;
        std::function<void(const LoadContext&)> fn;
    };
    std::vector<Deferred> deferred_;
};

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

/// How one field type is read from data, written to a dump and copied.
template <class F, class Enable = void> struct FieldCodec;

/// A call bound in data: a method declared bindable on a component of the target object.
struct MethodBinding {
    Ref<GameObject> target;
    std::string component;  // type name
    std::string method;
    /// Calls the method; does nothing when the target has gone.
    void Invoke() const;
};

/// A field of a component type: serialised (read from data, copied with its object, dumped)
/// or shown (runtime state: dumped, never read from data nor copied).
struct FieldInfo {
    std::string name;
    bool shown = false;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<void(const Component&, Component&, const CopyContext&)> copy;
    std::function<Json(const Component&)> write;
};

/// A registered component type.
class ComponentType {
public:
    std::string name;
    const ComponentType* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::map<std::string, std::function<void(Component&)>, std::less<>> methods;
    /// Lower runs first in every per-frame step; creation order breaks ties.
    int order = 0;
    /// For Singleton classes: publishes `c` as the instance (`live`) or clears the slot if it
    /// still holds `c`. Null for every other type.
    void (*publish)(Component& c, bool live) = nullptr;
    /// Singleton types a scene holding this type must hold as well (checked at load).
    std::vector<const ComponentType& (*)()> requirements;
    /// The source file that registered the type, for the duplicate-name message.
    std::string file;

    /// The field of that name, serialised or shown.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const std::function<void(Component&)>* FindMethod(std::string_view methodName) const;
    /// True for this type and every type derived from it.
    bool IsA(const ComponentType& other) const;
};

/// Every component type of the program, by name.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();
    const ComponentType* Find(std::string_view name) const;
    /// Registers T under `name`; throws std::logic_error naming both files when the name is taken.
    template <class T> const ComponentType& Register(const char* name, const char* file = "");
    /// Register for a static initialiser: a taken name stops the program with exit status 2.
    template <class T> const ComponentType& RegisterAtStart(const char* name, const char* file);
    /// Throws DataError naming `file` and what is missing when a component of `roots` requires
    /// a singleton type that neither `roots` nor `alsoPresent` holds.
    static void CheckRequirements(const std::vector<GameObject*>& roots, const std::vector<GameObject*>& alsoPresent,
                                  const std::string& file);
    std::vector<const ComponentType*> All() const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
};

/// Declares fields and methods of T in its `static void Describe(TypeBuilder<T>&)`.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : type_(t) {}

    /// A serialised field: its default is whatever the constructor set; data may override it.
    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        FieldInfo info;
        info.name = name;
        info.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(static_cast<T&>(c).*member, j, ctx);
        };
        info.copy = [member](const Component& src, Component& dst, const CopyContext& ctx) {
            static_cast<T&>(dst).*member = FieldCodec<F>::Copy(static_cast<const T&>(src).*member, ctx);
        };
        info.write = [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); };
        type_.fields.push_back(std::move(info));
        return *this;
    }
    /// Runtime state that dumps and tests show; data never sets it and copies start from the
    /// constructor's value.
    template <class F>
    TypeBuilder& Shown(const char* name, F T::*member) {
        FieldInfo info;
        info.name = name;
        info.shown = true;
        info.write = [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); };
        type_.fields.push_back(std::move(info));
        return *this;
    }
    /// A field with a check on the value read (returns an error text, empty when fine).
    template <class F, class Check>
    TypeBuilder& Field(const char* name, F T::*member, Check check) {
        Field(name, member);
        auto plainRead = type_.fields.back().read;
        type_.fields.back().read = [plainRead, member, check](Component& c, const Json& j, LoadContext& ctx) {
            plainRead(c, j, ctx);
            std::string problem = check(static_cast<T&>(c).*member);
            if (!problem.empty()) ctx.Fail(problem);
        };
        return *this;
    }
    /// A singleton this type cannot work without: a scene holding this type but no R is broken.
    template <class R>
    TypeBuilder& Requires() {
        static_assert(std::is_base_of_v<Singleton<R>, R>, "only Singleton types can be required");
        type_.requirements.push_back(&R::StaticType);
        return *this;
    }
    /// A method that scene data may bind (buttons and other bindings).
    TypeBuilder& Method(const char* name, void (T::*method)()) {
        type_.methods[name] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    /// Execution order of the per-frame steps: a row of the game's execution order table.
    template <class E>
        requires std::is_enum_v<E>
    TypeBuilder& Order(E row) {
        type_.order = static_cast<int>(row);
        return *this;
    }

private:
    ComponentType& type_;
};

/// Runs T's own Describe, unless T only inherits its base's.
template <class T, class Base>
void DescribeOwn(ComponentType& t) {
    if constexpr (!std::is_same_v<decltype(&T::Describe), decltype(&Base::Describe)>) {
        TypeBuilder<T> b(t);
        T::Describe(b);
    }
}

/// Throws when `name` is taken (the message names both registering files).
void CheckNameFree(const ComponentRegistry& registry, const char* name, const char* file);
/// Prints the message of a failed start-up registration and exits with status 2.
[[noreturn]] void StopAtStart(const std::exception& e);

template <class T>
const ComponentType& ComponentRegistry::Register(const char* name, const char* file) {
    CheckNameFree(*this, name, file);
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->file = file;
    if constexpr (!std::is_same_v<T, Component>) {
        t->base = &T::Super::StaticType();
        t->order = t->base->order;
        t->publish = t->base->publish;
    }
    if constexpr (std::is_base_of_v<Singleton<T>, T>) {
        t->publish = [](Component& c, bool live) {
            T* self = static_cast<T*>(&c);
            if (live) Singleton<T>::current_ = self;
            else if (Singleton<T>::current_ == self) Singleton<T>::current_ = nullptr;
        };
    }
    if constexpr (!std::is_abstract_v<T>) t->create = [] { return std::unique_ptr<Component>(new T()); };
    T::DescribeAll(*t);
    ComponentType& ref = *t;
    types_[name] = std::move(t);
    return ref;
}

template <class T>
const ComponentType& ComponentRegistry::RegisterAtStart(const char* name, const char* file) {
    try {
        return Register<T>(name, file);
    } catch (const std::exception& e) {
        StopAtStart(e);
    }
}

// ---- field codecs -------------------------------------------------------------------------

template <> struct FieldCodec<bool> {
    static void Read(bool& v, const Json& j, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        v = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
    static bool Copy(bool v, const CopyContext&) { return v; }
};

template <> struct FieldCodec<int> {
    static void Read(int& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected an integer");
        long long x = j.get<long long>();
        if (x < INT32_MIN || x > INT32_MAX) ctx.Fail("integer out of range");
        v = static_cast<int>(x);
    }
    static Json Write(int v) { return v; }
    static int Copy(int v, const CopyContext&) { return v; }
};

template <> struct FieldCodec<float> {
    static void Read(float& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected a number");
        v = j.get<float>();
    }
    static Json Write(float v) { return v; }
    static float Copy(float v, const CopyContext&) { return v; }
};

template <> struct FieldCodec<std::string> {
    static void Read(std::string& v, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string");
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
    static std::string Copy(const std::string& v, const CopyContext&) { return v; }
};

/// Reads an array of `n` numbers (n = 2..4) into `out`; `minimum` entries are required.
void ReadNumberArray(const Json& j, LoadContext& ctx, float* out, size_t minimum, size_t n, const char* what);

template <> struct FieldCodec<Vector2> {
    static void Read(Vector2& v, const Json& j, LoadContext& ctx) {
        float a[2];
        ReadNumberArray(j, ctx, a, 2, 2, "[x, y]");
        v = {a[0], a[1]};
    }
    static Json Write(Vector2 v) { return Json::array({v.x, v.y}); }
    static Vector2 Copy(Vector2 v, const CopyContext&) { return v; }
};

template <> struct FieldCodec<Vector3> {
    static void Read(Vector3& v, const Json& j, LoadContext& ctx) {
        float a[3] = {0, 0, 0};
        ReadNumberArray(j, ctx, a, 2, 3, "[x, y] or [x, y, z]");
        v = {a[0], a[1], a[2]};
    }
    static Json Write(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
    static Vector3 Copy(Vector3 v, const CopyContext&) { return v; }
};

/// Rectangles are [x, y, width, height].
template <> struct FieldCodec<Rect> {
    static void Read(Rect& v, const Json& j, LoadContext& ctx) {
        float a[4];
        ReadNumberArray(j, ctx, a, 4, 4, "[x, y, width, height]");
        v = {a[0], a[1], a[2], a[3]};
    }
    static Json Write(Rect v) { return Json::array({v.x, v.y, v.width, v.height}); }
    static Rect Copy(Rect v, const CopyContext&) { return v; }
};

/// Colours are [r, g, b] or [r, g, b, a] with channels 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct FieldCodec<Color> {
    static void Read(Color& v, const Json& j, LoadContext& ctx);
    static Json Write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static Color Copy(Color v, const CopyContext&) { return v; }
};

/// Enumerations (declared with BS_ENUM) are written by member name.
void ReadEnum(int& v, const EnumNames& names, const Json& j, LoadContext& ctx);

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& v, const Json& j, LoadContext& ctx) {
        int x = 0;
        ReadEnum(x, EnumNamesOf(E{}), j, ctx);
        v = static_cast<E>(x);
    }
    static Json Write(E v) { return EnumName(v); }
    static E Copy(E v, const CopyContext&) { return v; }
};

/// Object references are paths: "Root/Child", "." for the owner, "./Child" below it, or null.
template <> struct FieldCodec<Ref<GameObject>> {
    static void Read(Ref<GameObject>& v, const Json& j, LoadContext& ctx);
    static Json Write(const Ref<GameObject>& v);
    static Ref<GameObject> Copy(const Ref<GameObject>& v, const CopyContext& ctx) { return ctx.Remap(v.get()); }
};

/// Component references name the object by path; the component is looked up on it by type.
template <class T> struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(Ref<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an object path or null");
        ctx.Defer([&v, path = j.get<std::string>()](const LoadContext& c) {
            GameObject* o = c.ResolvePath(path);
            if (!o) c.Fail("no object at \"" + path + "\"");
            T* comp = o->GetComponent<T>();
            if (!comp) c.Fail("object \"" + path + "\" has no " + T::StaticType().name);
            v = comp;
        });
    }
    static Json Write(const Ref<T>& v) {
        return v ? Json(v->gameObject().path()) : Json(nullptr);
    }
    static Ref<T> Copy(const Ref<T>& v, const CopyContext& ctx) { return ctx.Remap(v.get()); }
};

/// A method binding is {"target": path, "method": "Component.Method"}.
template <> struct FieldCodec<MethodBinding> {
    static void Read(MethodBinding& v, const Json& j, LoadContext& ctx);
    static Json Write(const MethodBinding& v);
    static MethodBinding Copy(const MethodBinding& v, const CopyContext& ctx) {
        MethodBinding b = v;
        b.target = ctx.Remap(v.target.get());
        return b;
    }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static void Read(std::vector<E>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        v.clear();
        v.resize(j.size());  // sized once: deferred reference reads keep pointing at the elements
        std::string field = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldCodec<E>::Read(v[i], j[i], ctx);
        }
        ctx.field = field;
    }
    static Json Write(const std::vector<E>& v) {
        Json a = Json::array();
        for (const E& e : v) a.push_back(FieldCodec<E>::Write(e));
        return a;
    }
    static std::vector<E> Copy(const std::vector<E>& v, const CopyContext& ctx) {
        std::vector<E> out;
        out.reserve(v.size());
        for (const E& e : v) out.push_back(FieldCodec<E>::Copy(e, ctx));
        return out;
    }
};

}  // namespace bs

/// Inside a component class: declares its registered type. `Base` is the class it derives from.
#define BS_COMPONENT(Type, Base)                                                              \
public:                                                                                       \
    using Super = Base;                                                                       \
    static const ::bs::ComponentType& StaticType();                                          \
    const ::bs::ComponentType& type() const override { return StaticType(); }               \
    static void DescribeAll(::bs::ComponentType& t) {                                        \
        Base::DescribeAll(t);                                                                 \
        ::bs::DescribeOwn<Type, Base>(t);                                                     \
    }

/// In the component's .cpp file: registers the type under its class name.
#define BS_REGISTER_COMPONENT(Type)                                                           \
    const ::bs::ComponentType& Type::StaticType() {                                           \
        static const ::bs::ComponentType& t =                                                 \
            ::bs::ComponentRegistry::Instance().RegisterAtStart<Type>(#Type, __FILE__);           \
        return t;                                                                             \
    }                                                                                         \
    namespace {                                                                               \
    [[maybe_unused]] const ::bs::ComponentType& bsRegistered##Type = Type::StaticType();      \
    }
