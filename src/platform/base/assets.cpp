#include "platform/base/assets.h"

#include <optional>
#include <system_error>

namespace bs {
namespace {

// Set by the build from its install folders; builds without an install layout (the page) use
// the default one.
#ifndef BRICKSHOT_DATA_FROM_PROGRAM
#define BRICKSHOT_DATA_FROM_PROGRAM "../share/brickshot"
#endif

// The program's own folder first, so that an installed or moved build finds the assets laid
// out with it: beside it, or where cmake --install puts them relative to the program
// (bin/ or games/ to share/brickshot/); else the source tree. A packaged build never looks
// at the tree it was built from: without its installed data it names the installed place.
std::filesystem::path DefaultRoot(const std::filesystem::path& base) {
    const std::filesystem::path installed = base / BRICKSHOT_DATA_FROM_PROGRAM;
    if (!base.empty()) {
        for (const std::filesystem::path& candidate : {base / "assets", installed}) {
            std::error_code ignored;
            if (std::filesystem::is_regular_file(candidate / "build.json", ignored)) return candidate.lexically_normal();
        }
    }
#ifdef BRICKSHOT_NO_SOURCE_ASSETS
    return installed.lexically_normal();
#else
    return std::filesystem::path(BRICKSHOT_SOURCE_DIR) / "assets";
#endif
}

struct Location {
    std::filesystem::path programFolder;
    // Set by SetRoot, or found from the program folder when first asked for.
    std::optional<std::filesystem::path> root;
    bool rootGiven = false;
};

Location& State() {
    static Location location;
    return location;
}

}  // namespace

const std::filesystem::path& Assets::Root() {
    Location& s = State();
    if (!s.root) s.root = DefaultRoot(s.programFolder);
    return *s.root;
}

void Assets::SetRoot(std::filesystem::path root) {
    State().root = std::move(root);
    State().rootGiven = true;
}

void Assets::SetProgramFolder(std::filesystem::path folder) {
    Location& s = State();
    s.programFolder = std::move(folder);
    if (!s.rootGiven) s.root.reset();
}

}  // namespace bs
