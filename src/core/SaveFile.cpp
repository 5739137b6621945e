#include "core/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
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

FileRead ReadFileBounded(const std::string& path, size_t maxBytes) {
    FileRead out;
    auto fail = [&](FileReadStatus status, std::string why) {
        out.status = status;
        out.error = std::move(why);
        out.bytes.clear();
        return std::move(out);
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return fail(FileReadStatus::Missing, Reason("there is no", path));
        return fail(FileReadStatus::Unreadable, Reason("cannot look at", path));
    }
    if (!S_ISREG(info.st_mode)) return fail(FileReadStatus::Unreadable, "\"" + path + "\" is not a regular file");
    // Without waiting, in case something else took the name since the look above.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) return fail(FileReadStatus::Unreadable, Reason("cannot open", path));
    if (::fstat(file.fd, &info) != 0) return fail(FileReadStatus::Unreadable, Reason("cannot read the size of", path));
    if (!S_ISREG(info.st_mode)) return fail(FileReadStatus::Unreadable, "\"" + path + "\" is not a regular file");
    auto tooLarge = [&] {
        return fail(FileReadStatus::TooLarge, "\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return tooLarge();
    // The size is a hint only (the file may change while it is read): reading stops one
    // byte past the limit.
    out.bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[1 << 16];
    for (;;) {
        const size_t room = maxBytes + 1 - out.bytes.size();
        ssize_t n = ::read(file.fd, buffer, std::min(sizeof buffer, room));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(FileReadStatus::Unreadable, Reason("cannot read", path));
        }
        if (n == 0) break;
        out.bytes.insert(out.bytes.end(), buffer, buffer + n);
        if (out.bytes.size() > maxBytes) return tooLarge();
    }
    out.status = FileReadStatus::Read;
    return out;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, std::string* error) {
    FileRead read = ReadFileBounded(path);
    if (read.status != FileReadStatus::Read) {
        SetError(error, read.error);
        return std::nullopt;
    }
    return std::move(read.bytes);
}

std::string FollowLinks(const std::string& path) {
    std::filesystem::path p = path;
    std::error_code ec;
    // As many hops as the system itself follows before it calls it a loop.
    for (int hop = 0; hop < 40 && std::filesystem::is_symlink(p, ec); ++hop) {
        std::filesystem::path target = std::filesystem::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

std::optional<std::string> MoveAsideWithoutReplacing(const std::string& path, const std::string& base,
                                                     std::string* error) {
    // A million names is more than any folder will hold; the bound only ends the loop.
    for (int n = 1; n < 1000000; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return name;
        // A file system without the no-replace rename: a hard link fails just the same
        // when the name is taken.
        if (errno == EINVAL && ::link(path.c_str(), name.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0) return name;
            SetError(error, Reason("cannot remove", path) + " after keeping it as \"" + name + "\"");
            return std::nullopt;
        }
        if (errno != EEXIST) {
            SetError(error, Reason("cannot move", path) + " to \"" + name + "\"");
            return std::nullopt;
        }
    }
    SetError(error, "every name from \"" + base + "\" on is taken");
    return std::nullopt;
}

bool WriteWholeFileAtomically(const std::string& named, std::span<const uint8_t> bytes, std::string* error) {
    const std::string path = FollowLinks(named);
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
