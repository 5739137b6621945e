// libFuzzer entry for the whole path a save takes at start-up: the bytes are decoded into
// a player state, repaired against the machines' tables, written again and read back.
#include "core/UserCodec.h"
#include "core/UserValidation.h"

#include <cstdlib>

namespace {
using namespace Nabtopia::Game;
const MachineTables kTables[] = {{18, 6, 6, 3}, {18, 6, 6, 3}, {18, 6, 6, 3}};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto user = DecodeUser(std::span(data, size));
    if (!user.ok()) return 0;
    ValidateUser(user.value(), kTables);
    if (!ValidateUser(user.value(), kTables).empty()) std::abort();  // one pass repairs everything
    // Whatever state a file gives must be written and read back as the same state; the
    // bytes compare it exactly (a stored NaN is not equal to itself).
    const std::vector<uint8_t> bytes = EncodeUser(user.value());
    auto again = DecodeUser(bytes);
    if (!again.ok() || EncodeUser(again.value()) != bytes) std::abort();
    return 0;
}
