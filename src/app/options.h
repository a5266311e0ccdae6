#pragma once
// The program's command line.
#include "platform/data/json.h"
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bs {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    long long frames = -1;            // -1: until the program quits
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::string dumpFile;
    std::string sceneFile;
    std::string inputFile;
    std::string screenshotFile;
    std::string assetsDir;
    bool autoplay = false;
    int games = 1;
    int speed = 0;                    // 0: the scene's own start speed for volleys
    int physicsThreads = 0;           // 0: the build's ball-stepper threads
    /// Coins the bot is given before its first game, so that it can shop (0: none).
    int botCoins = 0;
    // Launch options from the host; a value is absent for "--query KEY" without "=".
    std::vector<std::pair<std::string, std::optional<std::string>>> query;
    std::string conversionUrl;        // replaces the build's conversion endpoint
    std::string ads;                  // the desktop host's ad behaviour; empty: the build's
    bool noPanel = false;             // the host offers no game panel
    std::string lang;                 // forces the language (a string table's code); empty: the system's

    /// Parses argv; on a bad command line returns nullopt and sets `error`.
    static std::optional<Options> Parse(int argc, char** argv, std::string& error);
    /// --data-dir, else the user's data folder.
    std::filesystem::path DataFolder() const;
    /// Writes the host options into the build's "host" settings, which they override.
    void ApplyHostOverrides(Json& buildExtra) const;
    /// The --help text.
    static std::string Usage();
    /// The --version text: "brickshot 1.2.3".
    static std::string VersionText();
};

}  // namespace bs
