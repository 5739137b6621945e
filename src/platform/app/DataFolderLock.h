#pragma once
// One running copy per data folder: a second copy on the same folder would write its
// saves over the first one's. The lock is an flock on "nabtopia.lock" in the folder,
// held while this object lives and let go by the kernel if the process dies.

#include <string>

namespace Nabtopia::Platform {

class DataFolderLock {
public:
    enum class Result {
        Locked,          // this process holds the folder
        HeldByAnother,   // another running copy holds it
        NotLockable,     // no lock file could be made or locked (read-only folder, no flock)
    };
    static constexpr const char* kFileName = "nabtopia.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // `detail` says why on NotLockable, and the holder's process id (when known) on
    // HeldByAnother.
    Result Acquire(const std::string& dataDir, std::string& detail);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace Nabtopia::Platform
