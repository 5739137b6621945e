#pragma once
// File-system side of the save: where "player.dat" lives on each platform, and whole-file
// reads and writes that never leave a half-written file behind.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Nabtopia::Game {

// Desktop keeps the save directly inside its persistent data folder, as Android does;
// Other is the branch of any further platform (the parent of the application's data
// folder). `folder` is the folder the branch starts from: the persistent data folder on
// Android and the desktop, the application's data folder on iOS and Other.
enum class SavePlatform { Android, Desktop, IOS, Other };

std::string SavePathFor(SavePlatform platform, std::string_view folder, std::string_view fileName);

// Joins like the runtime's path combine: an empty head gives the tail, a head that
// already ends with a separator gets none added, a rooted tail stands alone.
std::string JoinPath(std::string_view head, std::string_view tail);

// Far larger than any real save (a few tens of kilobytes); a file past it is not one.
inline constexpr size_t kMaxSaveFileBytes = size_t{16} << 20;

enum class FileReadStatus {
    Read,        // the bytes are the whole file
    Missing,     // nothing at the path
    Unreadable,  // something is there but cannot be read (permissions, a read error, not a file)
    TooLarge,    // a file larger than the limit; not read
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Missing;
    std::vector<uint8_t> bytes;
    std::string error;  // why, for every status but Read
};

// Never blocks: what the path names is checked before it is opened, and it is opened
// without waiting (a pipe or a device named like the file is refused, not read).
FileRead ReadFileBounded(const std::string& path, size_t maxBytes = kMaxSaveFileBytes);

// Every failure gives nothing (no exception); `error` says why when given.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, std::string* error = nullptr);

// The file a path finally names: symbolic links followed to their target (which need
// not exist yet), relative ones from the link's folder.
std::string FollowLinks(const std::string& path);

// Writes a temporary file beside the target, flushes it to the disk and renames it over
// the target: the old file stays whole until the new one is complete. A symbolic link
// stays a link: the file it points to is the one replaced. The temporary file is removed
// on failure. Returns false (with the reason in `error`) on any failure.
bool WriteWholeFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);

// Moves `path` to `base`, or `base`.2, .3 ... whichever is free, never replacing an
// existing file. Returns the name it took, or nothing (with the reason in `error`).
std::optional<std::string> MoveAsideWithoutReplacing(const std::string& path, const std::string& base,
                                                     std::string* error = nullptr);

}  // namespace Nabtopia::Game
