#pragma once
// Whole-file reads and writes for the engine's own stores (slots, profiles, pictures):
// bounded reads, and writes that never leave a half-written file behind.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Nabtopia::Platform {

// Reads a regular file of at most `maxBytes`; anything else (missing, a folder, a FIFO,
// too large, a read error) gives nothing, with the reason in `error` when given.
std::optional<std::vector<uint8_t>> ReadFileBounded(const std::string& path, size_t maxBytes,
                                                    std::string* error = nullptr);

// Writes `path` + ".tmp" in the same folder, flushes it and renames it over `path`, then
// flushes the folder. On failure the old file is left as it was and false is returned.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error = nullptr);

// Creates `path`, which must not exist yet, with `bytes` and flushes it. A partly written
// file is removed again.
enum class NewFileResult { Written, Exists, Failed };
NewFileResult WriteNewFile(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);

// The local time now in a strftime format ("%Y-%m-%dT%H:%M:%S").
std::string LocalTimeText(const char* format);

}  // namespace Nabtopia::Platform
