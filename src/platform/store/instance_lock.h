#pragma once
// One program per data folder: an exclusive lock on a file in the folder, holding the owner's
// process id. The system drops the lock when the program ends in any way, kill -9 included.
#include <filesystem>
#include <memory>

#include "platform/base/result.h"

namespace bs {

class InstanceLock {
public:
    /// Takes the lock of `folder`. Fails when another program holds it, with a message naming
    /// the folder and that program's process id. In a folder where no lock file can be made or
    /// opened, nobody can save either: that is logged and an empty lock returned.
    static Result<std::unique_ptr<InstanceLock>> Acquire(const std::filesystem::path& folder);
    /// Releases the lock (the file stays, for the next program to lock).
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /// The lock file's name inside the data folder.
    static constexpr const char* kFileName = "brickshot.lock";

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;  // -1: no lock could be taken
};

}  // namespace bs
