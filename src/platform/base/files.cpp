#include "platform/base/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bs::Files {
namespace fs = std::filesystem;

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

namespace {
std::string OsError() { return std::strerror(errno); }

std::string KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory: return "a folder";
        case fs::file_type::symlink: return "a symbolic link";
        case fs::file_type::block: return "a block device";
        case fs::file_type::character: return "a character device";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::socket: return "a socket";
        default: return "not a regular file";
    }
}

// Writes and flushes to the disk, so the rename that follows never publishes a half-written file.
Result<void> WriteAndSync(const fs::path& file, std::string_view content) {
    // "x": never through something already at the temporary name.
    std::FILE* out = std::fopen(file.c_str(), "wbx");
    if (!out) return Error{OsError()};
    bool ok = std::fwrite(content.data(), 1, content.size(), out) == content.size() &&
              std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    std::string error;
    if (!ok) error = OsError();
    if (std::fclose(out) != 0 && ok) {
        error = OsError();
        ok = false;
    }
    if (!ok) return Error{error};
    return {};
}
}  // namespace

Result<std::string> ReadAll(const fs::path& file, size_t limit) {
    auto fail = [](std::string why) -> Result<std::string> { return Error{std::move(why)}; };
    // Non-blocking, so opening a FIFO without a writer returns at once instead of waiting.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(OsError());
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(OsError());
    if (S_ISDIR(info.st_mode)) return fail("is a folder, not a file");
    if (!S_ISREG(info.st_mode)) return fail("is not a regular file (a pipe, socket or device)");
    if (static_cast<unsigned long long>(info.st_size) > limit)
        return fail("is larger than " + std::to_string(limit) + " bytes");
    std::string content;
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return fail(OsError());
        }
        if (count == 0) break;
        // The file may grow while it is read.
        if (content.size() + static_cast<size_t>(count) > limit)
            return fail("is larger than " + std::to_string(limit) + " bytes");
        content.append(buffer, static_cast<size_t>(count));
    }
    return content;
}

Result<void> CreateFolder(const fs::path& folder) {
    // Two codes: the check afterwards must not overwrite why the creation failed.
    std::error_code made, checked;
    fs::create_directories(folder, made);
    if (fs::is_directory(folder, checked)) return {};
    const bool inTheWay = fs::exists(folder, checked);
    return Error{"cannot create folder " + folder.string() + ": " +
                 (inTheWay || !made ? std::string("a file is in the way") : made.message())};
}

namespace {
// The temporary that WriteAll writes `file` through once its folders are there.
Result<fs::path> Temporary(const fs::path& file) {
    // The rename that follows would put a regular file in place of whatever stands there.
    std::error_code ec;
    fs::file_status existing = fs::symlink_status(file, ec);
    if (!ec && existing.type() != fs::file_type::not_found && existing.type() != fs::file_type::regular) {
        return Error{"cannot write " + file.string() + ": it is " + KindOf(existing.type()) +
                     ", and only a regular file is replaced"};
    }
    if (file.has_parent_path()) {
        if (Result<void> made = CreateFolder(file.parent_path()); !made)
            return Error{"cannot write " + file.string() + ": " + made.error().message};
    }
    // Unique per process and call, so two writers of one file never share a temporary.
    static std::atomic<unsigned> counter{0};
    fs::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temporary;
}
}  // namespace

Result<void> CanWrite(const fs::path& file) {
    Result<fs::path> temporary = Temporary(file);
    if (!temporary) return temporary.error();
    // A file made and removed again: the folder takes new files (its mode, a read-only disk).
    int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Error{"cannot write " + file.string() + ": " + OsError()};
    ::close(fd);
    ::unlink(temporary->c_str());
    return {};
}

Result<void> WriteAll(const fs::path& file, std::string_view content) {
    Result<fs::path> made = Temporary(file);
    if (!made) return made.error();
    const fs::path& temporary = *made;
    std::error_code ec;
    if (Result<void> written = WriteAndSync(temporary, content); !written) {
        fs::remove(temporary, ec);
        return Error{"cannot write " + file.string() + ": " + written.error().message};
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        std::string why = ec.message();
        fs::remove(temporary, ec);
        return Error{"cannot replace " + file.string() + ": " + why};
    }
    return {};
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace bs::Files
