// One interface effect once spawned: the rising number and the flyer's bow to its slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/UiFxScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::UiFxScene;

TEST(UiFx, ShownWithoutBeingArmedItHidesAtOnce) {
    UiFxScene s;
    FxManager* fx = s.CreateFx();
    for (const auto& e : fx->uiFx) {
        UiFx& c = *e.pool[0];
        c.gameObject().SetActive(true);
        EXPECT_FALSE(c.gameObject().activeSelf());
    }
}

TEST(UiFx, CanvasPositionIsTheViewportPointScaledToTheCanvas) {
    UiFxScene s;
    UiFx& c = *s.CreateFx()->uiFx[0].pool[0];
    const Vector2 screen = RectTransform::RootSize();
    const Vector3 points[] = {{0, 1.2f, 0}, {0.5f, 0.3f, 1.0f}, {-1.0f, 2.0f, 0.5f}};
    for (const Vector3& p : points) {
        Vector3 v = s.camera->WorldToViewportPoint(p);
        Vector2 got = c.CanvasPosition(p);
        EXPECT_NEAR(got.x, v.x * screen.x - screen.x / 2, 1e-3f);
        EXPECT_NEAR(got.y, v.y * screen.y - screen.y / 2, 1e-3f);
    }
    // The camera looks at its own height straight ahead: the middle of the screen.
    Vector2 centre = c.CanvasPosition({0, 1.2f, 0});
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.y, 0, 1e-3f);
}

TEST(UiFx, TheNumberRisesFadesAndHidesAfterItsTime) {
    UiFxScene s;
    FxManager* fx = s.CreateFx();
    const Vector3 prize{0.3f, 0.6f, 0.2f};
    fx->SpawnUiText(0, 2, prize);
    UiFx& c = *fx->uiFx[0].pool[0];
    ASSERT_TRUE(c.gameObject().activeSelf());
    Vector2 expected = c.CanvasPosition(prize);
    EXPECT_NEAR(c.rect->anchoredPosition.x, expected.x, 1e-3f);
    EXPECT_NEAR(c.rect->anchoredPosition.y, expected.y, 1e-3f);
    EXPECT_NEAR(c.textRect->anchoredPosition.y, 0.0f, 1e-3f);

    s.Run(0.25);
    float midRise = c.textRect->anchoredPosition.y;
    EXPECT_GT(midRise, 20.0f) << "easeOutSine is past half way at half time";
    EXPECT_LT(midRise, 40.0f);
    EXPECT_FLOAT_EQ(c.group->alpha(), 1.0f);
    s.Run(0.3);  // 0.55 s: risen, fading
    EXPECT_NEAR(c.textRect->anchoredPosition.y, 40.0f, 1e-3f);
    EXPECT_LT(c.group->alpha(), 1.0f);
    EXPECT_GT(c.group->alpha(), 0.5f);
    s.Run(0.2);  // 0.75 s
    EXPECT_TRUE(c.gameObject().activeSelf());
    EXPECT_LT(c.group->alpha(), 0.5f);
    s.Run(0.15);  // 0.9 s: over
    EXPECT_FALSE(c.gameObject().activeSelf());
    EXPECT_FALSE(c.armed);
    EXPECT_FLOAT_EQ(c.group->alpha(), 1.0f) << "ready to show again";

    // Shown again it starts from the bottom, whole.
    fx->SpawnUiText(0, 3, prize);
    EXPECT_NEAR(c.textRect->anchoredPosition.y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(c.group->alpha(), 1.0f);
}

// Anchored positions of one flight, one per fixed step.
std::vector<Vector2> RecordFlight(UiFxScene& s, UiFx& c) {
    std::vector<Vector2> path;
    while (c.armed) {
        path.push_back(c.rect->anchoredPosition);
        s.engine.RunFrame(s.engine.time().fixedDeltaTime);
    }
    return path;
}

// The bow of a flight: the sideways offset at step k is 2 h (t - t^2), t = k dt / 0.35.
float BowOf(const std::vector<Vector2>& path, Vector2 start, Vector2 end, float dt) {
    size_t k = path.size() / 2;
    float t = static_cast<float>(k) * dt / UiFx::flightSeconds;
    float straight = start.x + (end.x - start.x) * t;
    return (path[k].x - straight) / (2.0f * (t - t * t));
}

TEST(UiFx, AFlyerBowsSidewaysToWhereItsSlotWasWhenItLeft) {
    UiFxScene s;
    FxManager* fx = s.CreateFx();
    const float dt = s.engine.time().fixedDeltaTime;
    const Vector3 prize{0.0f, 0.5f, 0.0f};
    int arrived = 0;
    fx->SpawnUiFx(prize, s.slot, 1, [&](int) { ++arrived; });
    UiFx& c = *fx->uiFx[1].pool[0];
    const Vector2 start = c.CanvasPosition(prize);
    const Vector2 end{s.slot->position().x, s.slot->position().y};
    // The slot moves away after the start; the path does not follow it.
    s.slot->SetAnchoredPosition({300, -300});
    std::vector<Vector2> path = RecordFlight(s, c);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(path.size(), static_cast<size_t>(std::ceil(UiFx::flightSeconds / dt - 1e-4)));
    EXPECT_NEAR(path.front().x, start.x, 1e-2f);
    EXPECT_NEAR(path.front().y, start.y, 1e-2f);
    // The last step stands just short of the slot it left for.
    EXPECT_LT(std::fabs(path.back().y - end.y), std::fabs(start.y - end.y) * 0.1f);
    float h = BowOf(path, start, end, dt);
    const float* offsets = UiFx::arcOffsets;
    EXPECT_TRUE(std::any_of(offsets, offsets + 5, [&](float o) { return std::fabs(o - h) < 0.5f; })) << h;
    // Heights follow the straight line: the bow is sideways only.
    for (size_t k = 0; k < path.size(); ++k) {
        float t = static_cast<float>(k) * dt / UiFx::flightSeconds;
        EXPECT_NEAR(path[k].y, start.y + (end.y - start.y) * t, 1e-2f) << k;
    }
}

TEST(UiFx, FlightsInARowRarelyRepeatTheirBow) {
    UiFxScene s;
    FxManager* fx = s.CreateFx({1, 1, 1, 1, 1});
    UiFx& c = *fx->uiFx[1].pool[0];
    c.random.seed(7);
    const float dt = s.engine.time().fixedDeltaTime;
    const Vector3 prize{0.0f, 0.5f, 0.0f};
    const Vector2 end{s.slot->position().x, s.slot->position().y};
    std::vector<float> bows;
    for (int i = 0; i < 150; ++i) {
        fx->SpawnUiFx(prize, s.slot, 0, nullptr);
        const Vector2 start = c.CanvasPosition(prize);
        bows.push_back(BowOf(RecordFlight(s, c), start, end, dt));
        s.Run(0.6);
    }
    int repeats = 0;
    std::vector<int> used(5, 0);
    for (size_t i = 0; i < bows.size(); ++i) {
        auto it = std::find_if(UiFx::arcOffsets, UiFx::arcOffsets + 5, [&](float o) { return std::fabs(o - bows[i]) < 0.5f; });
        ASSERT_NE(it, UiFx::arcOffsets + 5) << bows[i];
        ++used[static_cast<size_t>(it - UiFx::arcOffsets)];
        if (i == 0 || std::fabs(bows[i] - bows[i - 1]) > 0.5f) continue;
        ++repeats;
    }
    // One in 25 by the rule; one in 5 without it.
    EXPECT_LT(repeats, 15);
    for (int n : used) EXPECT_GT(n, 10);
}

}  // namespace
}  // namespace Nabtopia::Game
