#pragma once
// A file system of 512 KiB mounted over a folder, for a store on a nearly full disk. Only root
// may mount; the tests that need one skip without it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <sys/mount.h>

namespace bs::test {

/// Mounts the file system over `folder`, the folder's files moved onto it; at the end they are
/// moved back and it is unmounted.
class SmallDisk {
public:
    static constexpr const char* kFiller = "filler.bin";

    explicit SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)), held_(folder_.string() + ".held") {
        std::filesystem::create_directories(held_);
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            std::filesystem::rename(entry.path(), held_ / entry.path().filename());
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=512k") != 0) {
            why_ = std::strerror(errno);
            MoveAll(held_, folder_);
            return;
        }
        mounted_ = true;
        MoveAll(held_, folder_);
    }
    ~SmallDisk() {
        if (!mounted_) return;
        Free();
        MoveAll(folder_, held_);
        EXPECT_EQ(::umount(folder_.c_str()), 0) << std::strerror(errno);
        MoveAll(held_, folder_);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    /// Why it could not be mounted.
    const std::string& why() const { return why_; }
    /// Fills the disk but for `leftKiB` with a file of its own.
    void Fill(size_t leftKiB) {
        const std::string page(4096, 'f');
        {
            std::ofstream out(folder_ / kFiller, std::ios::binary);
            while (out.write(page.data(), static_cast<std::streamsize>(page.size())) && out.flush()) {
            }
        }
        const auto size = std::filesystem::file_size(folder_ / kFiller);
        std::filesystem::resize_file(folder_ / kFiller, size > leftKiB * 1024 ? size - leftKiB * 1024 : 0);
    }
    /// Removes what Fill wrote.
    void Free() {
        std::error_code ec;
        std::filesystem::remove(folder_ / kFiller, ec);
    }

private:
    // Across file systems: copied, then removed.
    static void MoveAll(const std::filesystem::path& from, const std::filesystem::path& to) {
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            std::filesystem::copy(entry.path(), to / entry.path().filename(),
                                  std::filesystem::copy_options::overwrite_existing);
            std::filesystem::remove(entry.path());
        }
    }

    std::filesystem::path folder_, held_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace bs::test
