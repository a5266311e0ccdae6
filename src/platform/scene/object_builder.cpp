#include "platform/scene/object_builder.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/data/json_file.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_files.h"

namespace bs {
namespace {


const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children"};

bool IsObjectKey(const std::string& k) {
    for (const char* allowed : kObjectKeys)
        if (k == allowed) return true;
    return false;
}

template <class F> void ReadKey(const Json& j, const char* key, F& out, LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return;
    ctx.field = key;
    ReadAs(out, *it, ctx);
    ctx.field.clear();
}

void ReadComponent(GameObject& obj, const Json& j, LoadContext& ctx, std::vector<std::unique_ptr<Component>>& out) {
    ctx.field = "components";
    if (!j.is_object()) ctx.Fail("each component must be an object with a \"type\"");
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) ctx.Fail("a component without a \"type\"");
    std::string typeName = typeIt->get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    ctx.field = "type";
    if (!type) ctx.Fail("unknown component type \"" + typeName + "\"");
    if (!type->create) ctx.Fail("component type \"" + typeName + "\" is abstract");
    std::unique_ptr<Component> c = type->create();
    ObjectBuilder::Own(obj, *c);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        ctx.field = key;
        if (key == "enabled") {
            bool enabled = true;
            ReadAs(enabled, it.value(), ctx);
            ObjectBuilder::SetEnabledFlag(*c, enabled);
            continue;
        }
        const FieldInfo* f = type->FindField(key);
        if (!f) ctx.Fail("unknown field of " + typeName);
        if (f->shown) ctx.Fail("runtime state of " + typeName + ", shown in dumps but never read from data");
        f->read(*c, it.value(), ctx);
    }
    // After the fields' own deferred steps, which resolve the references the checks read.
    for (const ComponentType* t = type; t; t = t->base)
        for (const ComponentType::LoadCheck& check : t->loadChecks) {
            ctx.field = check.field;
            ctx.Defer([component = c.get(), &check](const LoadContext& at) {
                if (std::string error = check.check(*component); !error.empty()) at.Fail(error);
            });
        }
    ctx.field.clear();
    out.push_back(std::move(c));
}

}  // namespace

void ObjectBuilder::BuildList(const Json& list, GameObject* parent, LoadContext& ctx,
                              const std::function<void(std::unique_ptr<GameObject>)>& add) {
    int depth = 1;
    for (const GameObject* p = parent; p; p = p->parent_) ++depth;
    if (!list.empty() && depth > kMaxObjectDepth)
        ctx.Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels of children");
    for (const Json& entry : list) {
        if (!SceneFiles::IsInclude(entry)) {
            add(BuildObject(entry, parent, ctx));
            continue;
        }
        const SceneFiles::File* included = ctx.files ? ctx.files->Included(entry) : nullptr;
        if (!included) {
            ctx.field = "include";
            ctx.Fail("an include entry, which only the object lists of a scene read from its file may hold");
        }
        // Its objects take the entry's place; what is wrong in them names the included file.
        std::string includer = std::exchange(ctx.file, included->name);
        BuildList(included->doc, parent, ctx, add);
        ctx.file = std::move(includer);
    }
}

std::unique_ptr<GameObject> ObjectBuilder::BuildObject(const Json& j, GameObject* parent, LoadContext& ctx) {
    std::string parentPath = ctx.objectPath;
    if (!j.is_object()) ctx.Fail("expected an object description");
    auto obj = std::make_unique<GameObject>();
    if (auto it = j.find("name"); it != j.end()) {
        ctx.field = "name";
        ReadAs(obj->name, *it, ctx);
    }
    ctx.objectPath = parentPath.empty() ? obj->name : parentPath + "/" + obj->name;
    ctx.owner = obj.get();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!IsObjectKey(it.key())) {
            ctx.field = it.key();
            ctx.Fail("unknown object key");
        }
    obj->parent_ = parent;
    ReadKey(j, "tag", obj->tag, ctx);
    if (auto it = j.find("layer"); it != j.end()) {
        ctx.field = "layer";
        std::string layerName;
        ReadAs(layerName, *it, ctx);
        int index = Engine::current() ? Engine::instance().build().LayerIndex(layerName) : -1;
        if (index < 0) ctx.Fail("unknown layer \"" + layerName + "\"");
        obj->layer = index;
    }
    ReadKey(j, "active", obj->activeSelf_, ctx);
    Vector3 pos{}, scale{1, 1, 1};
    float rot = 0;
    ReadKey(j, "position", pos, ctx);
    ReadKey(j, "rotation", rot, ctx);
    ReadKey(j, "scale", scale, ctx);
    if (auto it = j.find("scale"); it != j.end() && it->size() == 2) scale.z = 1;
    obj->transform.setLocalPosition(pos);
    obj->transform.setLocalRotation(rot);
    obj->transform.setLocalScale(scale);

    if (auto it = j.find("components"); it != j.end()) {
        ctx.field = "components";
        if (!it->is_array()) ctx.Fail("expected a list of components");
        for (const auto& cj : *it) {
            ctx.owner = obj.get();
            ReadComponent(*obj, cj, ctx, obj->components_);
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        ctx.field = "children";
        if (!it->is_array()) ctx.Fail("expected a list of child objects");
        GameObject& self = *obj;
        BuildList(*it, &self, ctx,
                  [&self](std::unique_ptr<GameObject> child) { self.children_.push_back(std::move(child)); });
        ctx.objectPath = parentPath.empty() ? obj->name : parentPath + "/" + obj->name;
    }
    ctx.objectPath = parentPath;
    ctx.field.clear();
    return obj;
}

