#pragma once
// The desktop's achievements and leaderboards: every prize of every machine as an
// achievement with its prize icon, locked or unlocked with its date (a prize the save has
// collected counts as unlocked, also when the game service never heard of it), and the
// two boards with their best values and dates. Made from "Prefabs/Ui/Achievements".

#include <string>
#include <string_view>
#include <vector>

#include "ui/ServicePanel.h"

namespace Nabtopia::Platform {
class GameService;
class Text;
}  // namespace Nabtopia::Platform

namespace Nabtopia::Game {

class GameManager;

struct AchievementRow {
    int machine = 0;
    int prize = 0;
    bool unlocked = false;
    std::string unlockedAt;  // "" when only the save knows
};

class AchievementsScreen : public ServicePanel {
    NAB_COMPONENT(AchievementsScreen)
public:
    static AchievementsScreen* Instance() { return instance_; }
    static AchievementsScreen* Require();
    static void Describe(Platform::Fields<AchievementsScreen>& f) {}
    static constexpr int kPageAchievements = 0;
    static constexpr int kPageBoards = 1;
    static constexpr int kBoardLines = 5;

    // One row per configured achievement id, machine by machine.
    static std::vector<AchievementRow> Rows(const GameManager& gm, const Platform::GameService& service);

    void Awake() override;
    void OnDestroy() override;
    void Open(int page);
    void Close();
    bool IsOpen() const;
    void OnButton(std::string_view action, int index) override;

    const std::vector<AchievementRow>& rows() const { return rows_; }
    int page() const { return page_; }

private:
    void Fill();
    void FillCells(int language);
    void FillBoards(int language);
    void ShowDetail(int index, int language);
    Platform::Text* TextAt(std::string_view path) const;

    std::vector<AchievementRow> rows_;
    int page_ = 0;
    static inline AchievementsScreen* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
