#pragma once

#include <string>
#include <vector>

namespace Soundgen {

// Encodes 48 kHz float PCM (one or two channels, each a plain buffer of equal length) as
// Ogg Vorbis at the given VBR quality (-0.1 .. 1.0). Throws std::runtime_error.
void WriteOggVorbis(const std::string& path, const std::vector<const std::vector<float>*>& channels,
                    float quality);

// Decodes an Ogg Vorbis file back, for the checks the tool runs on what it wrote.
std::vector<std::vector<float>> ReadOggVorbis(const std::string& path);

}  // namespace Soundgen
