/*
 * Adds a decaying room tail to a stereo buffer in place. Each frame reads four delay lines, mixes
 * and damps their output and feeds it back with the dry input. The wet signal joins io only at the
 * end, so both passes of a loop hear the same dry sound.
 */
#include "Dsp.h"

#include <array>

namespace Soundgen {

void Reverb(Stereo& io, double t60, double wet, bool loop) {
    constexpr std::array<int, 4> kLengths = {1423, 1811, 2137, 2551};
    std::array<std::vector<float>, 4> lines;
    std::array<std::size_t, 4> pos{};
    std::array<float, 4> gains{}, damp{};
    for (int i = 0; i < 4; ++i) {
        lines[i].assign(kLengths[i], 0.0f);
        // Each trip loses enough for -60 dB after t60 seconds: 1423 samples at t60 = 1 gives about
        // 0.81.
        gains[i] = static_cast<float>(std::pow(10.0, -3.0 * kLengths[i] / (t60 * kRate)));
    }
    const std::size_t n = io.size();
    Stereo out(n);
    const int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            std::array<float, 4> y;
            for (int k = 0; k < 4; ++k) y[k] = lines[k][pos[k]];
            float sum = (y[0] + y[1] + y[2] + y[3]) * 0.5f;
            float inL = io.left[i], inR = io.right[i];
            std::array<float, 4> in = {inL, inR, inL, -inR};
            for (int k = 0; k < 4; ++k) {
                float fb = (y[k] - sum) * gains[k];
                damp[k] += 0.35f * (fb - damp[k]);  // darker tail, as a real room
                lines[k][pos[k]] = damp[k] + in[k] * 0.25f;
                pos[k] = (pos[k] + 1) % lines[k].size();
            }
            // An earlier pass only fills the lines with the tail.
            if (pass == passes - 1) {
                out.left[i] = y[0] + y[2];
                out.right[i] = y[1] - y[3];
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        io.left[i] += static_cast<float>(wet) * out.left[i];
        io.right[i] += static_cast<float>(wet) * out.right[i];
    }
}

}  // namespace Soundgen
