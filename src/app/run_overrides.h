#pragma once
// What one run is asked to do beyond a plain start: the command line's options on the desktop,
// the page's address in the browser (host.js turns it into the same command line).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host_settings.h"

namespace bs {

struct SettingRow;

/// A row of the settings table set for one run: applied, never stored.
struct SettingOverride {
    const SettingRow* row;
    /// The value as the command line gives it; the row has checked it.
    std::string value;
    bool operator==(const SettingOverride&) const = default;
};

/// Everything a command line may change for the run it starts, in one value handed to the
/// start-up (StartRun) and, on the desktop, to the build's choices (DesktopPlatform).
struct RunOverrides {
    /// No window and no sound card; frames step 1/60 s as fast as the machine allows (the
    /// desktop's choice; the page always draws into its canvas).
    bool headless = false;
    /// Frames to run; -1: until the program quits.
    long long frames = -1;
    /// Seeds the shared random generator; none: the clock.
    std::optional<unsigned long long> seed;
    /// Saves in this folder; empty: the user's data folder.
    std::string dataDir;
    /// The game state as JSON, and the last frame as PNG, written here at exit.
    std::string dumpFile;
    std::string screenshotFile;
    /// A scene file run instead of the build's scene list.
    std::string sceneFile;
    /// Scripted input events (an input script).
    std::string inputFile;
    /// The game's data read from here instead of the assets folder found beside the program.
    std::string assetsDir;
    /// A bot plays `games` games, with `botCoins` coins given first.
    bool autoplay = false;
    int games = 1;
    int botCoins = 0;
    /// Threads the ball stepper moves the balls on; 0: the build's.
    int physicsThreads = 0;
    /// Rows of the settings table set for this run (--lang, --speed).
    std::vector<SettingOverride> settings;
    /// Launch options from the host; a value is absent for a key given alone.
    std::vector<std::pair<std::string, std::optional<std::string>>> query;
    /// Replaces the build's conversion endpoint.
    std::string conversionUrl;
    /// The simulated host's ads; none: the build's.
    std::optional<AdsMode> ads;
    /// The host offers no game panel.
    bool noPanel = false;
    /// The daily run of this day (yyyymmdd, up to today) opened as soon as the main menu is
    /// up, as its daily entry opens today's; 0: the scene's normal flow.
    int daily = 0;

    /// The value this run sets for a row, or null.
    const std::string* Setting(const SettingRow& row) const;
    /// Sets a row for this run, replacing an earlier value of it.
    void SetSetting(const SettingRow& row, std::string value);
    /// The host settings with this run's overrides on top.
    HostSettings Host(HostSettings build) const;
    bool operator==(const RunOverrides&) const = default;
};

}  // namespace bs
