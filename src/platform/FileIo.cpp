/*
 * Reads and writes whole files through POSIX calls and formats the local time. Reads are limited
 * in size; writes either replace a file by way of a temporary one or create a file that must not
 * exist yet. Both kinds of write share one loop that also flushes to disk. Failures come back in
 * the return value, with a message in error if the caller passed one.
 */
#include "platform/FileIo.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Nabtopia::Platform {

namespace {

// Closes the descriptor on every way out of a scope. It must not be copied, since both copies
// would close the same descriptor.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads errno, so it must be called before any cleanup such as unlink can overwrite it. Always
// returns false, so callers can return its result directly.
bool Fail(std::string* error, const char* step, const std::string& path) {
    if (error) *error = std::string(step) + " \"" + path + "\": " + std::strerror(errno);
    return false;
}

// "save.dat" gives ".", "/save.dat" gives "/" and "a/b/save.dat" gives "a/b".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes everything to an open file and flushes it; on failure the file is removed.
bool WriteAllAndSync(int fd, const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    size_t done = 0;
    while (done < bytes.size()) {
        // One write may take only part of the data: if 60 of 100 bytes go through, the next call
        // starts at 60 with 40 left.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(error, "cannot write", path);
            ::unlink(path.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Without this flush, a crash after a later rename could leave the final name on incomplete
    // data.
    if (::fsync(fd) != 0) {
        Fail(error, "cannot flush", path);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBounded(const std::string& path, size_t maxBytes, std::string* error) {
    // Non-blocking, so a FIFO in the file's place cannot hang the caller.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) {
        Fail(error, "cannot open", path);
        return std::nullopt;
    }
    struct stat st{};
    // Asks the open descriptor, not the path, so the checks apply to the very file that is read.
    if (::fstat(f.fd, &st) != 0) {
        Fail(error, "cannot inspect", path);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = "\"" + path + "\" is not a regular file";
        return std::nullopt;
    }
    // A file of exactly maxBytes is accepted. The buffer keeps the size measured here, so a file
    // that grows meanwhile is cut off there.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        if (error) *error = "\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(error, "cannot read", path);
            return std::nullopt;
        }
        if (n == 0) break;  // shrank while reading
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    // In the same folder as the target, so the rename stays within one file system and swaps the
    // files in one step. Until then the old file is untouched.
    std::string tmp = path + ".tmp";
    {
        Fd f{::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (f.fd < 0) return Fail(error, "cannot create", tmp);
        if (!WriteAllAndSync(f.fd, tmp, bytes, error)) return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Fail(error, "cannot replace", path);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    Fd dir{::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // The new file is already in place, so failing to flush the folder does not change the result.
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
    return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

NewFileResult WriteNewFile(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (f.fd < 0) {
        // O_EXCL makes the check and the creation one step. An existing file is left alone and
        // error is not set.
        if (errno == EEXIST) return NewFileResult::Exists;
        Fail(error, "cannot create", path);
        return NewFileResult::Failed;
    }
    return WriteAllAndSync(f.fd, path, bytes, error) ? NewFileResult::Written : NewFileResult::Failed;
}

std::string LocalTimeText(const char* format) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    // strftime returns 0 if the text does not fit in the buffer, which gives an empty string.
    size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

}  // namespace Nabtopia::Platform
