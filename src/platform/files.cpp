#include "platform/files.h"

#include "platform/log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace bs::Files {
namespace fs = std::filesystem;

namespace {
fs::path gDataFolder;

fs::path DefaultDataFolder() {
    // The XDG rules ignore relative values.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "brickshot";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "brickshot";
    }
    return fs::current_path() / "brickshot-data";
}

std::string OsError() { return std::strerror(errno); }

// Writes and flushes to the disk, so the rename that follows never publishes a half-written file.
bool WriteAndSync(const fs::path& file, std::string_view content, std::string& error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = OsError();
        return false;
    }
    bool ok = std::fwrite(content.data(), 1, content.size(), out) == content.size() &&
              std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    if (!ok) error = OsError();
    if (std::fclose(out) != 0 && ok) {
        error = OsError();
        ok = false;
    }
    return ok;
}
}  // namespace

fs::path DataFolder() { return gDataFolder.empty() ? DefaultDataFolder() : gDataFolder; }

void SetDataFolder(const fs::path& folder) { gDataFolder = folder; }

std::optional<std::string> ReadAll(const fs::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return std::nullopt;
    std::string content;
    char buffer[64 * 1024];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0) content.append(buffer, count);
    // A folder opens on Linux and fails only at the first read.
    bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return std::nullopt;
    return content;
}

bool CreateFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder)) return true;
    Log::Error("cannot create folder " + folder.string() + ": " + (ec ? ec.message() : "a file is in the way"));
    return false;
}

bool WriteAll(const fs::path& file, std::string_view content) {
    if (file.has_parent_path() && !CreateFolder(file.parent_path())) return false;
    // Unique per process and call, so two writers of one file never share a temporary.
    static std::atomic<unsigned> counter{0};
    fs::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    std::string error;
    if (!WriteAndSync(temporary, content, error)) {
        Log::Error("cannot write " + temporary.string() + ": " + error);
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        Log::Error("cannot replace " + file.string() + ": " + ec.message());
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace bs::Files
