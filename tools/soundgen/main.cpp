// soundgen: synthesises the game's sound effects and music and writes them as Ogg
// Vorbis, with the manifest the game loads them by.
//
//   soundgen <assets/sounds folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Dsp.h"
#include "OggWriter.h"
#include "Sounds.h"

using namespace Soundgen;

namespace {

constexpr float kEffectQuality = 0.5f;
constexpr float kMusicQuality = 0.3f;
constexpr float kMaxDecodedPeak = 0.97f;

// One peak over the channels together, so that a gain derived from it keeps the stereo balance. No
// channels gives 0.
float PeakOf(const std::vector<std::vector<float>>& channels) {
    float p = 0;
    for (auto& c : channels) p = std::max(p, Peak(c));
    return p;
}

// Encodes; if the lossy round trip overshoots the ceiling, lowers the level and tries
// again, so what the game decodes never reaches full scale.
std::vector<std::vector<float>> Encode(const std::string& path, std::vector<Mono> channels, float quality) {
    // Attempts overwrite the same file, so the one left after a successful return is the one whose
    // decoded samples are returned.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<const std::vector<float>*> ptrs;
        for (auto& c : channels) ptrs.push_back(&c);
        WriteOggVorbis(path, ptrs, quality);
        auto decoded = ReadOggVorbis(path);
        float peak = PeakOf(decoded);
        if (peak < kMaxDecodedPeak) return decoded;
        // Aims 5 percent under the ceiling, since the next encoding may overshoot differently. A
        // decoded peak of 1.02 gives a factor of about 0.903. Reductions add up over attempts and
        // touch only this function's own copy.
        for (auto& c : channels) Scale(c, 0.95 * kMaxDecodedPeak / peak);
    }
    throw std::runtime_error(path + ": peak stays too high");
}

// Largest jump across the loop point compared with the largest jump inside the clip.
double SeamRatio(const std::vector<std::vector<float>>& channels) {
    // A ratio of at most 1 means the step from last sample to first is no bigger than one already
    // in the clip: 0.02 against 0.1 gives 0.2. The channels must not be empty.
    double seam = 0, inside = 0;
    for (auto& c : channels) {
        seam = std::max(seam, double(std::abs(c.front() - c.back())));
        for (std::size_t i = 1; i < c.size(); ++i) inside = std::max(inside, double(std::abs(c[i] - c[i - 1])));
    }
    // A constant signal has no inner jumps, so 0 is returned instead of dividing by zero.
    return inside > 0 ? seam / inside : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder, e.g. assets/sounds>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    // The ordered variant writes keys in the order they are inserted here.
    nlohmann::ordered_json manifest;
    manifest["sampleRate"] = kRate;
    manifest["clips"] = nlohmann::ordered_json::array();
    manifest["music"] = nlohmann::ordered_json::array();
    std::uintmax_t total = 0;
    try {
        for (const auto& e : Effects()) {
            Mono x = e.render();
            // Brings the clip to its target peak: a peak of 0.25 with a target of -6 dB is roughly
            // doubled. The division needs at least one nonzero sample.
            Scale(x, DbGain(e.peakDb) / Peak(x));
            auto path = dir / e.file;
            // Encode gets a copy of x; the length, peak and seam printed below come from the
            // decoded file, not from the render.
            auto decoded = Encode(path.string(), {x}, kEffectQuality);
            auto bytes = std::filesystem::file_size(path);
            total += bytes;
            std::printf("%2d %-30s %6.3f s peak %.3f%s %6ju bytes\n", e.index, e.file.c_str(),
                        double(decoded[0].size()) / kRate, PeakOf(decoded),
                        e.loop ? (" seam " + std::to_string(SeamRatio(decoded))).c_str() : "", bytes);
            manifest["clips"].push_back(
                {{"index", e.index}, {"file", "sounds/" + e.file}, {"loop", e.loop}, {"what", e.what}});
        }
        for (const auto& m : Music()) {
            // No gain step here, because Song::Finish has already set the level; Encode may still
            // lower it.
            Stereo s = m.render();
            auto path = dir / m.file;
            // Both sides go through one call and so share any reduction.
            auto decoded = Encode(path.string(), {s.left, s.right}, kMusicQuality);
            auto bytes = std::filesystem::file_size(path);
            total += bytes;
            std::printf("bgm%d %-28s %6.3f s peak %.3f seam %.3f %7ju bytes\n", m.machine, m.file.c_str(),
                        double(decoded[0].size()) / kRate, PeakOf(decoded), SeamRatio(decoded), bytes);
            manifest["music"].push_back(
                {{"machine", m.machine}, {"file", "sounds/" + m.file}, {"loop", true}, {"what", m.what}});
        }
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "soundgen: %s\n", ex.what());
        return 1;
    }
    // Reached only once the clips and tracks have all been written; an exception above returns
    // first and leaves an existing manifest as it was.
    std::ofstream(dir / "sounds.json") << manifest.dump(2) << "\n";
    std::printf("total %ju bytes\n", total);
    return 0;
}
