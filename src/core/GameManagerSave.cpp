// The player state's life outside the run: per-machine entries built and grown against
// the machines' tables, and the save file "player.dat".

#include <algorithm>

#include "core/DateTimeText.h"
#include "core/GameManager.h"
#include "core/SaveFile.h"
#include "core/SystemLanguage.h"
#include "core/UserCodec.h"
#include "localization/TextTables.h"
#include "machine/ClawMachine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

constexpr std::string_view kSaveFileName = "player.dat";
// A save that was read but does not decode is moved here (".damaged.2", ... when taken),
// so the next save cannot destroy the player's only copy.
constexpr std::string_view kDamagedSuffix = ".damaged";

// Prizes every player owns from the start: machine, then prize indices.
struct StartingUnlock {
    size_t machine;
    size_t prizes[3];
};
constexpr StartingUnlock kStartingUnlocks[] = {{0, {3, 12, 13}}, {1, {7, 3, 6}}};

template <class T>
void PadTo(std::vector<T>& list, size_t size, T value) {
    if (list.size() < size) list.resize(size, value);
}

// Items added by an upgrade are locked and marked new, whatever the table says.
void GrowOwned(std::vector<bool>& unlock, std::vector<bool>& isNew, size_t table) {
    const size_t missing = table > unlock.size() ? table - unlock.size() : 0;
    unlock.insert(unlock.end(), missing, false);
    isNew.insert(isNew.end(), missing, true);
    // A list that fell out of step with its partner (an edited or foreign file) is
    // still brought up to the table, so every reader can index it.
    PadTo(unlock, table, false);
    PadTo(isNew, table, true);
}

void GrowPrizes(SaveMachineData& data, size_t table) {
    const size_t missing = table > data.collection.size() ? table - data.collection.size() : 0;
    data.prizeUnlock.insert(data.prizeUnlock.end(), missing, false);
    data.newPrize.insert(data.newPrize.end(), missing, true);
    data.collection.insert(data.collection.end(), missing, false);
    data.newCollection.insert(data.newCollection.end(), missing, false);
    data.collectionCount.insert(data.collectionCount.end(), missing, 0);
    PadTo(data.prizeUnlock, table, false);
    PadTo(data.newPrize, table, true);
    PadTo(data.collection, table, false);
    PadTo(data.newCollection, table, false);
    PadTo(data.collectionCount, table, int32_t{0});
}

// Copies a saved owned-list into the table's flags, over the table's length.
template <class Item, class Flag>
void CopyOwned(const std::vector<bool>& saved, std::vector<Item>& table, Flag flag) {
    const size_t n = std::min(saved.size(), table.size());
    for (size_t k = 0; k < n; ++k) flag(table[k]) = saved[k];
}

}  // namespace

// ---- per-machine entries ----

void GameManager::CreateMachineData(int machine) {
    ClawMachine* m = machine >= 0 && machine < static_cast<int>(machines.size())
                         ? machines[static_cast<size_t>(machine)].clawMachine.get()
                         : nullptr;
    if (!m) Log::Warning("machine ", machine, " has no built cabinet; its save entry starts with empty tables");
    SaveMachineData data;
    if (m) {
        for (const Prize& prize : m->prizes) {
            data.prizeUnlock.push_back(prize.unlock);
            data.newPrize.push_back(false);
            data.collection.push_back(false);
            data.newCollection.push_back(false);
            data.collectionCount.push_back(0);
        }
    }
    data.currentMission.assign(3, MissionInfo{});
    if (m) {
        for (const Claws& claw : m->claws) {
            data.clawUnlock.push_back(claw.propInfo.unlock);
            data.newClaw.push_back(false);
        }
        for (const ClawBox& box : m->clawBoxes) {
            data.clawBoxUnlock.push_back(box.propInfo.unlock);
            data.newClawBox.push_back(false);
        }
        for (const Mcolor& color : m->colors) {
            data.colorUnlock.push_back(color.propInfo.unlock);
            data.newColor.push_back(false);
        }
    }
    user.myMachineData.push_back(std::move(data));
}

void GameManager::UpgradeMachineData() {
    const size_t count = machines.size();
    if (user.myMachineData.size() < count) {
        for (size_t k = user.myMachineData.size(); k < count; ++k) CreateMachineData(static_cast<int>(k));
        newMachine = true;
        newMachineIndex = static_cast<int>(count) - 1;
        if (UiManager* ui = UiManager::Instance()) ui->SetMachineNewBadge(true);
    } else if (newMachine) {
        if (UiManager* ui = UiManager::Instance()) ui->SetMachineNewBadge(true);
    }
    for (size_t i = 0; i < count; ++i) {
        SaveMachineData& data = user.myMachineData[i];
        if (ClawMachine* m = machines[i].clawMachine.get()) {
            GrowOwned(data.clawUnlock, data.newClaw, m->claws.size());
            GrowOwned(data.clawBoxUnlock, data.newClawBox, m->clawBoxes.size());
            GrowOwned(data.colorUnlock, data.newColor, m->colors.size());
            GrowPrizes(data, m->prizes.size());
        }
        // Every reader takes the three missions by index; a file without them gets
        // three empty ones.
        PadTo(data.currentMission, size_t{3}, MissionInfo{});
    }
}

void GameManager::ApplyFirstPlayDefaults() {
    if (user.saveLastTime.empty()) user.saveLastTime = FormatDateTimeText(LocalNow());
    if (user.freeRewardLastTime.empty()) user.freeRewardLastTime = FormatDateTimeText(LocalNow());
    for (size_t i = 0; i < machines.size(); ++i) CreateMachineData(static_cast<int>(i));
    user.language = LanguageIndex(DesktopLanguage());
}

