// Saved-game slots of the game service: saving the player state to a slot and bringing
// one back. A slot is decoded and checked in memory first; only a whole, valid state
// replaces the running one, and the file it replaces is kept beside it.

#include <chrono>
#include <cmath>
#include <ctime>

#include "controls/ControlManager.h"
#include "controls/NabTopiaButton.h"
#include "core/DateTimeText.h"
#include "core/GameCondition.h"
#include "core/GameManager.h"
#include "core/SaveFile.h"
#include "core/SoundManager.h"
#include "core/UserCodec.h"
#include "core/UserValidation.h"
#include "localization/ServiceTexts.h"
#include "machine/ClawMachine.h"
#include "missions/Customize.h"
#include "missions/MissionMaker.h"
#include "missions/Prizes.h"
#include "platform/Log.h"
#include "platform/services/GameService.h"
#include "platform/services/Services.h"
#include "ui/AchievementsScreen.h"
#include "ui/SavedGamesScreen.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

// CloudSave uses this one slot name for each save, while a load takes whichever name was picked in
// the list.
constexpr const char* kSlotName = "NabTopia";
// Has to be the file SaveUser writes: saving to a slot reads it back after SaveUser, and an
// install writes the slot's bytes over it.
constexpr const char* kSaveFile = "player.dat";
// The file a slot replaced, kept until the next install.
constexpr const char* kBackupFile = "player.dat.before-slot";
// Used for the first opening of the list and for reopening it after a refused load, so both show
// the same number of slots.
constexpr size_t kListedSlots = 5;

// The values are the dialog numbers that SubPopupMaker::Show expects. The enum is unscoped so that
// they convert to int without a cast. 26 asks the player before a load; the other four are results
// and go through Finish.
enum Popup { kSaved = 22, kSaveFailed = 23, kConfirmLoad = 26, kLoaded = 27, kLoadFailed = 28 };

// Without a SubPopupMaker the request is dropped and the caller carries on, so no flow here may
// depend on the dialog having appeared.
void ShowPopup(int kind) {
    if (SubPopupMaker* popup = SubPopupMaker::Instance()) popup->Show(kind);
}

void HideCondition() {
    if (UiManager* ui = UiManager::Instance(); ui && ui->gameCondition) ui->gameCondition->Hide();
}

void SetInput(bool on) {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = on;
}

// Ends a save or a load: the banner goes and the result dialog comes.
void Finish(int popup) {
    HideCondition();
    ShowPopup(popup);
}

// The time of day as a duration since midnight, in 100-nanosecond units.
int64_t TimeOfDayTicks() {
    const LocalDateTime now = LocalNow();
    // The cast on the hour makes the whole sum 64-bit before the multiplication. 01:00:00 gives
    // 3600 * 10,000,000 = 36,000,000,000, which already exceeds a 32-bit int.
    return (static_cast<int64_t>(now.hour) * 3600 + now.minute * 60 + now.second) * 10'000'000;
}

