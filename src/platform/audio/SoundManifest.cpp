/*
 * Parses a JSON sound table into entries ordered by slot and loads the sounds they name. Read runs
 * ReadTable once for the effects and once for the music, and throws on a malformed table before a
 * sound file is touched. LoadClips and LoadMusic then keep the entry order, so a clip's position
 * in the result is its slot.
 */
#include "platform/audio/SoundManifest.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace Nabtopia::Platform {

namespace {

// Reads `list` whose entries carry their slot under `key`; every slot 0..n-1 exactly once.
std::vector<SoundManifest::Entry> ReadTable(const nlohmann::json& j, const char* list, const char* key,
                                            const std::string& where) {
    // Does not return, so the code after each check may rely on what was checked.
    auto fail = [&](const std::string& why) -> void { throw AudioLoadError(where + ": " + list + ": " + why); };
    // contains comes first because operator[] on a const object needs the key to exist.
    if (!j.contains(list) || !j[list].is_array()) fail("expected an array");
    const auto& items = j[list];
    std::vector<SoundManifest::Entry> out(items.size());
    std::vector<bool> seen(items.size(), false);
    for (const auto& item : items) {
        if (!item.is_object() || !item.contains(key) || !item[key].is_number_integer() || !item.contains("file") ||
            !item["file"].is_string())
            fail(std::string("each entry needs \"") + key + "\" and \"file\"");
        const int slot = item[key].get<int>();
        // The array length sets the range, so distinct slots within it leave no gap: of three
        // entries, slots 0, 2, 1 pass, while 0, 1, 3 fail at 3.
        if (slot < 0 || slot >= static_cast<int>(items.size()) || seen[slot])
            fail(std::string(key) + " " + std::to_string(slot) + " is out of range or listed twice");
        seen[slot] = true;
        out[slot].file = item["file"].get<std::string>();
        out[slot].loop = item.value("loop", false);
    }
    return out;
}

std::vector<AudioClipRef> LoadAll(const std::vector<SoundManifest::Entry>& entries, const std::filesystem::path& dir) {
    std::vector<AudioClipRef> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(LoadAudioAsset(dir, e.file));
    return out;
}

}  // namespace

SoundManifest SoundManifest::Read(const std::filesystem::path& assetsDir, const std::string& manifest) {
    std::ifstream in(assetsDir / manifest);
    if (!in) throw AudioLoadError(manifest + ": cannot open");
    // With exceptions turned off, bad syntax gives a discarded value, which ends in the same error
    // as a root that is not an object.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw AudioLoadError(manifest + ": not a JSON object");
    SoundManifest m;
    m.clips = ReadTable(j, "clips", "index", manifest);
    m.music = ReadTable(j, "music", "machine", manifest);
    return m;
}

std::vector<AudioClipRef> SoundManifest::LoadClips(const std::filesystem::path& assetsDir) const {
    return LoadAll(clips, assetsDir);
}

std::vector<AudioClipRef> SoundManifest::LoadMusic(const std::filesystem::path& assetsDir) const {
    return LoadAll(music, assetsDir);
}

}  // namespace Nabtopia::Platform
