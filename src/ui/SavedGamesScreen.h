#pragma once
// The saved-games list of the desktop's game service: up to five slots, newest first,
// each with its date, coins, score and number of machines; a slot is picked to load it
// or deleted after a confirmation. Made from "Prefabs/Ui/SavedGames" on first use.

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/GameService.h"
#include "ui/ServicePanel.h"

namespace Nabtopia::Platform {
class Text;
}

namespace Nabtopia::Game {

class SavedGamesScreen : public ServicePanel {
    NAB_COMPONENT(SavedGamesScreen)
public:
    static SavedGamesScreen* Instance() { return instance_; }
    // The screen of the scene, made from its template under the interface when missing.
    static SavedGamesScreen* Require();
    static void Describe(Platform::Fields<SavedGamesScreen>& f) {}
    static constexpr int kRows = 5;

    void Awake() override;
    void OnDestroy() override;

    // Shows the screen and asks the service for the slots; they fill in when they come.
    void Open(size_t maxSlots);
    void Close();
    bool IsOpen() const;
    // A line under the title (why a pick was not loaded ...).
    void ShowMessage(std::string_view text);
    void OnButton(std::string_view action, int index) override;

    const std::vector<Platform::SavedGameMetadata>& slots() const { return slots_; }
    const std::string& pendingDelete() const { return pendingDelete_; }
    // The slot line as the list shows it: "2026-12-30 12:00  Coins 500 · Score 10 · Machines 2".
    static std::string DetailsLine(const Platform::SavedGameMetadata& slot, int language);

private:
    void Fill();
    Platform::Text* TextAt(std::string_view path) const;
    int Language() const;

    std::vector<Platform::SavedGameMetadata> slots_;
    std::string pendingDelete_;
    size_t maxSlots_ = kRows;
    bool listing_ = false;
    static inline SavedGamesScreen* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