// One NaN or infinite component is enough to reject the value. DecodeSlot uses both overloads to
// refuse a prize that could not be placed in a cabinet.
bool Finite(const Vector3Serializer& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const QuaternionSerializer& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// ---- saving ----

void GameManager::CloudSave() {
    if (!SignIn()) return;
    OpenSavedGameForSave(kSlotName);
}

void GameManager::OpenSavedGameForSave(const std::string& name) {
    // The manager may be gone when the answer comes (a scene change), so it is looked up then.
    Services::Current().gameService().OpenSavedGame(name, [](ServiceStatus status, const SavedGameMetadata& slot) {
        if (GameManager* gm = Instance()) gm->OnSavedGameOpenedForSave(status, slot);
    });
}

// Runs when the service answers, which may be later than the request. The state saved is therefore
// the one at this moment, not the one when the player asked.
void GameManager::OnSavedGameOpenedForSave(ServiceStatus status, const SavedGameMetadata& slot) {
    if (status != ServiceStatus::Success) {
        Log::Warning("the saved game \"", slot.name, "\" could not be opened: ", ToString(status));
        Finish(kSaveFailed);
        return;
    }
    // A slot holds what is on disk, so the disk must hold the state now.
    if (!SaveUser(gameScreen == 2)) {
        // After a failed save the file still holds the previous state, so going on would store old
        // progress in the slot and report it as saved.
        Finish(kSaveFailed);
        return;
    }
    // The slot receives the file's own bytes instead of a second encoding of the player state. An
    // install can then write them back to disk unchanged.
    std::optional<std::vector<uint8_t>> bytes = ReadAllBytes(GetSavePath(kSaveFile));
    // An empty file is refused here as well, because DecodeSlot would reject an empty slot at the
    // next load.
    if (!bytes || bytes->empty()) {
        Log::Error("the save file could not be read back for the saved game");
        Finish(kSaveFailed);
        return;
    }
    CommitSavedGame(slot, *bytes, TimeOfDayTicks());
}

void GameManager::CommitSavedGame(const SavedGameMetadata& slot, const std::vector<uint8_t>& bytes,
                                  int64_t playedTime) {
    // Works on a copy because the service's metadata is const. Starting from the opened slot keeps
    // the fields that are not set below, such as its name.
    SavedGameMetadata update = slot;
    update.playedTime = playedTime;
    update.description = "Saved game at " + FormatDateTimeText(LocalNow());
    // Counts the unlocked entries, not the entries themselves: five entries with two unlocked give
    // 2. The details come from the running state, which SaveUser has just written to the file.
    int64_t machinesOwned = 0;
    for (const SaveMachineData& m : user.myMachineData) machinesOwned += m.unLock ? 1 : 0;
    update.details = {{"coins", user.coin}, {"score", user.score}, {"machines", machinesOwned}};
    Services::Current().gameService().CommitSavedGame(update, bytes,
                                                      [](ServiceStatus status, const SavedGameMetadata& committed) {
                                                          if (GameManager* gm = Instance())
                                                              gm->OnCloudSaveCommitted(status, committed);
                                                      });
}

void GameManager::OnCloudSaveCommitted(ServiceStatus status, const SavedGameMetadata& slot) {
    if (status != ServiceStatus::Success)
        Log::Warning("the saved game \"", slot.name, "\" could not be stored: ", ToString(status));
    Finish(status == ServiceStatus::Success ? kSaved : kSaveFailed);
}

// ---- choosing a slot ----

void GameManager::ShowSavedGamesUI() {
    if (!SignIn()) return;
    if (SavedGamesScreen* screen = SavedGamesScreen::Require()) screen->Open(kListedSlots);
}

void GameManager::ShowAchievements() {
    if (!SignIn()) return;
    if (AchievementsScreen* screen = AchievementsScreen::Require()) screen->Open(AchievementsScreen::kPageAchievements);
}

void GameManager::ShowLeaderboard() {
    if (!SignIn()) return;
    if (AchievementsScreen* screen = AchievementsScreen::Require()) screen->Open(AchievementsScreen::kPageBoards);
}

void GameManager::OnSavedGameSelected(bool selected, const SavedGameMetadata& slot) {
    // A closed list or a nameless slot changes nothing: an earlier selection stays and input is
    // not touched.
    if (!selected || slot.name.empty()) return;
    // The name is kept on the manager because the question and the player's answer come later.
    // OpenSelectedSavedGame takes it from there.
    selectedSaveName = slot.name;
    // Input goes off so that nothing else can be pressed during the 0.4 seconds before the
    // question. ConfirmCloudLoad turns it back on itself when it refuses.
    SetInput(false);
    // The method is named by text, which the compiler does not check, so a rename has to be
    // repeated here.
    Invoke("ConfirmCloudLoad", 0.4f);
}

// Asked three times on the way to an install: before the question, after the answer and when the
// bytes arrive. Each wait in between leaves time to enter a machine or start a routine. The last
// condition keeps a second install from starting while one is running.
bool GameManager::CanLoadSlotNow() const {
    return gameScreen == 0 && !starting && !machineRoutine.IsRunning() && !cloudInstall.IsRunning();
}

void GameManager::ConfirmCloudLoad() {
    if (!CanLoadSlotNow()) {
        // Forgetting the name keeps a refused choice from being opened by a later confirmation.
        selectedSaveName.clear();
        SetInput(true);
        // The list opens again with the reason under its title.
        if (SavedGamesScreen* screen = SavedGamesScreen::Require()) {
            screen->Open(kListedSlots);
            screen->ShowMessage(ServiceTexts::Text(ServiceTexts::Key::LoadOnlyInLobby, user.language));
        }
        Log::Warning("a saved game is loaded only in the lobby");
        return;
    }
    ShowPopup(kConfirmLoad);
}

void GameManager::OpenSelectedSavedGame() {
    // The name is taken out of the member, so one choice is used for one load; a second call finds
    // it empty and ends in the failure dialog. The clear that follows is needed because a
    // moved-from string has no guaranteed content.
    const std::string name = std::move(selectedSaveName);
    selectedSaveName.clear();
    if (name.empty() || !CanLoadSlotNow()) {
        Finish(kLoadFailed);
        return;
    }
    Services::Current().gameService().OpenSavedGame(name, [](ServiceStatus status, const SavedGameMetadata& slot) {
        if (GameManager* gm = Instance()) gm->OnSavedGameOpenedForLoad(status, slot);
    });
}

void GameManager::OnSavedGameOpenedForLoad(ServiceStatus status, const SavedGameMetadata& slot) {
    // Opening can succeed for a name that has no stored slot. Saving accepts that, but a load has
    // nothing to read and stops here.
    if (status != ServiceStatus::Success || !slot.exists) {
        Log::Warning("the saved game \"", slot.name, "\" could not be opened: ",
                     status == ServiceStatus::Success ? "it does not exist" : ToString(status));
        Finish(kLoadFailed);
        return;
    }
    ReadSavedGame(slot);
}

void GameManager::ReadSavedGame(const SavedGameMetadata& slot) {
    Services::Current().gameService().ReadSavedGame(slot, [](ServiceStatus status, const std::vector<uint8_t>& bytes) {
        if (GameManager* gm = Instance()) gm->OnSavedGameRead(status, bytes);
    });
}

void GameManager::OnSavedGameRead(ServiceStatus status, const std::vector<uint8_t>& bytes) {
    if (status != ServiceStatus::Success) {
        Log::Warning("the saved game could not be read: ", ToString(status));
        Finish(kLoadFailed);
        return;
    }
    // The game may have left the lobby while the service was reading, and an install would then
    // empty a cabinet in play.
    if (!CanLoadSlotNow()) {
        Finish(kLoadFailed);
        return;
    }
    // The routine takes the bytes by value, so it owns a copy that outlives this callback. Keeping
    // the handle makes CanLoadSlotNow return false until the install has ended.
    cloudInstall = Routines::Start(ApplyCloudDataRoutine(bytes), Phase::Fixed, *this, "cloud-install");
}

// ---- installing a slot ----

std::optional<User> GameManager::DecodeSlot(std::span<const uint8_t> bytes, std::string* reason) const {
    // Each refusal leaves through this helper. The reason is optional: a caller that only wants a
    // yes or no may pass null.
    auto fail = [&](std::string why) -> std::optional<User> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("the slot is empty");
    Nrbf::Result<User> decoded = DecodeUser(bytes);
    if (!decoded) return fail(decoded.error().message);
    User slot = std::move(decoded.value());

    // One entry per configured machine, in the same order, so that index i means the same machine
    // here and in myMachineData. A machine that was not built still gets an entry, or the later
    // ones would shift.
    std::vector<MachineTables> tables;
    for (const ClawMachineInfo& info : machines) {
        MachineTables t;
        if (const ClawMachine* m = info.clawMachine.get())
            t = {m->prizes.size(), m->claws.size(), m->clawBoxes.size(), m->colors.size()};
        tables.push_back(t);
    }
    // The start-up repairs a damaged file of its own; a slot that needs repair is not the
    // state it claims to be, so it is refused instead.
    User check = slot;
    // ValidateUser repairs its argument and lists what it changed, so it gets the copy. An empty
    // list means the decoded state was already in range, and that untouched state is what gets
    // returned. The message names only the first repair.
    std::vector<std::string> repaired = ValidateUser(check, tables);
    if (!repaired.empty()) return fail("out of range: " + repaired.front());
    for (size_t i = 0; i < slot.myMachineData.size(); ++i) {
        const SaveMachineData& m = slot.myMachineData[i];
        const std::string at = "myMachineData[" + std::to_string(i) + "]";
        // The install and the mission pools work with exactly three missions. An entry whose
        // missions have not been set up may hold another number, and the pool step then skips it.
        if (m.initMission && m.currentMission.size() != 3) return fail(at + " runs missions without its mission list");
        // The slot may have more entries than this game has machines. For those there is no table,
        // so the index test below is skipped, but positions are still checked. With a table of 12
        // prizes, indices 0 to 11 pass, while 12 and -1 are refused.
        const size_t prizes = i < tables.size() ? tables[i].prizes : 0;
        for (const CurrentPrizeInfo& p : m.currentPrize) {
            if (!Finite(p.position) || !Finite(p.rotation)) return fail(at + " holds a prize at no position");
            if (i < tables.size() && (p.index < 0 || static_cast<size_t>(p.index) >= prizes))
                return fail(at + " holds prize " + std::to_string(p.index) + " outside its table");
        }
    }
    return slot;
}

Routine GameManager::ApplyCloudDataRoutine(std::vector<uint8_t> bytes) {
    // Everything that can refuse the slot happens before the running state is touched: decoding,
    // keeping the old file and writing the new one. Up to that point a failure ends with the game
    // as it was.
    std::string reason;
    std::optional<User> loaded = DecodeSlot(bytes, &reason);
    if (!loaded) {
        Log::Error("the saved game is not loaded (", reason, "); the game goes on as it was");
        Finish(kLoadFailed);
        co_return;
    }
    const std::string path = GetSavePath(kSaveFile);
    // Without a data folder there is no path; the slot is then installed in memory only, and the
    // save near the end is skipped too.
    if (!path.empty()) {
        // The state being replaced stays on disk beside the new one.
        if (std::optional<std::vector<uint8_t>> current = ReadAllBytes(path); current && !current->empty()) {
            // Must come before the write below, which replaces the only other copy of the current
            // progress.
            if (!WriteAllBytes(GetSavePath(kBackupFile), *current)) {
                Log::Error("the current save could not be kept before loading the saved game; nothing is loaded");
                Finish(kLoadFailed);
                co_return;
            }
        }
        if (!WriteAllBytes(path, bytes)) {
            Log::Error("the saved game could not be written to \"", path, "\"; nothing is loaded");
            Finish(kLoadFailed);
            co_return;
        }
    }
    // Input stays off across all the waits below, so the player cannot act on a half-installed
    // state. It comes back just before the result dialog.
    SetInput(false);

    // Step 0: what stays from this computer's state, and the cabinets emptied.
    const User before = user;
    // Sized by machine and filled with 0, so a machine without an entry in the old state counts as
    // having the first claw, box and colour. With three machines and two entries, the third keeps
    // 0.
    const size_t count = machines.size();
    std::vector<int> oldClaws(count, 0), oldClawBoxes(count, 0), oldColors(count, 0);
    for (size_t i = 0; i < count && i < before.myMachineData.size(); ++i) {
        oldClaws[i] = before.myMachineData[i].currentClaw;
        oldClawBoxes[i] = before.myMachineData[i].currentClawBox;
        oldColors[i] = before.myMachineData[i].currentColor;
    }
    for (ClawMachineInfo& info : machines) {
        ClawMachine* m = info.clawMachine.get();
        if (!m) continue;
        // The cabinets are emptied while the old state is still in place, so no prize of the old
        // state is left when RestorePrizes fills from the new one.
        m->Dispose();
        m->HideGiftBox(false);
    }
    co_await NextStep();

    // Step 1: the checked state replaces the running one.
    user = std::move(*loaded);
    co_await NextStep();

    // Step 2: grown to this game's machines, with this computer's values put back.
    UpgradeMachineData();
    // The slot's own values for these three are dropped. The machine id has to stay because the
    // install does not change currentMachine, and the two must keep naming the same machine.
    user.freeRewardLastTime = before.freeRewardLastTime;
    user.currMachineId = before.currMachineId;
    user.noAds = before.noAds;
    // A tutorial seen on either side is not shown again.
    user.tutorial = user.tutorial || before.tutorial;
    user.control02Tutorial = user.control02Tutorial || before.control02Tutorial;
    user.prizeShopTutorial = user.prizeShopTutorial || before.prizeShopTutorial;
    user.exchangeCoinTutorial = user.exchangeCoinTutorial || before.exchangeCoinTutorial;
    UiManager* ui = UiManager::Instance();
    if (ui) {
        if (!user.tutorial) ui->ShowControl01Tutorial(false);
        if (!user.control02Tutorial) ui->ShowControl02Tutorial(false);
        if (!user.exchangeCoinTutorial) ui->ShowExchangeCoinTutorial(false);
        if (!user.prizeShopTutorial) ui->ShowMissionSlotTutorial(false);
    }
    // Needs the lists already grown by UpgradeMachineData, and the old values captured in step 0,
    // since the player state now holds only the new ones.
    ReapplyMachineData(oldClaws, oldClawBoxes, oldColors);
    // Pools of the old missions are gone with Dispose; the loaded missions get fresh ones.
    for (size_t i = 0; i < count && i < user.myMachineData.size(); ++i) {
        ClawMachine* m = machines[i].clawMachine.get();
        const SaveMachineData& data = user.myMachineData[i];
        // The size test also guards the three reads below. Missions for prizes 4, 7 and 2 set the
        // pool indices to 4, 7 and 2.
        if (!m || data.currentMission.size() != 3) continue;
        for (size_t k = 0; k < 3; ++k) m->pooledPrizeIndex[k] = data.currentMission[k].prizeIndex;
    }
    // Reads the saved cabinet, so it has to follow the replaced player state and the reapplied
    // machine tables.
    RestorePrizes();
    if (ControlManager* controls = ControlManager::Instance()) controls->ResetLobbyRotation();
    if (SoundManager* sound = SoundManager::Instance()) sound->ApplySettings(true);
    if (ui) {
        // The row is found by its path in the scene. If an object on that path is renamed, the
        // sound settings still apply but the buttons keep their old look.
        if (GameObject* row = ui->gameObject().Find("Canvas_MainPopup/MainPopUpRoot/MainPopup/Settings/Audio/Button")) {
            // The order must match the row's children: the first is the music button, the second
            // the sounds button.
            const bool values[2] = {user.music, user.sounds};
            for (int b = 0; b < 2 && b < row->childCount(); ++b)
                if (NabTopiaButton* button = row->GetChild(b)->GetComponent<NabTopiaButton>()) button->SetToggle(values[b]);
        }
    }
    // Drops a language that was only being previewed, so the preview starts from the installed
    // one.
    previewLanguage = user.language;
    if (ui) {
        ui->ApplyLanguage();
        // The pages and the mission maker follow the installed state, not the one before.
        if (Customize* customize = ui->customize.get()) customize->ResetTempValues();
        if (Prizes* prizes = ui->prizes.get()) prizes->ResetFlags();
        if (MissionMaker* maker = ui->missionMaker.get())
            for (size_t i = 0; i < machines.size(); ++i) maker->PrepareMachine(static_cast<int>(i));
        ui->RefreshCoinAndScore();
    }
    ReportScore(0, user.score);
    if (ui) ui->RefreshNewBadges(2);
    // The kept values belong in the file too, and a later crash must not lose them.
    if (!path.empty() && !SaveUser(false)) Log::Error("the loaded saved game could not be saved with this computer's settings");
    // The file is already written at this point. Until the wait ends, the install still counts as
    // running and no other slot can be loaded.
    co_await WaitForSeconds(0.25f);

    // Step 3.
    SetInput(true);
    Finish(kLoaded);
}

// Brings the built machines in line with the player state. Unlock flags are copied outright, while
// claw, box and colour are changed only where they differ from what the machine wears now.
void GameManager::ReapplyMachineData(const std::vector<int>& oldClaws, const std::vector<int>& oldClawBoxes,
                                     const std::vector<int>& oldColors) {
    // Stops at the shorter of the two lists, so neither a machine without an entry nor an entry
    // without a machine is touched.
    const size_t count = std::min(machines.size(), user.myMachineData.size());
    for (size_t i = 0; i < count; ++i) {
        ClawMachine* m = machines[i].clawMachine.get();
        if (!m) continue;
        const SaveMachineData& data = user.myMachineData[i];
        const int oldClaw = i < oldClaws.size() ? oldClaws[i] : 0;
        const int oldBox = i < oldClawBoxes.size() ? oldClawBoxes[i] : 0;
        const int oldColor = i < oldColors.size() ? oldColors[i] : 0;
        // One loop serves four item types: `flag` returns a reference to the item's unlock field,
        // and the assignment writes through it. It stops at the shorter list, so with 10 items and
        // 8 saved flags, items 8 and 9 keep their own.
        auto copy = [](const StoredList<bool>& from, auto& items, auto flag) {
            for (size_t k = 0; k < items.size() && k < from.size(); ++k) flag(items[k]) = from[k];
        };
        copy(data.prizeUnlock, m->prizes, [](Prize& p) -> bool& { return p.unlock; });
        copy(data.clawUnlock, m->claws, [](Claws& c) -> bool& { return c.propInfo.unlock; });
        copy(data.clawBoxUnlock, m->clawBoxes, [](ClawBox& b) -> bool& { return b.propInfo.unlock; });
        copy(data.colorUnlock, m->colors, [](Mcolor& c) -> bool& { return c.propInfo.unlock; });
        // Equal ids mean the right claw already hangs. For old 2 and new 5, the id is first set to
        // 2 and then changed to 5.
        if (data.currentClaw != oldClaw) {
            // The old claw comes off first: it is the one hung now.
            m->machineInfo.currentClawid = oldClaw;
            m->ChangeClaw(data.currentClaw);
        }
        if (data.currentClawBox != oldBox) {
            // The same order as for the claw: the id must name the box now fitted before the
            // change.
            m->machineInfo.currentClawBoxId = oldBox;
            m->ChangeClawBox(data.currentClawBox);
        }
        // A colour has no old part to take off, so no previous id is set first.
        if (data.currentColor != oldColor) m->SetColor(data.currentColor);
    }
}

}  // namespace Nabtopia::Game
