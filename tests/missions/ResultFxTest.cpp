/*
 * Plays the combo and mission-complete banners in the shell's scene and checks their pictures,
 * position and disappearance. Frames records the label's picture as an index into labelSprites,
 * and only when it changes, so the blinking can be checked without fixing how long each picture
 * stays.
 */
#include <gtest/gtest.h>

#include "missions/ResultFx.h"
#include "ui/ShellScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

class ResultFxInTheGameScene : public Testing::ShellScene {
protected:
    ResultFx& Fx() { return *ui->resultFx; }
    // The label pictures shown while stepping for `seconds`, each change once.
    std::vector<int> Frames(double seconds) {
        std::vector<int> out;
        // Adding 0.5 rounds to the nearest frame; a quotient just under 60 would otherwise be cut
        // to 59.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame(kFrame);
            if (!Fx().gameObject().activeSelf()) break;
            const auto& sprites = Fx().labelSprites;
            // A picture outside the list gives the list's size, 10 here, which no tier expects.
            const int at = static_cast<int>(std::find(sprites.begin(), sprites.end(), Fx().label->sprite) - sprites.begin());
            if (out.empty() || out.back() != at) out.push_back(at);
        }
        return out;
    }
};

TEST_F(ResultFxInTheGameScene, BannersBlinkTheirTierAndHideThemselves) {
    Initialize();
    Run(0.1);
    ASSERT_EQ(Fx().labelSprites.size(), 10u);
    ASSERT_EQ(Fx().countSprites.size(), 3u);
    EXPECT_FALSE(Fx().gameObject().activeSelf());
    // Tier t blinks between pictures 2t and 2t + 1, so tier 4 uses 8 and 9.
    for (auto [tier, base, lit] : std::vector<std::tuple<int, int, int>>{{0, 0, 1}, {4, 8, 9}, {2, 4, 5}}) {
        Fx().ShowCombo(tier);
        const std::vector<int> frames = Frames(1.0);
        ASSERT_GE(frames.size(), 3u) << tier;
        for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], i % 2 == 0 ? base : lit) << tier;
        Run(0.5);
        EXPECT_FALSE(Fx().gameObject().activeSelf()) << "the combo banner is gone after about 1.3 s";
    }
    Fx().ShowMissionComplete(1, 3);
    EXPECT_EQ(Fx().completeImage->sprite, Fx().countSprites[1]);
    EXPECT_TRUE(Fx().complete->gameObject().activeSelf());
    Run(1.0);
    EXPECT_NEAR(Fx().complete->anchoredPosition.x, 0.0f, 1e-3f) << "slid in from the right";
    Run(1.0);
    EXPECT_FALSE(Fx().gameObject().activeSelf());
    EXPECT_FALSE(Fx().complete->gameObject().activeSelf());
    EXPECT_EQ(Log::Captured().find("error:"), std::string::npos) << Log::Captured();
}

}  // namespace
}  // namespace Nabtopia::Game
