#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "machine/ClawStopTrigger.h"
#include "machine/GrabStatisticsPlayer.h"
#include "machine/MachineScene.h"
#include "machine/RopeHide.h"
#include "platform/physics/Collider.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::kStep;
using Testing::MachineScene;
using Testing::SoundScene;

// A prize within the carriage's reach, lying well away from the basket: a clear target
// for an aimed grab.
CurrPrizeInfo& TargetPrize(ClawMachine& m) {
    CurrPrizeInfo* best = nullptr;
    for (CurrPrizeInfo& p : m.livePrizes) {
        const Vector3 at = p.prizeT->position();
        if (at.x > m.xLimits[1] || at.z > m.zLimits[1]) continue;
        if (!best || at.x > best->prizeT->position().x) best = &p;
    }
    return *best;
}

ClawStopTrigger& StopTriggerOf(Claw& claw) { return *claw.stopTriggerGo->GetComponent<ClawStopTrigger>(); }

TEST(GrabRoutine, AnAimedGrabCarriesAPrizeIntoTheBasket) {
    MachineScene s(0, 1);
    s.EnterPlay();
    s.FillAndSettle();
    ClawMachine& m = *s.machine;
    Claw& claw = s.CurrentClaw();
    const Vector3 target = TargetPrize(m).prizeT->position();
    s.MoveCarriageTo(target.x, target.z);
    const size_t before = m.livePrizes.size();
    s.gm->combo = 2;

    m.StartGrab();
    EXPECT_TRUE(m.IsGrabbing());
    EXPECT_TRUE(s.controls->grabInProgress);
    EXPECT_EQ(s.ui->controllerVisible, 0);
    Time::SetTimeScale(3.0f);  // the fast-forward button held through the grab
    bool held = false, carried = false;
    float lowest = 0;
    for (int i = 0; i < 1000 && m.IsGrabbing(); ++i) {
        s.Step();
        held = held || claw.isHolding;
        carried = carried || (claw.isHolding && m.clawBoxT->position().x < target.x - 0.05f);
        lowest = std::min(lowest, m.ropeT->localPosition().y);
        if (!claw.stopTriggerGo->activeSelf()) {
            EXPECT_FLOAT_EQ(m.clawSpeed, 0.5f);
        }
    }
    ASSERT_FALSE(m.IsGrabbing());
    EXPECT_TRUE(held);
    EXPECT_TRUE(carried);
    EXPECT_GT(lowest, m.ropeMinY) << "the claw should have stopped on the prize";
    EXPECT_FLOAT_EQ(m.clawSpeed, 0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The prize went through the basket trigger: taken out of the cabinet, counted.
    EXPECT_EQ(m.livePrizes.size(), before - 1);
    EXPECT_EQ(s.hud->prizesReceived, 1);
    EXPECT_TRUE(s.hud->IsProcessing());
    // Outcome C with a counted prize: the result sequence takes over the controls and
    // the combo runs on.
    EXPECT_FALSE(m.prizeCounted);
    EXPECT_FALSE(m.prizeInBasket);
    EXPECT_FALSE(m.prizeDropped);
    EXPECT_EQ(s.ui->controllerVisible, 0);
    EXPECT_EQ(s.gm->combo, 3) << "the counted prize raises the combo";
    EXPECT_FALSE(s.controls->grabInProgress);
    // The carriage ended in the basket corner with the claw open.
    EXPECT_LT(m.clawBoxT->position().x, m.xLimits[0]);
    EXPECT_LT(m.clawMoverT->position().z, m.zLimits[0]);
    EXPECT_TRUE(m.clawOverBasket);
    for (const ClawInfo& f : claw.claws) EXPECT_FALSE(f.clawH->useMotor);
    EXPECT_FALSE(claw.grabTriggerGo->activeSelf());
    EXPECT_FALSE(claw.stopTriggerGo->activeSelf());
    EXPECT_FALSE(claw.isHolding);
    EXPECT_GE(m.ropeT->localPosition().y, m.ropeTopY);
}

// A grab over an empty floor: the descent runs to the lowest height, nothing is held,
// the claw opens where it is, and the grab ends the combo.
struct EmptyGrabCase {
    bool bonusPending;
    int score, maxCombo, comboResults;
};

class EmptyGrab : public ::testing::TestWithParam<EmptyGrabCase> {};

TEST_P(EmptyGrab, RunsToTheLowestHeightAndEndsTheCombo) {
    const EmptyGrabCase c = GetParam();
    MachineScene s;
    s.EnterPlay();
    ClawMachine& m = *s.machine;
    s.MoveCarriageTo(0.1f, 0.1f);
    const Vector3 box = m.clawBoxT->position(), mover = m.clawMoverT->position();
    s.gm->combo = 3;
    s.gm->comboBonusPending = c.bonusPending;
    s.gm->user.maxCombo = 1;
    s.gm->user.score = 10;

    m.StartGrab();
    float lowest = 0;
    int releaseStep = -1, steps = 0;
    for (; steps < 1000 && m.IsGrabbing(); ++steps) {
        s.Step();
        lowest = std::min(lowest, m.ropeT->localPosition().y);
        EXPECT_FLOAT_EQ(m.clawSpeed, 0.5f);
        if (releaseStep < 0 && !s.CurrentClaw().claws[0].clawH->useMotor && m.ropeT->localPosition().y >= m.ropeTopY)
            releaseStep = steps;
    }
    ASSERT_FALSE(m.IsGrabbing());
    const float perStep = 1.24f * 0.5f * static_cast<float>(kStep);
    EXPECT_LE(lowest, m.ropeMinY);
    EXPECT_GT(lowest, m.ropeMinY - perStep - 1e-4f);
    EXPECT_FALSE(m.clawStopped);
    // Opened where it was: the carriage never moved.
    EXPECT_EQ(m.clawBoxT->position(), box);
    EXPECT_EQ(m.clawMoverT->position(), mover);
    EXPECT_FALSE(m.prizeDropped);
    // Outcome A without a count: the combo ends, the controls come back.
    EXPECT_EQ(s.gm->combo, 0);
    EXPECT_FALSE(s.gm->comboBonusPending);
    EXPECT_EQ(s.gm->user.score, c.score);
    EXPECT_EQ(s.gm->user.maxCombo, c.maxCombo);
    EXPECT_EQ(s.ui->comboResults, c.comboResults);
    EXPECT_EQ(s.ui->controllerVisible, 1);
    EXPECT_FALSE(s.controls->grabInProgress);
}

INSTANTIATE_TEST_SUITE_P(GrabRoutine, EmptyGrab,
                         ::testing::Values(EmptyGrabCase{false, 10, 1, 0}, EmptyGrabCase{true, 13, 3, 1}),
                         [](const auto& info) { return info.param.bonusPending ? "BonusPaid" : "NoBonus"; });

TEST(GrabRoutine, ADescentOntoAPrizeSlowsToTheCapAndStopsAfterTheDelay) {
    MachineScene s(0, 1);
    s.EnterPlay();
    s.FillAndSettle();
    ClawMachine& m = *s.machine;
    StopTriggerOf(s.CurrentClaw()).stopDelay = 0.2f;
    const Vector3 target = TargetPrize(m).prizeT->position();
    s.MoveCarriageTo(target.x, target.z);

    m.StartGrab();
    int capStep = -1, stopStep = -1;
    float previousY = m.ropeT->localPosition().y;
    for (int i = 0; i < 200 && stopStep < 0; ++i) {
        s.Step();
        const float y = m.ropeT->localPosition().y;
        if (capStep < 0 && m.clawSpeed < 0.5f) {
            capStep = i;
            EXPECT_FLOAT_EQ(m.clawSpeed, ClawStopTrigger::speedCaps[0]);
        }
        if (capStep >= 0 && y == previousY) stopStep = i;
        if (capStep >= 0 && stopStep < 0 && i > capStep + 1) {
            EXPECT_NEAR(previousY - y, 1.24f * ClawStopTrigger::speedCaps[0] * kStep, 1e-5f);
        }
        previousY = y;
    }
    ASSERT_GE(capStep, 0) << "the stop trigger never touched the prize";
    ASSERT_GE(stopStep, 0);
    EXPECT_NEAR((stopStep - capStep) * kStep, 0.2, 2.5 * kStep);
    EXPECT_GT(m.ropeT->localPosition().y, m.ropeMinY);
    EXPECT_TRUE(m.clawStopped);
    EXPECT_FLOAT_EQ(m.clawSpeed, 0.5f) << "the speed is back once the descent ends";
    s.RunUntil([&] { return !m.IsGrabbing(); }, 20);
}

// The stop trigger on its own: any touch caps the speed; the delay depends on the mode
// and the tag; a scheduled stop dies with the trigger.
TEST(GrabRoutine, StopTriggerDelaysByModeAndTag) {
    struct Case {
        StopTriggerMode mode;
        const char* tag;
        int machine;
        float startSpeed;
        float expectedSpeed;
        bool stops;
    };
    const Case cases[] = {
        {StopTriggerMode::QuickWall, "PrizeBody", 0, 0.5f, 0.32f, true},
        {StopTriggerMode::QuickWall, "BasketWall", 0, 0.5f, 0.32f, true},
        {StopTriggerMode::UniformDelay, "BasketWall", 0, 0.5f, 0.32f, true},
        {StopTriggerMode::UniformDelay, "PrizeBody", 1, 0.5f, 0.22f, true},
        {StopTriggerMode::UniformDelay, "Untagged", 2, 0.5f, 0.22f, false},
        {StopTriggerMode::QuickWall, "PrizeCore", 0, 0.2f, 0.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " mode " + std::to_string(static_cast<int>(c.mode)));
        MachineScene s;
        s.EnterPlay(false);
        ClawMachine& m = *s.machine;
        s.gm->user.currMachineId = c.machine;
        s.CurrentClaw().SetStopTrigger(1);
        ClawStopTrigger& trigger = StopTriggerOf(s.CurrentClaw());
        trigger.mode = c.mode;
        trigger.stopDelay = 0.3f;
        GameObject* other = GameObject::Create("Other");
        other->SetTag(c.tag);
        Collider& collider = *other->AddComponent<BoxCollider>();
        m.clawSpeed = c.startSpeed;
        trigger.OnTriggerEnter(collider);
        EXPECT_FLOAT_EQ(m.clawSpeed, c.expectedSpeed);
        EXPECT_EQ(s.RunUntil([&] { return m.clawStopped; }, 1.0), c.stops);
    }
}

TEST(GrabRoutine, StopTriggerDelayIsMeasuredFromTheTouch) {
    for (auto [mode, tag, delay] : {std::tuple{StopTriggerMode::QuickWall, "BasketWall", 0.05},
                                    std::tuple{StopTriggerMode::UniformDelay, "BasketWall", 0.3},
                                    std::tuple{StopTriggerMode::QuickWall, "PrizeBody", 0.3}}) {
        MachineScene s;
        s.EnterPlay(false);
        ClawMachine& m = *s.machine;
        s.CurrentClaw().SetStopTrigger(1);
        ClawStopTrigger& trigger = StopTriggerOf(s.CurrentClaw());
        trigger.mode = mode;
        trigger.stopDelay = 0.3f;
        GameObject* other = GameObject::Create("Other");
        other->SetTag(tag);
        trigger.OnTriggerEnter(*other->AddComponent<BoxCollider>());
        const double touched = s.engine.time().time;
        ASSERT_TRUE(s.RunUntil([&] { return m.clawStopped; }, 1.0));
        EXPECT_NEAR(s.engine.time().time - touched, delay, kStep + 1e-6) << tag;
    }
}

TEST(GrabRoutine, AStopScheduledTooLateIsCancelledWithTheTrigger) {
    MachineScene s;
    s.EnterPlay(false);
    ClawMachine& m = *s.machine;
    s.MoveCarriageTo(0.1f, 0.1f);
    ClawStopTrigger& trigger = StopTriggerOf(s.CurrentClaw());
    trigger.stopDelay = 5.0f;
    m.StartGrab();
    s.Run(0.1);
    GameObject* other = GameObject::Create("Other");
    other->SetTag("PrizeBody");
    trigger.OnTriggerEnter(*other->AddComponent<BoxCollider>());
    ASSERT_TRUE(s.RunUntil([&] { return !s.CurrentClaw().stopTriggerGo->activeSelf(); }, 5.0));
    EXPECT_LE(m.ropeT->localPosition().y, m.ropeMinY) << "the descent ran to the bottom";
    s.Run(6.0);
    EXPECT_FALSE(m.clawStopped);
    EXPECT_FALSE(trigger.IsInvoking("StopClaw"));
}

// The shipped cabinets, played as the grab statistics play them.
struct Jolt {
    float ropeEndSpeed = 0;  // upwards, in the step after the rope stopped at the top
    float bounce = 0;        // how far the claw rose above where it was when the rope stopped
};
Jolt GrabAndWatchTheTop(int machine, bool cancelThePull) {
    GrabStatistics::Cabinet cab(machine, 0, 3, {0, 1, 2});
    ClawMachine& m = cab.machine();
    EXPECT_FALSE(m.ropeEndR->isKinematic) << "the rope end hangs free";
    cab.SteerTo(0.2f, 0.2f);
    m.StartGrab();
    Jolt j;
    bool down = false;
    int top = -1;
    float yTop = 0, peak = 0;
    for (int i = 0; i < 1000 && m.IsGrabbing() && (top < 0 || i <= top + 20); ++i) {
        const float before = m.ropeT->localPosition().y;
        cab.Step();
        const float y = m.ropeT->localPosition().y;
        down = down || y < m.ropeTopY - 0.01f;
        const float clawY = cab.claw().clawBody->position().y;
        if (down && top < 0 && before < m.ropeTopY && y >= m.ropeTopY) {
            top = i;
            yTop = peak = clawY;
            // The routine has just given the rope end its push for the coming step.
            if (cancelThePull) m.ropeEndR->AddForce({0, -200, 0});
            continue;
        }
        if (top < 0) continue;
        if (i == top + 1) j.ropeEndSpeed = m.ropeEndR->velocity().y;
        peak = std::max(peak, clawY);
    }
    EXPECT_GE(top, 0) << "the rope came back to the top";
    j.bounce = peak - yTop;
    return j;
}

// The pull after the rise is real in every shipped cabinet: the rope end hangs on a sprung
// lever, and the push throws it and the claw up; the same grab with the push cancelled
// in the same step throws them less.
TEST(GrabRoutine, ThePullAtTheTopJoltsTheClawInEveryCabinet) {
    for (int machine = 0; machine < 3; ++machine) {
        SCOPED_TRACE(machine);
        const Jolt pulled = GrabAndWatchTheTop(machine, false), still = GrabAndWatchTheTop(machine, true);
        EXPECT_GT(pulled.ropeEndSpeed - still.ropeEndSpeed, 0.2f);
        EXPECT_GT(pulled.bounce - still.bounce, 0.003f);
    }
}

// A claw on a rope swings both ways: after a diagonal move the claw lags behind the
// carriage along x and along z.
TEST(GrabRoutine, TheClawSwingsBothWaysUnderTheCarriage) {
    for (int machine = 0; machine < 3; ++machine) {
        SCOPED_TRACE(machine);
        GrabStatistics::Cabinet cab(machine, 0, 3, {0, 1, 2});
        ClawMachine& m = cab.machine();
        for (int i = 0; i < 60; ++i) {
            m.MoveClaw(1, 0, 1);
            cab.Step();
        }
        float dx = 0, dz = 0;
        for (int i = 0; i < 50; ++i) {
            cab.Step();
            const Vector3 c = cab.claw().root.transform->position();
            dx = std::max(dx, std::fabs(c.x - m.clawBoxT->position().x));
            dz = std::max(dz, std::fabs(c.z - m.clawMoverT->position().z));
        }
        EXPECT_GT(dx, 0.005f);
        EXPECT_GT(dz, 0.005f);
    }
}

// The rope's freezing holds what swings, in every shipped cabinet: the segments below the
// swing's pivot have bodies; freed and pushed they swing, frozen they hang straight under
// the rope and stay so; a grab frees them on the way down and freezes them after the
// rise, and the pull at the top still throws the end (ThePullAtTheTopJoltsTheClaw...).
TEST(GrabRoutine, TheRopeSwingsFreeDuringAGrabAndFreezesStraightAfter) {
    for (int machine = 0; machine < 3; ++machine) {
        SCOPED_TRACE(machine);
        GrabStatistics::Cabinet cab(machine, 0, 3, {0, 1, 2});
        ClawMachine& m = cab.machine();
        std::vector<RopeHide*> swinging;
        for (auto& h : m.ropeHides)
            if (h && h->segmentBody) swinging.push_back(h.get());
        ASSERT_FALSE(swinging.empty()) << "no rope segment has a body";
        auto sideways = [&] {
            float most = 0;
            for (RopeHide* h : swinging) most = std::max({most, std::fabs(h->segmentT->localPosition().x), std::fabs(h->segmentT->localPosition().z)});
            return most;
        };
        auto allKinematic = [&](bool k) {
            for (RopeHide* h : swinging)
                if (h->segmentBody->isKinematic != k) return false;
            return true;
        };
        EXPECT_TRUE(allKinematic(true)) << "frozen after the set-up";

        m.EnableRopeHides(1);
        cab.Step();
        for (RopeHide* h : swinging) h->segmentBody->SetAngularVelocity({0, 0, 2});
        cab.RunSeconds(0.1);
        EXPECT_GT(sideways(), 0.001f) << "a freed segment swings on its pivot";

        std::vector<float> heights;
        for (RopeHide* h : swinging) heights.push_back(h->segmentT->localPosition().y);
        m.EnableRopeHides(0);
        EXPECT_TRUE(allKinematic(true));
        EXPECT_EQ(sideways(), 0.0f) << "frozen straight under the rope";
        for (size_t i = 0; i < swinging.size(); ++i) EXPECT_EQ(swinging[i]->segmentT->localPosition().y, heights[i]);
        cab.RunSeconds(0.5);
        EXPECT_LT(sideways(), 1e-5f) << "a frozen segment stays where it was put";

        cab.SteerTo(0.1f, 0.1f);
        m.StartGrab();
        bool freeOnTheWayDown = false;
        for (int i = 0; i < 3000 && m.IsGrabbing(); ++i) {
            cab.Step();
            if (m.ropeT->localPosition().y < m.ropeTopY - 0.05f) freeOnTheWayDown = freeOnTheWayDown || allKinematic(false);
        }
        EXPECT_TRUE(freeOnTheWayDown);
        EXPECT_TRUE(allKinematic(true)) << "frozen again once the grab is over";
        EXPECT_LT(sideways(), 1e-5f);
    }
}

// Something the sensor counts as held that does not ride with the claw: the carry finds
// it gone after a few steps.
GameObject* PlaceHeldObject(MachineScene& s) {
    GameObject* held = GameObject::Create("Held");
    held->SetTag("PrizeCore");
    held->AddComponent<SphereCollider>()->radius = 0.05f;
    held->AddComponent<Rigidbody>()->isKinematic = true;
    held->transform().SetPosition(s.CurrentClaw().grabTriggerGo->transform().TransformPoint({0, -0.24f, 0}));
    return held;
}

// Runs a grab at (x, z); `atTop` runs once in the step in which the rope is back at the
// top, before the grab sensor is switched on.
void RunGrab(MachineScene& s, float x, float z, const std::function<void()>& atTop) {
    ClawMachine& m = *s.machine;
    s.MoveCarriageTo(x, z);
    m.StartGrab();
    bool wentDown = false, done = false;
    for (int i = 0; i < 1500 && m.IsGrabbing(); ++i) {
        s.Step();
        const float y = m.ropeT->localPosition().y;
        wentDown = wentDown || y < m.ropeTopY;
        if (wentDown && !done && y >= m.ropeTopY) {
            done = true;
            atTop();
        }
    }
    ASSERT_FALSE(m.IsGrabbing());
}

TEST(GrabRoutine, APrizeLostDuringTheCarryLeavesTheCarriageWhereItWas) {
    MachineScene s;
    s.EnterPlay(false);
    ClawMachine& m = *s.machine;
    std::vector<float> xs;
    bool lost = false;
    float xAtLoss = 0;
    s.MoveCarriageTo(0.2f, 0.2f);
    m.StartGrab();
    bool wentDown = false, placed = false, wasHolding = false;
    for (int i = 0; i < 1500 && m.IsGrabbing(); ++i) {
        s.Step();
        const float y = m.ropeT->localPosition().y;
        wentDown = wentDown || y < m.ropeTopY;
        if (wentDown && !placed && y >= m.ropeTopY) {
            placed = true;
            PlaceHeldObject(s);
        }
        const bool holding = s.CurrentClaw().isHolding;
        if (wasHolding && !holding && !lost) {
            lost = true;
            xAtLoss = m.clawBoxT->position().x;
        }
        wasHolding = wasHolding || holding;
    }
    ASSERT_TRUE(wasHolding) << "the sensor never saw the held object";
    ASSERT_TRUE(lost);
    EXPECT_TRUE(m.prizeDropped);
    EXPECT_LT(xAtLoss, 0.2f) << "the carry had begun";
    EXPECT_GT(xAtLoss, m.xLimits[0]) << "lost before the corner";
    EXPECT_FLOAT_EQ(m.clawBoxT->position().x, xAtLoss);
    EXPECT_FLOAT_EQ(m.clawMoverT->position().z, 0.2f) << "the carry along z never started";
    for (const ClawInfo& f : s.CurrentClaw().claws) EXPECT_FALSE(f.clawH->useMotor);
    EXPECT_EQ(s.ui->controllerVisible, 1);  // outcome B
}

// One whole grab that carries something to the basket, step by step: the speeds of the
// descent, the rise and the two carries, the wait between the carries, the sounds, and
// the rope segments switched on for the descent and the rise only.
TEST(GrabRoutine, AFullGrabKeepsItsSpeedsWaitsAndSounds) {
    SoundScene s;
    ClawMachine& m = *s.machine;
    Claw& claw = s.CurrentClaw();
    s.MoveCarriageTo(0.2f, 0.2f);
    s.Null().ClearHistory();
    const float dt = static_cast<float>(kStep), speed = m.clawSpeed;
    struct Sample {
        float ropeY, boxX, moverZ;
        bool hides, motors;
        std::vector<std::string> played;
        std::string loop;
    };
    std::vector<Sample> t;
    m.StartGrab();
    bool wentDown = false, atTop = false;
    for (int i = 0; i < 1500 && m.IsGrabbing(); ++i) {
        // Whatever the claw carries never falls out here.
        if (atTop && claw.grabTriggerGo->activeSelf()) claw.isHolding = true;
        s.Step();
        Sample x{m.ropeT->localPosition().y, m.clawBoxT->position().x, m.clawMoverT->position().z, m.ropeHides[0]->enabled(),
                 claw.claws[0].clawH->useMotor, {}, s.loop->clip ? s.loop->clip->Name() : ""};
        for (auto& r : s.Null().History()) x.played.push_back(r.clip);
        s.Null().ClearHistory();
        wentDown = wentDown || x.ropeY < m.ropeTopY;
        atTop = atTop || (wentDown && x.ropeY >= m.ropeTopY);
        t.push_back(x);
    }
    ASSERT_FALSE(m.IsGrabbing());
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
    int down = 0, up = 0, alongX = 0, alongZ = 0, lastX = -1, firstZ = -1, close = -1, clip19 = -1, clip20 = -1, release = -1;
    for (size_t i = 1; i < t.size(); ++i) {
        const Sample &a = t[i - 1], &b = t[i];
        if (near(a.ropeY - b.ropeY, 1.24f * speed * dt)) {
            ++down;
            EXPECT_TRUE(b.hides) << "rope segments live during the descent";
            EXPECT_EQ(b.loop, "clip29");
        }
        if (near(b.ropeY - a.ropeY, 1.24f * speed * dt)) {
            ++up;
            EXPECT_TRUE(b.hides) << "and during the rise";
        }
        if (near(a.boxX - b.boxX, 1.2f * speed * dt)) {
            ++alongX;
            lastX = int(i);
            EXPECT_FALSE(b.hides) << "frozen for the carry";
        }
        if (near(a.moverZ - b.moverZ, 1.2f * speed * dt)) {
            ++alongZ;
            if (firstZ < 0) firstZ = int(i);
            EXPECT_FALSE(b.hides);
        }
        if (!a.motors && b.motors) close = int(i);
        if (a.motors && !b.motors) release = int(i);
        for (const std::string& c : b.played) {
            if (c == "clip19") clip19 = int(i);
            if (c == "clip20") clip20 = int(i);
        }
    }
    EXPECT_GT(down, 20);
    EXPECT_NEAR(up, down, 2) << "the rise runs at the descent's speed";
    EXPECT_GT(alongX, 10);
    EXPECT_GT(alongZ, 10);
    ASSERT_GE(lastX, 0);
    ASSERT_GE(firstZ, 0);
    // The last x step, the step that finds the corner, the 0.25 s wait, the first z step.
    EXPECT_NEAR((firstZ - lastX) * kStep, 0.25 + 1.5 * kStep, kStep) << "the wait between the carries";
    ASSERT_GE(close, 0);
    EXPECT_NEAR((clip19 - close) * kStep, 0.2, 1.5 * kStep) << "the close sound";
    EXPECT_EQ(clip20, release) << "the release sound comes with the opening";
}

// Clearing a completed mission's prizes plays the clearing sound once per prize.
TEST(PrizeClearing, PlaysTheClearingSoundPerPrize) {
    SoundScene s;
    ClawMachine& m = *s.machine;
    s.FillAndSettle(0.5);
    s.Null().ClearHistory();
    MissionInfo mission;
    mission.prizeIndex = m.livePrizes[0].index;
    int count = 0;
    for (const CurrPrizeInfo& p : m.livePrizes) count += p.index == mission.prizeIndex;
    RoutineHandle h = Routines::Start(m.ClearMissionPrizesRoutine(mission), Phase::Fixed);
    int clears = 0;
    for (int i = 0; i < 500 && h.IsRunning(); ++i) {
        s.Step();
        for (auto& r : s.Null().History()) clears += r.clip == "clip35";
        s.Null().ClearHistory();
    }
    EXPECT_EQ(clears, count);
}

// The result step by the flags of the basket parts and the carry.
struct OutcomeCase {
    const char* name;
    bool dropped, over, inBasket, counted;
    bool inBasketAfter;
    int controllerVisible;
    bool comboEnded;
    int viewModeAfter;
};

class GrabOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(GrabOutcome, FollowsTheTable) {
    const OutcomeCase& c = GetParam();
    MachineScene s;
    s.EnterPlay(false);
    ClawMachine& m = *s.machine;
    s.gm->combo = 2;
    s.controls->ToggleCloseView(1);  // the grab leaves the close-up view and may bring it back
    ASSERT_EQ(s.gm->viewMode, 1);
    RunGrab(s, 0.2f, 0.2f, [&] {
        if (c.dropped) PlaceHeldObject(s);
        m.clawOverBasket = c.over;
        m.prizeInBasket = c.inBasket;
        m.prizeCounted = c.counted;
    });
    EXPECT_EQ(m.prizeDropped, c.dropped);
    EXPECT_EQ(m.prizeInBasket, c.inBasketAfter);
    EXPECT_FALSE(m.prizeCounted);
    EXPECT_EQ(s.ui->controllerVisible, c.controllerVisible);
    EXPECT_EQ(s.gm->combo, c.comboEnded ? 0 : 2);
    EXPECT_EQ(s.gm->viewMode, c.viewModeAfter);
    EXPECT_EQ(m.closeViewSuspended, c.viewModeAfter == 0);
}

INSTANTIATE_TEST_SUITE_P(
    GrabRoutine, GrabOutcome,
    ::testing::Values(OutcomeCase{"NothingCounted", false, false, false, false, false, 1, true, 1},
                      OutcomeCase{"IntoTheBasketUncounted", false, true, true, false, false, 1, false, 1},
                      OutcomeCase{"IntoTheBasketCounted", false, true, true, true, false, 0, false, 0},
                      OutcomeCase{"CountedAwayFromTheBasket", false, false, true, true, true, 0, false, 1},
                      OutcomeCase{"DroppedOutside", true, false, false, false, false, 1, true, 1},
                      OutcomeCase{"DroppedIntoTheBasketCounted", true, false, true, true, false, 0, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// In machine 2 the prizes and the gift box stay live while the claw closes; in the others
// they are frozen for the 1.0 s of the close.
TEST(GrabRoutine, PrizesFreezeDuringTheCloseExceptInMachine2) {
    for (int machine : {0, 1, 2}) {
        SCOPED_TRACE(machine);
        MachineScene s(machine, 3);
        s.EnterPlay();
        s.FillAndSettle();
        ClawMachine& m = *s.machine;
        m.giftBoxT->SetPosition(m.spawnPoints[0]);
        m.giftBox->SetActive(true);
        m.giftBoxR->isKinematic = false;
        s.Run(2.0);
        s.MoveCarriageTo(0.1f, -0.1f);
        m.StartGrab();
        int frozenSteps = 0, giftFrozenSteps = 0;
        for (int i = 0; i < 1500 && m.IsGrabbing(); ++i) {
            s.Step();
            bool all = !m.livePrizes.empty();
            for (const CurrPrizeInfo& p : m.livePrizes) all = all && p.prizeR->isKinematic;
            frozenSteps += all;
            giftFrozenSteps += m.giftBoxR->isKinematic;
        }
        if (machine == 2) {
            EXPECT_EQ(frozenSteps, 0);
            EXPECT_EQ(giftFrozenSteps, 0);
        } else {
            EXPECT_NEAR(frozenSteps, 50, 1);
            EXPECT_NEAR(giftFrozenSteps, 50, 1);
        }
        for (const CurrPrizeInfo& p : m.livePrizes) EXPECT_FALSE(p.prizeR->isKinematic);
    }
}

TEST(GrabRoutine, MovingTheStickDoesNothingDuringAGrab) {
    MachineScene s;
    s.EnterPlay(false);
    ClawMachine& m = *s.machine;
    s.MoveCarriageTo(0.1f, 0.1f);
    m.StartGrab();
    s.Run(0.2);
    const Vector3 box = m.clawBoxT->position(), mover = m.clawMoverT->position();
    for (int i = 0; i < 10; ++i) {
        m.MoveClaw(1, 0, 1);
        s.Step();
    }
    EXPECT_EQ(m.clawBoxT->position(), box);
    EXPECT_EQ(m.clawMoverT->position(), mover);
    s.RunUntil([&] { return !m.IsGrabbing(); }, 20);
}

}  // namespace
}  // namespace Nabtopia::Game
