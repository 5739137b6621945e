#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Nabtopia::Platform {

// The game's sound table (assets/sounds/sounds.json): effect clips by index, with no
// index missing, and one music track per machine.
struct SoundManifest {
    struct Entry {
        std::string file;  // path under the assets folder
        bool loop = false;
    };
    std::vector<Entry> clips;  // by clip index
    std::vector<Entry> music;  // by machine

    // Throws AudioLoadError naming the manifest and what is wrong with it.
    static SoundManifest Read(const std::filesystem::path& assetsDir,
                              const std::string& manifest = "sounds/sounds.json");
    // Decodes every file (shared with any other user of the same path).
    std::vector<AudioClipRef> LoadClips(const std::filesystem::path& assetsDir) const;
    std::vector<AudioClipRef> LoadMusic(const std::filesystem::path& assetsDir) const;
};

}  // namespace Nabtopia::Platform
