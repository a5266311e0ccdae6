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

#include "platform/data/json_fwd.h"

#include "platform/base/math.h"
#include "platform/base/singleton.h"
#include "platform/data/data_error.h"
#include "platform/data/enum_names.h"
#include "platform/scene/component.h"
#include "platform/scene/field_type.h"
#include "platform/scene/game_object.h"

namespace bs {

class SceneFiles;

/// Where a value is being read from, for error messages and for resolving object paths.
class LoadContext {
public:
    std::string file;                       // the file the value is in (an included one inside it)
    std::string objectPath;
    std::string field;
    GameObject* owner = nullptr;            // object holding the component being read
    std::vector<GameObject*> roots;         // roots of the scene or template being loaded
    const SceneFiles* files = nullptr;      // a scene's included files; null when it may include none

    /// Throws a DataError naming file, object and field.
    [[noreturn]] void Fail(const std::string& what) const { throw DataError::At(file, objectPath, field, what); }
    /// Resolves "Root/Child/..." from the roots, "." (the owner) or "./Child" from the owner.
    GameObject* ResolvePath(std::string_view path) const;
    /// Runs `fn` once every object of the scene or template exists, with this context's position
    /// (file, object, field, owner) restored.
    void Defer(std::function<void(const LoadContext&)> fn);
    /// Runs the deferred steps (the loader calls it).
    void RunDeferred();

private:
    struct Deferred {
        std::string file, objectPath, field;
        GameObject* owner;
        std::function<void(const LoadContext&)> fn;
    };
    std::vector<Deferred> deferred_;
};

/// A field of a component type: serialised (read from data, copied with its object, dumped)
/// or shown (runtime state: dumped, never read from data nor copied).
struct FieldInfo {
    std::string name;
    bool shown = false;
    const FieldType* type = nullptr;
    /// The member inside a component of the declaring type.
    std::function<void*(Component& c)> access;
    /// Checks a value just read; returns an error text, empty when fine. May be empty.
    std::function<std::string(const void* value)> check;

    /// Reads the field of `c` from data; throws DataError through `ctx`.
    void read(Component& c, const Json& j, LoadContext& ctx) const;
    /// The field's value in its data form.
    Json write(const Component& c) const;
    /// Copies the field from `src` to `dst` (same type).
    void copy(const Component& src, Component& dst, const CopyContext& ctx) const;
    void* at(Component& c) const { return access(c); }
    const void* at(const Component& c) const { return access(const_cast<Component&>(c)); }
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
    /// Whether the class (or a base below Component) overrides FixedUpdate, Update, LateUpdate;
    /// the frame calls only those.
    bool fixedUpdates = false, updates = false, lateUpdates = false;
    /// For Singleton classes: publishes `c` as the instance (`live`) or clears the slot if it
    /// still holds `c`. Null for every other type.
    void (*publish)(Component& c, bool live) = nullptr;
    /// Singleton types a scene holding this type must hold as well (checked at load).
    std::vector<const ComponentType& (*)()> requirements;
    /// A check of a whole component read from data, run once every object of its file exists
    /// (its references resolved): the field it concerns and an error text, empty when fine.
    struct LoadCheck {
        std::string field;
        std::function<std::string(const Component& c)> check;
    };
    /// This type's own checks; those of its base types apply too.
    std::vector<LoadCheck> loadChecks;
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
        type_.fields.push_back(MakeField(name, member, false));
        return *this;
    }
    /// Runtime state that dumps and tests show; data never sets it and copies start from the
    /// constructor's value.
    template <class F>
    TypeBuilder& Shown(const char* name, F T::*member) {
        type_.fields.push_back(MakeField(name, member, true));
        return *this;
    }
    /// A field with a check on the value read (returns an error text, empty when fine).
    template <class F, class Check>
    TypeBuilder& Field(const char* name, F T::*member, Check check) {
        FieldInfo info = MakeField(name, member, false);
        info.check = [check](const void* v) -> std::string { return check(*static_cast<const F*>(v)); };
        type_.fields.push_back(std::move(info));
        return *this;
    }
    /// A singleton this type cannot work without: a scene holding this type but no R is broken.
    /// The component reaches it as `Need<R>()`.
    template <class R>
    TypeBuilder& Requires() {
        static_assert(OwnsSingletonSlot<R>, "only Singleton types can be required");
        type_.requirements.push_back(&R::StaticType);
        return *this;
    }
    /// A check of the whole component once its file is loaded (references resolved), for rules
    /// that span fields or the object it sits on; the error text, empty when fine, is reported
    /// against `field`. Applies to derived types too.
    TypeBuilder& Check(const char* field, std::function<std::string(const T& c)> check) {
        type_.loadChecks.push_back(
            {field, [check = std::move(check)](const Component& c) { return check(static_cast<const T&>(c)); }});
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
    template <class F>
    static FieldInfo MakeField(const char* name, F T::*member, bool shown) {
        FieldInfo info;
        info.name = name;
        info.shown = shown;
        info.type = &FieldTypeOf<F>();
        info.access = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        return info;
    }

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

/// For a singleton whose first instance stays: destroys the object of a later one `c` at the
/// end of the frame (it never holds the slot).
void DestroyLaterInstance(Component& c);
/// Throws for Component::Need: std::logic_error when `user`'s type does not declare
/// Requires<wanted>, otherwise DataError (no `wanted` is loaded). Both name the two types.
[[noreturn]] void NeedFailed(const Component& user, const ComponentType& wanted, bool declared);

template <class T>
T& Component::Need() const {
    bool declared = false;
    for (const auto& required : type().requirements)
        if (required == &T::StaticType) {
            declared = true;
            break;
        }
    T* found = T::instance();
    if (!declared || !found) NeedFailed(*this, T::StaticType(), declared);
    return *found;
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
    if constexpr (OwnsSingletonSlot<T>) {
        t->publish = [](Component& c, bool live) {
            using Slot = Singleton<T, T::singletonRule>;
            T* self = static_cast<T*>(&c);
            if (!live) {
                if (Slot::current_ == self) Slot::current_ = nullptr;
            } else if (T::singletonRule == SingletonRule::latestWins || !Slot::current_) {
                Slot::current_ = self;
            } else if (Slot::current_ != self) {
                DestroyLaterInstance(c);
            }
        };
    }
    if constexpr (!std::is_abstract_v<T>) t->create = [] { return std::unique_ptr<Component>(new T()); };
    using Hook = void (Component::*)();
    t->fixedUpdates = !std::is_same_v<decltype(&T::FixedUpdate), Hook>;
    t->updates = !std::is_same_v<decltype(&T::Update), Hook>;
    t->lateUpdates = !std::is_same_v<decltype(&T::LateUpdate), Hook>;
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
