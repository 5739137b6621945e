/*
 * Lists the player's saved games and lets one be loaded or deleted. Open asks the game service for
 * the slots, the answer is stored in slots_, and Fill redraws the whole panel from slots_ and
 * pendingDelete_; button presses arrive in OnButton, change that state and call Fill again. A
 * non-empty pendingDelete_ means the confirmation box is up. Service answers may come late, so the
 * callbacks look the screen up through Instance() instead of holding a pointer to it.
 */
#include "ui/SavedGamesScreen.h"

#include "core/GameManager.h"
#include "localization/ServiceTexts.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;
using ServiceTexts::Key;

namespace {
constexpr const char* kTemplate = "Prefabs/Ui/SavedGames";
}

SavedGamesScreen* SavedGamesScreen::Require() { return instance_ ? instance_ : MakeFromTemplate<SavedGamesScreen>(kTemplate); }

void SavedGamesScreen::Awake() { instance_ = this; }

void SavedGamesScreen::OnDestroy() {
    // Only the registered screen clears the pointer, so the end of another copy does not drop the
    // live one.
    if (instance_ == this) instance_ = nullptr;
}

int SavedGamesScreen::Language() const {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->user.language : 1;
}

Text* SavedGamesScreen::TextAt(std::string_view path) const {
    GameObject* o = gameObject().Find(path);
    return o ? o->GetComponent<Text>() : nullptr;
}

void SavedGamesScreen::Open(size_t maxSlots) {
    // The panel has kRows rows, so a larger request is cut down to that; the callback trims the
    // answer to the same number.
    maxSlots_ = std::min<size_t>(maxSlots, kRows);
    pendingDelete_.clear();
    slots_.clear();
    gameObject().SetActive(true);
    // The back key cancels a delete being confirmed, else closes the list.
    UiManager::RouteBackKeyTo(*this, [this] { return IsOpen(); }, [this] { OnButton(pendingDelete_.empty() ? "close" : "cancelDelete", -1); });
    ShowMessage("");
    Fill();
    listing_ = true;
    Services::Current().gameService().ListSavedGames(maxSlots_, [](ServiceStatus status, const std::vector<SavedGameMetadata>& slots) {
        // The screen may have been destroyed while the service was working.
        SavedGamesScreen* self = Instance();
        if (!self) return;
        self->listing_ = false;
        if (status != ServiceStatus::Success) Log::Warning("the saved games could not be listed: ", ToString(status));
        // A failed listing counts as an empty one, so no rows from an earlier answer stay on show.
        self->slots_ = status == ServiceStatus::Success ? slots : std::vector<SavedGameMetadata>{};
        if (self->slots_.size() > self->maxSlots_) self->slots_.resize(self->maxSlots_);
        self->Fill();
    });
}

void SavedGamesScreen::Close() {
    pendingDelete_.clear();
    gameObject().SetActive(false);
}

bool SavedGamesScreen::IsOpen() const { return gameObject().activeSelf(); }

void SavedGamesScreen::ShowMessage(std::string_view text) {
    if (Text* t = TextAt("Panel/Message")) t->SetText(std::string(text));
}

std::string SavedGamesScreen::DetailsLine(const SavedGameMetadata& slot, int language) {
    auto value = [&](const char* key) {
        // A detail the save does not carry is shown as "-", which keeps it apart from a real 0.
        auto it = slot.details.find(key);
        return it == slot.details.end() ? std::string("-") : std::to_string(it->second);
    };
    return std::string(ServiceTexts::Text(Key::Coins, language)) + " " + value("coins") + "   " +
           std::string(ServiceTexts::Text(Key::Score, language)) + " " + value("score") + "   " +
           std::string(ServiceTexts::Text(Key::Machines, language)) + " " + value("machines");
}