void ObjectBuilder::Own(GameObject& obj, Component& c) {
    c.owner_ = &obj;
    if (Engine::current()) Engine::instance().ComponentAdded(c);
}

void ObjectBuilder::SetEnabledFlag(Component& c, bool enabled) { c.enabled_ = enabled; }

std::vector<std::unique_ptr<GameObject>> ObjectBuilder::BuildScene(const SceneFiles& files) {
    const Json& doc = files.scene().doc;
    LoadContext ctx;
    ctx.file = files.scene().name;
    ctx.files = &files;
    if (!doc.is_object()) ctx.Fail("a scene file must hold an object with an \"objects\" list");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") {
            ctx.field = it.key();
            ctx.Fail("unknown scene key");
        }
    auto objs = doc.find("objects");
    if (objs == doc.end() || !objs->is_array()) ctx.Fail("a scene file must hold an \"objects\" list");
    std::vector<std::unique_ptr<GameObject>> roots;
    BuildList(*objs, nullptr, ctx, [&](std::unique_ptr<GameObject> root) {
        ctx.roots.push_back(root.get());
        roots.push_back(std::move(root));
    });
    ctx.RunDeferred();
    return roots;
}

std::unique_ptr<GameObject> ObjectBuilder::BuildTemplate(const Json& doc, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    std::unique_ptr<GameObject> root = BuildObject(doc, nullptr, ctx);
    ctx.roots.push_back(root.get());
    ctx.RunDeferred();
    return root;
}

namespace {
struct CopyPair {
    const Component* src;
    Component* dst;
};

std::unique_ptr<GameObject> CopyObject(const GameObject& src, GameObject* parent, CopyContext& ctx,
                                       std::vector<CopyPair>& pairs) {
    auto dst = std::make_unique<GameObject>(src.name);
    dst->tag = src.tag;
    dst->layer = src.layer;
    ObjectBuilder::CopyCore(src, *dst, parent);
    ctx.map[&src] = dst.get();
    for (const auto& c : src.components()) {
        std::unique_ptr<Component> copy = c->type().create();
        ObjectBuilder::Own(*dst, *copy);
        ObjectBuilder::SetEnabledFlag(*copy, c->enabled());
        ctx.map[c.get()] = copy.get();
        pairs.push_back({c.get(), copy.get()});
        ObjectBuilder::AppendComponent(*dst, std::move(copy));
    }
    for (const auto& ch : src.children()) ObjectBuilder::AppendChild(*dst, CopyObject(*ch, dst.get(), ctx, pairs));
    return dst;
}
}  // namespace

void ObjectBuilder::CopyCore(const GameObject& src, GameObject& dst, GameObject* parent) {
    dst.activeSelf_ = src.activeSelf_;
    dst.parent_ = parent;
    dst.transform.setLocalPosition(src.transform.localPosition());
    dst.transform.setLocalRotation(src.transform.localRotation());
    dst.transform.setLocalScale(src.transform.localScale());
}

void ObjectBuilder::AppendComponent(GameObject& obj, std::unique_ptr<Component> c) {
    obj.components_.push_back(std::move(c));
}

void ObjectBuilder::AppendChild(GameObject& obj, std::unique_ptr<GameObject> child) {
    obj.children_.push_back(std::move(child));
}

std::unique_ptr<GameObject> ObjectBuilder::Copy(const GameObject& original) {
    CopyContext ctx;
    std::vector<CopyPair> pairs;
    std::unique_ptr<GameObject> root = CopyObject(original, nullptr, ctx, pairs);
    for (const CopyPair& p : pairs)
        for (const FieldInfo& f : p.src->type().fields)
            if (!f.shown) f.copy(*p.src, *p.dst, ctx);
    return root;
}

Json ObjectBuilder::ReadJsonFile(const std::filesystem::path& file) { return JsonFile::Read(file); }

// ---- templates ---------------------------------------------------------------------------

Templates::Templates() = default;
Templates::~Templates() = default;

namespace {
bool IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '+')) return false;
    return true;
}
}  // namespace

bool Templates::Exists(const std::string& name) {
    return IsPlainName(name) && std::filesystem::exists(Assets::Path("templates/" + name + ".json"));
}

const GameObject& Templates::Load(const std::string& name) {
    Templates& self = Engine::instance().templates();
    for (const auto& [n, proto] : self.cache_)
        if (n == name) return *proto;
    if (!IsPlainName(name)) throw DataError("template name \"" + name + "\" is not a plain name");
    std::filesystem::path file = Assets::Path("templates/" + name + ".json");
    if (!std::filesystem::exists(file)) throw DataError(file.string() + ": no such template \"" + name + "\"");
    Json doc = ObjectBuilder::ReadJsonFile(file);
    std::unique_ptr<GameObject> proto = ObjectBuilder::BuildTemplate(doc, file.string());
    const GameObject& ref = *proto;
    self.cache_.emplace_back(name, std::move(proto));
    return ref;
}

void Templates::LoadAll() {
    const std::filesystem::path folder = Assets::Path("templates");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    if (ec) throw DataError(folder.string() + ": cannot list the templates: " + ec.message());
    std::sort(names.begin(), names.end());  // the same order, and so the same first error, everywhere
    for (const std::string& name : names) Load(name);
}

}  // namespace bs
