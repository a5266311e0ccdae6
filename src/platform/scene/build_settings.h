#pragma once
// The build's settings from assets/build.json: scene list, collision layers, host settings.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/assets.h"
#include "platform/data/json.h"

namespace bs {

/// Settings of one build. Loaded once at start; read-only afterwards.
struct BuildSettings {
    /// Scene files, relative to the assets folder, by build index.
    std::vector<std::string> scenes;
    /// Collision layer names by index; index 0 is "Default".
    std::vector<std::string> layers{"Default"};
    /// Pairs of layer names that do not collide.
    std::vector<std::pair<std::string, std::string>> ignoredCollisions;
    /// Seconds of game time per physics step.
    float fixedDeltaTime = 1.0f / 60.0f;
    static constexpr double kMinFixedDeltaTime = 0.001, kMaxFixedDeltaTime = 0.05;
    /// Everything else in the file (host settings, ad units, ...), for the subsystems that use it.
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();

    /// Reads build.json; throws DataError naming the file and the field when it is broken.
    static BuildSettings Load(const std::filesystem::path& file);
    /// The settings in a parsed build.json; `file` names it in errors.
    static BuildSettings FromJson(const Json& doc, const std::string& file);
    /// Index of a layer name, or -1.
    int LayerIndex(std::string_view layerName) const;
};
}  // namespace bs
