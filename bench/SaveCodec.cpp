// Encoding and decoding of a full player state: 3 machines with 18 prizes, 6 claws,
// 6 claw boxes, 3 colours and 30 cabinet prizes each (the file the runtime wrote).
#include "core/UserCodec.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

using namespace Nabtopia::Game;

// The static's initialiser reads the file on the first call, and later calls return the same
// vector, so both benchmarks share one read. If it throws, the static stays unset and the next
// call tries again.
const std::vector<uint8_t>& FullState() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(std::string(NAB_FIXTURES_DIR) + "/nrbf/corpus/user-bench.bin", std::ios::binary);
        std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), {}};
        // A file that cannot be opened also yields no bytes, so this one test covers both a
        // missing and an empty file.
        if (b.empty()) {
            throw std::runtime_error("missing tests/fixtures/nrbf/corpus/user-bench.bin");
        }
        return b;
    }();
    return bytes;
}

void BM_EncodeUser(benchmark::State& state) {
    // Decoded before the loop, so only encoding is timed.
    const User user = DecodeUser(FullState()).value();
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = EncodeUser(user);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodeUser);

void BM_DecodeUser(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = FullState();
    for (auto _ : state) {
        // The result is destroyed within each iteration, so its teardown is timed too.
        auto user = DecodeUser(bytes);
        benchmark::DoNotOptimize(&user);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeUser);

}  // namespace

BENCHMARK_MAIN();
