#include "platform/store/instance_lock.h"

#include "platform/base/log.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bs {

namespace {
// The holder's process id as written in the lock file, or "unknown" while it is being written.
std::string HolderPid(int fd) {
    char text[32] = {};
    ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid;
    for (ssize_t i = 0; i < count && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
    return pid.empty() ? std::string("unknown") : pid;
}
}  // namespace

Result<std::unique_ptr<InstanceLock>> InstanceLock::Acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A read-only folder or file can still be locked through a descriptor opened for reading.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        Log::Warning("cannot make the lock file " + file.string() + " (" + std::strerror(errno) +
                     "); another copy of the game could run on the same data folder");
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            Error error{"the data folder " + folder.string() + " is in use by another running brickshot (process id " +
                        HolderPid(fd) + "); only one program may use a data folder at a time"};
            ::close(fd);
            return error;
        }
        Log::Warning("cannot lock " + file.string() + " (" + std::strerror(errno) +
                     "); another copy of the game could run on the same data folder");
        ::close(fd);
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    }
    // Written only once the lock is ours, so a reader of the file sees the holder's id.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock itself holds; only the id shown to a second program is missing.
        Log::Warning("cannot write the process id into " + file.string() + ": " + std::strerror(errno));
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace bs
