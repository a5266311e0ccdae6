#include "platform/assets.h"

#include <system_error>

#include "platform/sdl/program_folder.h"

namespace bs {
namespace {

// The program's own folder first, so that an installed or moved build finds the assets laid
// out with it: beside it, or in ../share/brickshot/ (cmake --install); else the source tree.
std::filesystem::path DefaultRoot() {
    std::filesystem::path base = ProgramFolder();
    if (!base.empty()) {
        for (const std::filesystem::path& candidate : {base / "assets", base / ".." / "share" / "brickshot" / "assets"}) {
            std::error_code ignored;
            if (std::filesystem::is_regular_file(candidate / "build.json", ignored)) return candidate.lexically_normal();
        }
    }
    return std::filesystem::path(BRICKSHOT_SOURCE_DIR) / "assets";
}

std::filesystem::path& RootStorage() {
    static std::filesystem::path root = DefaultRoot();
    return root;
}

}  // namespace

const std::filesystem::path& Assets::Root() { return RootStorage(); }
void Assets::SetRoot(std::filesystem::path root) { RootStorage() = std::move(root); }

}  // namespace bs
