#pragma once
// Where the game's data files are read from.
#include <filesystem>
#include <string>

namespace bs {

/// Where the game's data files live: unless set, an assets/ folder beside the program or
/// ../share/brickshot/ from it (an installed build, the program in bin/ or games/), else
/// assets/ of the source tree.
struct Assets {
    /// The assets folder.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    /// The folder of the running program (the start-up sets it from the window backend), where
    /// an installed or moved build keeps its assets; until it is set, only the source tree is
    /// looked at.
    static void SetProgramFolder(std::filesystem::path folder);
    /// A path inside the assets folder.
    static std::filesystem::path Path(const std::string& relative) { return Root() / relative; }
};

}  // namespace bs
