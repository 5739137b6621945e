#pragma once
// Repairs a loaded player state so that every reader can index with it: values a damaged
// or edited file may hold out of range are brought back to the nearest safe one. The
// start-up runs it right after the save is read.

#include "core/User.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Nabtopia::Game {

// The sizes of one machine's tables.
struct MachineTables {
    size_t prizes = 0;
    size_t claws = 0;
    size_t clawBoxes = 0;
    size_t colors = 0;
};

// Coins into 0..99999, the language into 0..4 (English otherwise), the selected machine
// and each entry's equipped claw, claw box and colour into their tables (else the first),
// mission prizes into the prize table (else the first prize). Entries past the machines
// are left as they are. Returns the path and old value of every repaired field.
std::vector<std::string> ValidateUser(User& user, std::span<const MachineTables> machines);

}  // namespace Nabtopia::Game
