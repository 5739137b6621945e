#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"

namespace Soundgen {

struct EffectSpec {
    int index;          // clip index the game plays it by
    std::string file;   // under assets/sounds/
    std::string what;   // for the manifest
    bool loop;
    double peakDb;      // level it is normalised to
    std::function<Mono()> render;
};

struct MusicSpec {
    int machine;
    std::string file;
    std::string what;
    double peakDb;
    std::function<Stereo()> render;
};

std::vector<EffectSpec> Effects();
std::vector<MusicSpec> Music();

}  // namespace Soundgen
