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

// Every failure gives nothing (no exception); `error` says why when given.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, std::string* error = nullptr);

// Writes `path` + ".tmp" in the same folder, flushes it to the disk and renames it over
// `path`: the old file stays whole until the new one is complete. The temporary file is
// removed on failure. Returns false (with the reason in `error`) on any failure.
bool WriteWholeFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace Nabtopia::Game
