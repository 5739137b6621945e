/*
 * Checks the mission-complete screen inside the shell scene: its parts are found, its labels carry
 * the expected words and its cards fit the canvas. Both tests call Initialize first and then take
 * the screen from the ui. One reads the resting state while the screen is inactive; the other
 * switches it on and runs a frame before it measures.
 */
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

TEST_F(CompleteMissionInTheGameScene, TheThreeCardsStandSideBySideInsideTheScreen) {
    Initialize(0, 1);
    CompleteMission& screen = *ui->completeMission;
    screen.gameObject().SetActive(true);
    // The corners are read only after a full frame with the screen active, so that layout done
    // during a frame counts.
    engine.RunFrame(1.0 / 60.0);
    // The screen's own rectangle spans the canvas.
    Vector3 k[4];
    screen.gameObject().rectTransform()->GetWorldCorners(k);
    // Corners 0 and 2 lie diagonally opposite, so their x values are the left and right edges.
    const float left = k[0].x, right = k[2].x;
    float previousRight = left;
    for (size_t i = 0; i < screen.slots.size(); ++i) {
        screen.slots[i].slotRectT[0]->parent()->gameObject().rectTransform()->GetWorldCorners(k);
        // previousRight starts at the screen's left edge, so the first card is held against the
        // screen and each later one against its neighbour. Touching edges pass, an overlap fails.
        EXPECT_GE(k[0].x, previousRight) << "card " << i;
        EXPECT_LE(k[2].x, right) << "card " << i;
        previousRight = k[2].x;
    }
    // Centred: as much room on the left of the first as on the right of the last.
    screen.slots[0].slotRectT[0]->parent()->gameObject().rectTransform()->GetWorldCorners(k);
    const float before = k[0].x - left;
    EXPECT_NEAR(before, right - previousRight, 2.0f);
}

}  // namespace
}  // namespace Nabtopia::Game
