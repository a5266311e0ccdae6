#pragma once
// The program's command line.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bs {

struct Options {
    bool help = false;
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
    std::vector<std::pair<std::string, std::string>> query;  // launch options from the host

    /// Parses argv; on a bad command line returns nullopt and sets `error`.
    static std::optional<Options> Parse(int argc, char** argv, std::string& error);
    /// The --help text.
    static std::string Usage();
};

}  // namespace bs
