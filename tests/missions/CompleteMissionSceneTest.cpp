#include <gtest/gtest.h>

#include "missions/CompleteMission.h"
#include "ui/ShellScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

using CompleteMissionInTheGameScene = Testing::ShellScene;

TEST_F(CompleteMissionInTheGameScene, TheScreenFindsItsPartsAndSpeaksThePlayersLanguage) {
    Initialize(0, 1);
    CompleteMission& screen = *ui->completeMission;
    EXPECT_FALSE(screen.gameObject().activeSelf());
    ASSERT_EQ(screen.slots.size(), 3u);
    for (const auto& s : screen.slots) {
        EXPECT_TRUE(s.iconPrize && s.iconRank && s.count && s.resultBonus);
        EXPECT_EQ(s.slotRectT[1]->localScale().x, 0.0f) << "the bonus face starts folded";
    }
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(screen.icons[i]) << i;
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(screen.groups[i]->alpha(), 0.0f) << i;
    EXPECT_TRUE(screen.totalText && screen.tripleBadge && screen.buttons[0] && screen.buttons[1]);
    EXPECT_EQ(screen.labels[0]->text, "Mission Complete");
    EXPECT_EQ(screen.labels[3]->text, "CoinsX3");
    EXPECT_EQ(screen.labels[4]->text, "Continue");
}

}  // namespace
}  // namespace Nabtopia::Game