void GameManager::ApplyStartingPrizeUnlocks() {
    if (user.checkPrize) return;
    for (const StartingUnlock& unlock : kStartingUnlocks) {
        if (unlock.machine >= user.myMachineData.size()) continue;
        std::vector<bool>& owned = user.myMachineData[unlock.machine].prizeUnlock;
        for (size_t prize : unlock.prizes)
            if (prize < owned.size()) owned[prize] = true;
    }
    user.checkPrize = true;
}

void GameManager::ApplyMachineData() {
    const size_t count = std::min(machines.size(), user.myMachineData.size());
    for (size_t i = 0; i < count; ++i) {
        ClawMachine* m = machines[i].clawMachine.get();
        if (!m) continue;
        const SaveMachineData& data = user.myMachineData[i];
        m->machineInfo.currentClawid = data.currentClaw;
        m->machineInfo.currentClawBoxId = data.currentClawBox;
        m->machineInfo.currentColorId = data.currentColor;
        CopyOwned(data.prizeUnlock, m->prizes, [](Prize& p) -> bool& { return p.unlock; });
        CopyOwned(data.clawUnlock, m->claws, [](Claws& c) -> bool& { return c.propInfo.unlock; });
        CopyOwned(data.clawBoxUnlock, m->clawBoxes, [](ClawBox& b) -> bool& { return b.propInfo.unlock; });
        CopyOwned(data.colorUnlock, m->colors, [](Mcolor& c) -> bool& { return c.propInfo.unlock; });
        m->AttachClaw(data.currentClaw);
        m->SetClawBox(data.currentClawBox);
        m->SetColor(data.currentColor);
    }
}

// ---- the save file ----

std::string GameManager::GetSavePath(std::string_view fileName) const {
    Engine* engine = Engine::Current();
    if (!engine || engine->options().dataDir.empty()) return {};
    return SavePathFor(SavePlatform::Desktop, engine->options().dataDir, fileName);
}

void GameManager::KeepDamagedSave(const std::string& path, const std::string& reason) {
    std::string error;
    if (std::optional<std::string> kept = MoveAsideWithoutReplacing(path, path + std::string(kDamagedSuffix), &error)) {
        keptDamagedSave = *kept;
        Log::Error("the save file \"", path, "\" cannot be loaded (", reason, "); kept as \"", *kept,
                   "\", starting with the configured player state");
        return;
    }
    // It stays where it is, so it must not be saved over either.
    saveUnreadable = true;
    Log::Error("the save file \"", path, "\" cannot be loaded (", reason, ") and cannot be put aside (", error,
               "); nothing will be saved over it in this run");
}

std::string_view GameManager::SaveUnreadableMessage() const {
    const int language = user.language >= 0 && user.language < kLanguageCount ? user.language : English;
    return TextTables::desktopMessages[0][static_cast<size_t>(language)];
}

bool GameManager::SaveUser(bool storePrizes) {
    if (saveUnreadable) {
        Log::Error("the player state is not saved: the save file could not be read at the start and is left as it is");
        return false;
    }
    if (storePrizes) StorePrizeStates();
    user.saveLastTime = FormatDateTimeText(LocalNow());
    const std::string path = GetSavePath(kSaveFileName);
    if (path.empty()) {
        Log::Error("the player state cannot be saved: there is no persistent data folder");
        return false;
    }
    const std::vector<uint8_t> bytes = EncodeUser(user);
    std::string error;
    if (!WriteWholeFileAtomically(path, bytes, &error)) {
        Log::Error("the player state cannot be saved: ", error);
        return false;
    }
    return true;
}

Routine GameManager::SaveUserRoutine(bool storePrizes, float delay) {
    // A failed write ends the routine here; the caller goes on without the pause.
    if (!SaveUser(storePrizes)) co_return;
    co_await WaitForSeconds(delay);
}

Routine GameManager::LoadUserRoutine() {
    const std::string path = GetSavePath(kSaveFileName);
    if (!path.empty()) {
        FileRead file = ReadFileBounded(path);
        switch (file.status) {
            case FileReadStatus::Missing: break;
            case FileReadStatus::Unreadable:
                // Not damaged, only out of reach (permissions, a read error): the player's
                // progress may be whole in it, so it stays and nothing replaces it.
                saveUnreadable = true;
                Log::Error("the save file \"", path, "\" cannot be read (", file.error,
                           "); it is left as it is and nothing will be saved over it in this run");
                break;
            case FileReadStatus::TooLarge: KeepDamagedSave(path, file.error); break;
            case FileReadStatus::Read: {
                // A length-0 file holds no state: the starting state stays, as without a file.
                if (file.bytes.empty()) break;
                Nrbf::Result<User> decoded = DecodeUser(file.bytes);
                if (decoded)
                    user = std::move(decoded.value());
                else
                    KeepDamagedSave(path, decoded.error().message);
                break;
            }
        }
    }
    co_await NextStep();
}

void GameManager::SaveAndQuit() {
    // Quitting after a failed save would throw away the unsaved progress; the failure is
    // in the log and the game goes on. With a save that could not be read nothing can be
    // saved in this run, and the player was told so.
    if (!saveUnreadable && !SaveUser(gameScreen == 2)) return;
    if (Engine* engine = Engine::Current()) engine->Quit();
}

std::optional<std::vector<uint8_t>> GameManager::ReadAllBytes(const std::string& path) {
    return ReadWholeFile(path);
}

bool GameManager::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
    return WriteWholeFileAtomically(path, bytes);
}

}  // namespace Nabtopia::Game
