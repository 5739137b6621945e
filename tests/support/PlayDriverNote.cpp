// What a player keeps between plays, remembered by one step and compared by a later one
// (after a quit and a restart, say), when the play in between is not known in advance.

#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "support/PlayDriver.h"

namespace Nabtopia::Game::Testing {

// Reads the four values from the live game manager at the moment of the call, so Note and AsNoted
// measure them the same way. Gives nothing when the game is stopped or has no manager.
std::optional<PlayDriver::Kept> PlayDriver::KeptNow() const {
    GameManager* gm = GameManager::Instance();
    if (!running() || !gm) return std::nullopt;
    Kept k{gm->user.coin, gm->user.totalGetPrize, gm->user.currMachineId, 0};
    const int m = gm->user.currMachineId;
    // A machine number outside the list, or an entry with no claw machine, leaves the cabinet
    // count at 0; the number itself is still kept and compared.
    if (m >= 0 && m < static_cast<int>(gm->machines.size()))
        if (const ClawMachine* machine = gm->machines[static_cast<size_t>(m)].clawMachine.get())
            k.cabinetPrizes = static_cast<int>(machine->livePrizes.size());
    return k;
}

PlayCheck PlayDriver::Note() {
    // Replaces an earlier note even on failure, so after a failed call AsNoted has nothing to
    // compare with.
    noted_ = KeptNow();
    if (!noted_) return PlayCheck::Fail("the game is not running (start it first)");
    return PlayCheck::Pass("noted coins " + std::to_string(noted_->coins) + ", prizes won " +
                           std::to_string(noted_->prizesWon) + ", machine " + std::to_string(noted_->machine) +
                           " with " + std::to_string(noted_->cabinetPrizes) + " prizes in its cabinet");
}

PlayCheck PlayDriver::AsNoted() const {
    if (!noted_) return PlayCheck::Fail("nothing was noted");
    const std::optional<Kept> now = KeptNow();
    if (!now) return PlayCheck::Fail("the game is not running");
    std::string differs;
    // Appends one entry per difference: 120 coins noted and 95 now give "coins 95 (noted 120)",
    // and a further difference follows after a comma.
    auto compare = [&](const char* what, int was, int is) {
        if (was != is)
            differs += std::string(differs.empty() ? "" : ", ") + what + " " + std::to_string(is) + " (noted " +
                       std::to_string(was) + ")";
    };
    compare("coins", noted_->coins, now->coins);
    compare("prizes won", noted_->prizesWon, now->prizesWon);
    compare("machine", noted_->machine, now->machine);
    compare("prizes in the cabinet", noted_->cabinetPrizes, now->cabinetPrizes);
    return differs.empty() ? PlayCheck::Pass() : PlayCheck::Fail(differs);
}

}  // namespace Nabtopia::Game::Testing
