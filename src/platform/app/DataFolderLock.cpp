/*
 * Takes an exclusive, non-waiting flock on a file in the data folder. The descriptor is the mark
 * of ownership: fd_ is set only once the lock is won, and Release closes it and sets it back to
 * -1. The holder leaves its process id in the file for a refused copy to read.
 */
#include "platform/app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Nabtopia::Platform {

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::Result DataFolderLock::Acquire(const std::string& dataDir, std::string& detail) {
    Release();
    const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    // O_NOFOLLOW and no O_TRUNC: a planted link or a file of the player's is never written through.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        detail = "cannot open \"" + path + "\": " + std::strerror(errno);
        return Result::NotLockable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            char pid[32] = {};
            // The holder may not have written its id yet; detail is then empty.
            const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
            detail = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
            while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
            ::close(fd);
            return Result::HeldByAnother;
        }
        detail = "cannot lock \"" + path + "\": " + std::strerror(error);
        ::close(fd);
        return Result::NotLockable;
    }
    // The holder's process id, for the message of a second copy.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied only under the lock, so a refused copy cannot wipe the holder's id. A failed write
    // is ignored, as the lock does not depend on it.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    return Result::Locked;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace Nabtopia::Platform
