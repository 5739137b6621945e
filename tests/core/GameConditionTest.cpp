// The busy banner on the game's top bar: words by kind, a show during a fading hide
// stays, one pulse however often it is shown, the icon turning while shown.

#include <gtest/gtest.h>

#include "core/GameCondition.h"
#include "platform/anim/Tween.h"
#include "ui/ShellScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::ShellScene;

class GameConditionTest : public ShellScene {
protected:
    GameConditionTest() {
        Initialize();
        banner = ui->gameCondition.get();
    }
    GameCondition* banner = nullptr;
};

TEST_F(GameConditionTest, WordsByKindAndAnUnknownKindKeepsTheWord) {
    ASSERT_NE(banner, nullptr);
    banner->Show(static_cast<int>(ConditionKind::Saving));
    EXPECT_EQ(banner->label->text, "Saving");
    banner->Show(static_cast<int>(ConditionKind::Equipping));
    EXPECT_EQ(banner->label->text, "Equipping");
    banner->Show(5);
    EXPECT_EQ(banner->label->text, "Equipping");
    EXPECT_TRUE(banner->gameObject().activeSelf());
}

TEST_F(GameConditionTest, AShowDuringAFadingHideStaysShownWithOnePulse) {
    ASSERT_NE(banner, nullptr);
    banner->Show(1);
    Run(0.3);
    EXPECT_NEAR(banner->canvas->alpha(), 1.0f, 1e-4f);
    banner->Hide();
    Run(0.05);
    banner->Show(1);
    banner->Show(1);
    Run(0.5);
    EXPECT_TRUE(banner->gameObject().activeSelf());
    EXPECT_TRUE(banner->spinning);
    EXPECT_NEAR(banner->canvas->alpha(), 1.0f, 1e-4f);
    // The word pulses between half and full, from one tween only: two would fight and
    // leave it off the curve.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 40; ++i) {
        Run(1.0 / 60.0);
        lowest = std::min(lowest, banner->label->color().a);
        highest = std::max(highest, banner->label->color().a);
    }
    EXPECT_NEAR(lowest, 0.5f, 0.05f);
    EXPECT_NEAR(highest, 1.0f, 0.05f);

    // The icon turns while shown.
    const float before = banner->icon->localEulerAngles().z;
    Run(0.1);
    EXPECT_GT(std::abs(banner->icon->localEulerAngles().z - before), 5.0f);

    banner->Hide();
    Run(0.3);
    EXPECT_FALSE(banner->gameObject().activeSelf());
    EXPECT_FALSE(banner->spinning);
    EXPECT_FALSE(Tweens::IsTweening(banner->gameObject()));
}

}  // namespace
}  // namespace Nabtopia::Game
