#pragma once
// Small helpers shared by the audio tests: temporary files and WAV writing.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Nabtopia::Platform::Testing {

// A folder of its own under the system temp dir, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A RIFF/WAVE file with the given format tag (1 PCM, 3 float), raw little-endian sample bytes.
std::vector<std::uint8_t> MakeWav(int formatTag, int channels, int rate, int bits,
                                  const std::vector<std::uint8_t>& data);

// 16-bit PCM WAV of the given samples (interleaved).
std::vector<std::uint8_t> MakeWav16(int channels, int rate, const std::vector<float>& samples);

std::vector<float> Sine(double hz, int rate, int frames, float amplitude);

}  // namespace Nabtopia::Platform::Testing
