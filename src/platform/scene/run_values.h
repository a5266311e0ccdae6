#pragma once
// What the start-up knows of one run that the parts it cannot hand it to directly (components a
// scene load makes) read: the run's data folder, and the settings the run sets for itself.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bs {

/// The one place the start-up puts the run's values (Engine::run()).
struct RunValues {
    /// Where the run keeps what it writes: the store, the share's picture. The user's data
    /// folder (Files::DefaultDataFolder) unless the start-up names another.
    std::filesystem::path dataFolder;
    /// Settings the run sets for itself (--lang, --speed), by store key, as text: applied, never
    /// stored.
    std::vector<std::pair<std::string, std::string>> settings;

    /// What the system prefers for a store key (the browser's reduced motion), as text: used
    /// while no choice is stored; a stored choice and the run's own settings win over it.
    std::vector<std::pair<std::string, std::string>> systemSettings;

    /// The address of the page the game runs in, without its query; empty outside a page
    /// (links back to the game, such as a shared daily result's, are made only in a page).
    std::string pageAddress;

    /// The text this run sets for a store key, or null.
    const std::string* Setting(std::string_view key) const {
        for (const auto& [k, v] : settings)
            if (k == key) return &v;
        return nullptr;
    }
    /// The text the system prefers for a store key, or null.
    const std::string* SystemSetting(std::string_view key) const {
        for (const auto& [k, v] : systemSettings)
            if (k == key) return &v;
        return nullptr;
    }
};

}  // namespace bs
