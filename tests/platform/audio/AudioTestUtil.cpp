/*
 * Builds audio test input in memory and gives tests a folder to put it in. Float samples, such as
 * those from Sine, pass through MakeWav16, which turns them into 16-bit data, and MakeWav, which
 * puts the header in front. The resulting bytes can go to WriteBytes with a path inside a TempDir,
 * which must outlive any use of the file.
 */
#include "platform/audio/AudioTestUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace Nabtopia::Platform::Testing {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("nab-audio-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing, so a file that can't be removed
    // doesn't end the test run from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> MakeWav(int formatTag, int channels, int rate, int bits,
                                  const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    // Counts everything after this field: "WAVE", the fmt header and body, the data header, the
    // data and its pad byte. Three data bytes give 36 + 3 + 1 = 40.
    Put32(b, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size() + (data.size() & 1)));
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, static_cast<std::uint16_t>(formatTag));
    Put16(b, static_cast<std::uint16_t>(channels));
    Put32(b, static_cast<std::uint32_t>(rate));
    Put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, static_cast<std::uint16_t>(bits));
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // RIFF chunks are word-aligned; the pad byte is left out of the data chunk's own size.
    if (data.size() & 1) b.push_back(0);
    return b;
}

std::vector<std::uint8_t> MakeWav16(int channels, int rate, const std::vector<float>& samples) {
    std::vector<std::uint8_t> data;
    for (float s : samples) {
        // Clamping first keeps the result within int16_t: 1.5 becomes 32767 and -1 becomes -32767.
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(data, static_cast<std::uint16_t>(v));
    }
    return MakeWav(1, channels, rate, 16, data);
}

std::vector<float> Sine(double hz, int rate, int frames, float amplitude) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
    return out;
}

}  // namespace Nabtopia::Platform::Testing
