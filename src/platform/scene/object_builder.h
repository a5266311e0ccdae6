#pragma once
// Builds object trees from scene and template data, and copies live trees.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/json_fwd.h"

namespace bs {

class Component;
class GameObject;
class LoadContext;
class Scene;
class SceneFiles;

/// Turns data into objects. Objects come out without lifecycle; the caller hands their roots
/// to Engine::Activate once they are placed. Every problem throws DataError.
class ObjectBuilder {
public:
    /// Levels of children a file may nest; every walk over a tree recurses once per level.
    static constexpr int kMaxObjectDepth = 64;

    /// Builds the roots described by a scene's "objects" list, its include entries replaced by
    /// the objects of the files they name.
    static std::vector<std::unique_ptr<GameObject>> BuildScene(const SceneFiles& files);
    /// Builds the single root a template file describes.
    static std::unique_ptr<GameObject> BuildTemplate(const nlohmann::ordered_json& doc, const std::string& file);
    /// Copies a tree: serialised fields copied, references inside the tree pointing at the copy.
    static std::unique_ptr<GameObject> Copy(const GameObject& original);
    /// Reads and parses a JSON file; throws DataError when unreadable or malformed.
    static nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& file);

    // Plumbing for the builder's own helpers.
    static std::unique_ptr<GameObject> BuildObject(const nlohmann::ordered_json& j, GameObject* parent,
                                                   LoadContext& ctx);
    /// The entries of an object list under `parent` (null: roots), each handed to `add` in order.
    static void BuildList(const nlohmann::ordered_json& list, GameObject* parent, LoadContext& ctx,
                          const std::function<void(std::unique_ptr<GameObject>)>& add);
    static void Own(GameObject& obj, Component& c);
    static void SetEnabledFlag(Component& c, bool enabled);
    static void CopyCore(const GameObject& src, GameObject& dst, GameObject* parent);
    static void AppendComponent(GameObject& obj, std::unique_ptr<Component> c);
    static void AppendChild(GameObject& obj, std::unique_ptr<GameObject> child);
};

/// Template prototypes by name, from assets/templates/NAME.json, read once and kept.
class Templates {
public:
    Templates();
    ~Templates();
    /// The prototype of a template (never live); throws DataError when missing or broken.
    static const GameObject& Load(const std::string& name);
    /// Loads every template of the assets folder, so a broken one stops the start instead of
    /// the rare moment it is first spawned. Throws DataError naming the file.
    static void LoadAll();
    /// True when assets/templates/NAME.json exists.
    static bool Exists(const std::string& name);

private:
    friend class Engine;
    std::vector<std::pair<std::string, std::unique_ptr<GameObject>>> cache_;
};

}  // namespace bs
