#include "platform/sqlite/sqlite_store_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/log.h"
#include "platform/sqlite/background_store_writer.h"
#include "platform/sqlite/sqlite_store_file.h"

namespace bs {
namespace fs = std::filesystem;

namespace {

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Why the store at `file` may not be written, or empty when it may. Write permission bits are
// honoured even for root, who could write anyway.
std::string WhyNotWritable(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::pair<const fs::path*, std::string> checks[] = {{&folder, "its folder " + folder.string()},
                                                              {&file, "the file"}};
    for (const auto& [path, what] : checks) {
        struct stat info {};
        if (::stat(path->c_str(), &info) != 0) continue;  // a missing file is created
        std::string why;
        if (::access(path->c_str(), W_OK) != 0) why = std::strerror(errno);
        else if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) why = "no write permission";
        else continue;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return what + " may not be written (mode " + mode + ", " + why + ")";
    }
    return {};
}

}  // namespace

Result<OpenedStore, StoreError> SqliteStoreBackend::Open(const fs::path& file, StoreAccess access) const {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (access == StoreAccess::readWrite) {
        if (std::string why = WhyNotWritable(file); !why.empty()) return StoreError{StoreError::Kind::denied, why};
    }
    return SqliteStoreFile::Open(file, access);
}

Result<std::string> SqliteStoreBackend::MoveAside(const fs::path& file) const {
    std::string stem = file.string() + ".damaged-" + UtcStamp();
    std::string target = stem;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = stem + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) return Error{ec.message()};
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, target + suffix, ec);
        if (ec) Log::Warning("cannot move " + companion.string() + " aside: " + ec.message());
    }
    return target;
}

RecoveredStore SqliteStoreBackend::Recover(const fs::path& file) const { return SqliteStoreFile::Recover(file); }

std::unique_ptr<StoreWriter> SqliteStoreBackend::MakeWriter(std::unique_ptr<StoreFile> file,
                                                            StoreWriterSettings settings) const {
    return std::make_unique<BackgroundStoreWriter>(std::move(file), std::move(settings));
}

}  // namespace bs
