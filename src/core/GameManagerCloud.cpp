// The player state in the game service's saved games: the save dialog writes the state
// as it is now, the load dialog reads the slot picked in the service's list and replaces
// the state with it. Each ends by opening its result dialog.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/UserCodec.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/services/GameService.h"
#include "platform/services/Services.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

constexpr const char* kDefaultSlot = "nabtopia";
constexpr int kSaved = 22;
constexpr int kSaveFailed = 23;
constexpr int kLoaded = 27;
constexpr int kLoadFailed = 28;

void ShowResult(int kind) {
    if (SubPopupMaker* popup = SubPopupMaker::Instance()) popup->Show(kind);
}

}  // namespace

void GameManager::CloudSave() {
    const std::string slot = IsValidSlotName(selectedSaveName) ? selectedSaveName : kDefaultSlot;
    std::vector<uint8_t> bytes = EncodeUser(user);
    SavedGameMetadata details;
    details.details = {{"coins", user.coin}, {"score", user.score}, {"prizes", user.totalGetPrize}};
    Ref<GameManager> self = this;
    Services::Current().gameService().OpenSavedGame(
        slot, [self, bytes = std::move(bytes), details](ServiceStatus status, const SavedGameMetadata& opened) {
            if (!self) return;
            if (status != ServiceStatus::Success) {
                Log::Warning("cloud save: the slot could not be opened (", ToString(status), ")");
                ShowResult(kSaveFailed);
                return;
            }
            SavedGameMetadata slot = opened;
            slot.details = details.details;
            slot.sizeBytes = static_cast<int64_t>(bytes.size());
            Services::Current().gameService().CommitSavedGame(
                slot, bytes, [self](ServiceStatus committed, const SavedGameMetadata&) {
                    if (!self) return;
                    if (committed != ServiceStatus::Success)
                        Log::Warning("cloud save: the commit failed (", ToString(committed), ")");
                    ShowResult(committed == ServiceStatus::Success ? kSaved : kSaveFailed);
                });
        });
}

void GameManager::OpenSelectedSavedGame() {
    const std::string slot = IsValidSlotName(selectedSaveName) ? selectedSaveName : kDefaultSlot;
    Ref<GameManager> self = this;
    Services::Current().gameService().OpenSavedGame(slot, [self](ServiceStatus status, const SavedGameMetadata& opened) {
        if (!self) return;
        if (status != ServiceStatus::Success || !opened.exists) {
            ShowResult(kLoadFailed);
            return;
        }
        Services::Current().gameService().ReadSavedGame(
            opened, [self](ServiceStatus read, const std::vector<uint8_t>& bytes) {
                if (!self) return;
                if (read != ServiceStatus::Success) {
                    ShowResult(kLoadFailed);
                    return;
                }
                Nrbf::Result<User> loaded = DecodeUser(bytes);
                if (!loaded) {
                    Log::Warning("cloud load: the saved game does not decode: ", loaded.error().message);
                    ShowResult(kLoadFailed);
                    return;
                }
                // The loaded state replaces this one whole, then is kept locally too.
                self->user = std::move(loaded.value());
                self->UpgradeMachineData();
                self->ApplyMachineData();
                self->SaveUser(false);
                if (UiManager* ui = UiManager::Instance()) ui->InitializeUi();
                ShowResult(kLoaded);
            });
    });
}

}  // namespace Nabtopia::Game