void SavedGamesScreen::Fill() {
    const int language = Language();
    if (Text* t = TextAt("Panel/Title")) t->SetText(std::string(ServiceTexts::Text(Key::SavedGamesTitle, language)));
    if (GameObject* empty = gameObject().Find("Panel/Empty")) {
        empty->SetActive(!listing_ && slots_.empty());
        if (Text* t = empty->GetComponent<Text>()) t->SetText(std::string(ServiceTexts::Text(Key::NoSavedGames, language)));
    }
    for (int i = 0; i < kRows; ++i) {
        const std::string row = "Panel/Row" + std::to_string(i);
        GameObject* o = gameObject().Find(row);
        if (!o) continue;
        // With two slots, rows 0 and 1 are filled and rows 2 to 4 are hidden.
        const bool shown = static_cast<size_t>(i) < slots_.size();
        o->SetActive(shown);
        if (!shown) continue;
        const SavedGameMetadata& slot = slots_[static_cast<size_t>(i)];
        std::string date = slot.savedAt;
        // Turns "2026-12-30T12:00" into "2026-12-30 12:00"; the size test keeps index 10 in range
        // for short or empty dates.
        if (date.size() > 10 && date[10] == 'T') date[10] = ' ';
        if (Text* t = TextAt(row + "/Date")) t->SetText(date);
        if (Text* t = TextAt(row + "/Details")) t->SetText(DetailsLine(slot, language));
        if (Text* t = TextAt(row + "/Delete/Text_Label")) t->SetText(std::string(ServiceTexts::Text(Key::Delete, language)));
    }
    if (Text* t = TextAt("Panel/Close/Text_Label")) t->SetText(std::string(ServiceTexts::Text(Key::Close, language)));
    if (GameObject* confirm = gameObject().Find("Panel/Confirm")) {
        confirm->SetActive(!pendingDelete_.empty());
        if (Text* t = TextAt("Panel/Confirm/Text")) t->SetText(std::string(ServiceTexts::Text(Key::ConfirmDelete, language)));
        if (Text* t = TextAt("Panel/Confirm/Yes/Text_Label")) t->SetText(std::string(ServiceTexts::Text(Key::Delete, language)));
        if (Text* t = TextAt("Panel/Confirm/No/Text_Label")) t->SetText(std::string(ServiceTexts::Text(Key::Cancel, language)));
    }
}

void SavedGamesScreen::OnButton(std::string_view action, int index) {
    const bool row = index >= 0 && static_cast<size_t>(index) < slots_.size();
    if (action == "close") {
        Close();
    } else if (action == "load" && row && pendingDelete_.empty()) {
        // A copy, because the handler may open this screen again and Open clears slots_.
        const SavedGameMetadata slot = slots_[static_cast<size_t>(index)];
        Close();
        if (GameManager* gm = GameManager::Instance()) gm->OnSavedGameSelected(true, slot);
    } else if (action == "delete" && row) {
        // The name is kept rather than the row, so the confirmation still means this game if the
        // list changes in between.
        pendingDelete_ = slots_[static_cast<size_t>(index)].name;
        Fill();
    } else if (action == "cancelDelete") {
        pendingDelete_.clear();
        Fill();
    } else if (action == "confirmDelete" && !pendingDelete_.empty()) {
        const std::string name = std::move(pendingDelete_);
        // Emptied before Fill so that the confirmation box goes away and a second press on it does
        // nothing.
        pendingDelete_.clear();
        Fill();
        // The name and the limit travel by value, since the answer may outlive the screen.
        const size_t max = maxSlots_;
        Services::Current().gameService().DeleteSavedGame(name, [name, max](ServiceStatus status) {
            if (status != ServiceStatus::Success)
                Log::Warning("the saved game \"", name, "\" could not be deleted: ", ToString(status));
            // Lists again after a failure as well as a success, but not when the player has closed
            // the screen, since Open would bring it back.
            if (SavedGamesScreen* self = Instance(); self && self->IsOpen()) self->Open(max);
        });
    }
}

}  // namespace Nabtopia::Game
