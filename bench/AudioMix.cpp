// Cost of mixing: one second of 48 kHz stereo output with a machine's music and eight
// overlapping effects, mixed in device-sized blocks. "x_realtime" is how many seconds of
// audio one second of one core mixes; the time per iteration is the fraction of real time.
// The music streams, so decoding its Vorbis data is part of the cost; the effects were
// decoded on their first play.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

using namespace Nabtopia::Platform;

namespace {

const std::filesystem::path kAssets = NAB_ASSETS_DIR;

void MixMusicAndEffects(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    const int effects = static_cast<int>(state.range(1));
    AudioMixer mixer;
    mixer.Play(AudioClip::LoadFile(kAssets / "sounds/bgm0_toy_parade.ogg"), 0.8f, true);
    const char* files[] = {"sfx21_reward", "sfx27_enter_machine", "sfx13_combo_result", "sfx35_burst",
                           "sfx11_coins_added", "sfx25_knock_glass", "sfx26_knock_plush", "sfx18_gantry_loop"};
    // Looped so that all of them overlap for the whole measured second.
    for (int i = 0; i < effects; ++i)
        mixer.Play(AudioClip::LoadFile(kAssets / ("sounds/" + std::string(files[i % 8]) + ".ogg")), 0.7f, true);
    std::vector<float> out(static_cast<std::size_t>(block) * AudioMixer::kChannels);
    for (auto _ : state) {
        for (int done = 0; done < AudioMixer::kSampleRate; done += block) {
            mixer.Mix(out.data(), block);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(MixMusicAndEffects)->Args({512, 8})->Args({512, 0})->Args({128, 8})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
