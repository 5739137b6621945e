/*
 * Checks the blinking face of pooled prizes: who has one, its timing, and what hiding and showing
 * do to it. FacialScene builds the pools, and a test shows a prize with SetActive, which starts
 * the routine. That routine moves the texture offset of the prize's own face material, where (0,
 * 0) is open and (0, -0.5) is shut, so the tests read the eyes from the offset.
 */
#include <gtest/gtest.h>

#include "machine/MachineScene.h"
#include "missions/PrizeFacial.h"
#include "platform/render/MeshRenderer.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::kStep;
using Testing::MachineScene;

// Pools built from the test cabinet: kind 0 has a face, kind 2 has none.
struct FacialScene : MachineScene {
    FacialScene() {
        EnterPlay();
        machine->BuildPrizePools(false);
        Step();
    }
    GameObject& Pooled(int kind, int i) { return *machine->prizes[static_cast<size_t>(kind)].prizesPool[static_cast<size_t>(i)].prize; }
};

TEST(PrizeFacial, APrizeWithoutAFaceLosesTheComponentQuietly) {
    FacialScene s;
    GameObject& plain = s.Pooled(2, 0);
    EXPECT_EQ(plain.GetComponent<PrizeFacial>(), nullptr);
    // Shown for longer than the longest wait between blinks, so that activation cannot bring the
    // component back unnoticed.
    plain.SetActive(true);
    s.Run(3.0);
    EXPECT_EQ(plain.GetComponent<PrizeFacial>(), nullptr);
}

TEST(PrizeFacial, BlinksShutForATenthOfASecondEvery2To2Point8Seconds) {
    FacialScene s;
    GameObject& prize = s.Pooled(0, 0);
    PrizeFacial& facial = *prize.GetComponent<PrizeFacial>();
    Renderer& face = *prize.FindChild("Face")->GetComponent<Renderer>();
    prize.SetActive(true);
    ASSERT_TRUE(facial.routine.IsRunning());
    EXPECT_EQ(face.sharedMaterial(), facial.faceMaterial.get()) << "the face wears its own instance";
    // Two prizes of one kind must not share a material, or one blink would shut the eyes of both.
    EXPECT_NE(facial.faceMaterial.get(), s.Pooled(0, 1).GetComponent<PrizeFacial>()->faceMaterial.get());
    EXPECT_EQ(facial.faceMaterial->mainTextureOffset(), (Vector2{0, 0}));

    // Time the open and shut spans over a few blinks.
    std::vector<double> openSpans, shutSpans;
    bool shut = false;
    double since = s.engine.time().time;
    // A full cycle lasts at most 2.8 + 0.1 = 2.9 seconds, so 12 seconds hold four of them, enough
    // for the minimum counts below.
    for (int i = 0; i < static_cast<int>(12.0 / kStep); ++i) {
        s.Step();
        const bool nowShut = facial.faceMaterial->mainTextureOffset() == Vector2{0, -0.5f};
        // A span is filed under the state that just ended, so shut changes only after the push.
        // The span still open at the end is dropped.
        if (nowShut != shut) {
            const double now = s.engine.time().time;
            (shut ? shutSpans : openSpans).push_back(now - since);
            since = now;
            shut = nowShut;
        }
    }
    ASSERT_GE(openSpans.size(), 4u);
    ASSERT_GE(shutSpans.size(), 3u);
    for (double span : openSpans) {
        // The offset is sampled once per step, so a measured span may be off by one step either
        // way.
        EXPECT_GE(span, 2.0 - kStep);
        EXPECT_LE(span, 2.8 + kStep);
    }
    for (double span : shutSpans) EXPECT_NEAR(span, 0.1, kStep + 1e-6);
}

TEST(PrizeFacial, HidingStopsTheBlinkAndShowingStartsWithOpenEyes) {
    FacialScene s;
    GameObject& prize = s.Pooled(0, 0);
    PrizeFacial& facial = *prize.GetComponent<PrizeFacial>();
    prize.SetActive(true);
    // Hide it while the eyes are shut.
    ASSERT_TRUE(s.RunUntil([&] { return facial.faceMaterial->mainTextureOffset() == Vector2{0, -0.5f}; }, 4.0));
    prize.SetActive(false);
    EXPECT_FALSE(facial.routine.IsRunning());
    // Longer than a whole blink cycle, so a routine that still ran would have moved the offset.
    s.Run(5.0);
    EXPECT_EQ(facial.faceMaterial->mainTextureOffset(), (Vector2{0, -0.5f}));
    prize.SetActive(true);
    EXPECT_TRUE(facial.routine.IsRunning());
    // Showing must reset the offset, or a prize reused from the pool would appear with the shut
    // eyes it was hidden with.
    EXPECT_EQ(facial.faceMaterial->mainTextureOffset(), (Vector2{0, 0}));
}

}  // namespace
}  // namespace Nabtopia::Game
