#include "core/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Nabtopia::Game {

namespace {

std::string_view BeforeLastSlash(std::string_view s) {
    size_t slash = s.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : s.substr(0, slash);
}

void SetError(std::string* error, std::string what) {
    if (error) *error = std::move(what);
}

std::string Reason(const char* step, const std::string& path) {
    return std::string(step) + " \"" + path + "\": " + std::strerror(errno);
}

// Closes on every path out of a function.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

}  // namespace

std::string JoinPath(std::string_view head, std::string_view tail) {
    if (head.empty() || (!tail.empty() && tail.front() == '/')) return std::string(tail);
    if (tail.empty()) return std::string(head);
    std::string out;
    out.reserve(head.size() + 1 + tail.size());
    out.append(head);
    if (head.back() != '/') out.push_back('/');
    out.append(tail);
    return out;
}

std::string SavePathFor(SavePlatform platform, std::string_view folder, std::string_view fileName) {
    switch (platform) {
        case SavePlatform::Android:
        case SavePlatform::Desktop: {
            // The folder plus "/files", cut before its last separator: the folder itself.
            std::string files = JoinPath(folder, "files");
            return JoinPath(BeforeLastSlash(files), fileName);
        }
        case SavePlatform::IOS: {
            // ".../Application/<id>/<name>.app/Data" -> ".../Application/<id>/Documents".
            std::string_view app = folder.substr(0, folder.size() >= 5 ? folder.size() - 5 : 0);
            return JoinPath(JoinPath(BeforeLastSlash(app), "Documents"), fileName);
        }
        case SavePlatform::Other: break;
    }
    return JoinPath(BeforeLastSlash(folder), fileName);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, std::string* error) {
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        SetError(error, Reason("cannot open", path));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        SetError(error, Reason("cannot read the size of", path));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        SetError(error, "\"" + path + "\" is not a file");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    // The size is a hint only (the file may change while it is read).
    bytes.reserve(std::min(static_cast<size_t>(info.st_size), size_t{1} << 24));
    uint8_t buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, Reason("cannot read", path));
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

bool WriteWholeFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    Fd file{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0) {
        SetError(error, Reason("cannot create", temp));
        return false;
    }
    auto fail = [&](const char* step, const std::string& which) {
        SetError(error, Reason(step, which));
        if (file.fd >= 0) ::close(file.Release());
        ::unlink(temp.c_str());
        return false;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write", temp);
        }
        done += static_cast<size_t>(n);
    }
    // On the disk before it replaces the old file, so a power cut cannot leave an empty one.
    if (::fsync(file.fd) != 0) return fail("cannot flush", temp);
    if (::close(file.Release()) != 0) return fail("cannot close", temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", path);
    // The rename itself is durable once the folder is flushed; failing that is harmless.
    const std::string folder(BeforeLastSlash(path));
    const char* folderName = !folder.empty() ? folder.c_str() : path.starts_with('/') ? "/" : ".";
    Fd dir{::open(folderName, O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

}  // namespace Nabtopia::Game
