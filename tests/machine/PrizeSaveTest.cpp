/*
 * Checks that the prizes of a machine survive being saved and loaded. Storing turns the live list
 * into records with positions relative to the cabinet's root; restoring builds the pools, takes a
 * copy for each usable record and leaves it hidden behind a still copy until the machine is
 * entered. The mission slot is worked out again from the current missions rather than read from
 * the record. Records that cannot be placed are skipped, and the entries of other machines stay as
 * they are.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "machine/MachineScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::MachineScene;

// The rotation is stored in the order x, y, z, w. The mission id is only written down; on loading,
// the slot comes from the current missions.
CurrentPrizeInfo Record(int index, int missionId, Vector3 p, Quaternion q) {
    CurrentPrizeInfo r;
    r.index = index;
    r.missionId = missionId;
    r.position = {p.x, p.y, p.z};
    r.rotation = {q.x, q.y, q.z, q.w};
    return r;
}

TEST(PrizeSave, StoringRecordsTheLivePrizesOfTheCurrentMachineOnly) {
    MachineScene s(1, 3);
    s.EnterPlay();
    s.FillAndSettle();
    ClawMachine& m = *s.machine;
    // The cabinet stands away from the world's origin: positions are kept relative to it.
    const Vector3 at{1.5f, 0.25f, -0.75f};
    s.container->transform().SetPosition(at);
    s.gm->user.myMachineData[0].currentPrize = {Record(2, 0, {1, 2, 3}, Quaternion::Identity())};
    // A stale record in the current machine's entry: the size check below holds only if storing
    // replaces the old list instead of adding to it.
    s.Data().currentPrize = {Record(3, 1, {0, 0, 0}, Quaternion::Identity())};

    s.gm->StorePrizeStates();
    const auto& stored = s.Data().currentPrize;
    ASSERT_EQ(stored.size(), m.livePrizes.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const CurrPrizeInfo& live = m.livePrizes[i];
        EXPECT_EQ(stored[i].index, live.index);
        EXPECT_EQ(stored[i].missionId, live.missionIndex);
        // Only the position is relative to the root; the rotation is kept as it is in the world.
        const Vector3 p = live.prizeT->position() - m.rootT->position();
        const Quaternion q = live.prizeT->rotation();
        EXPECT_FLOAT_EQ(stored[i].position.x, p.x);
        EXPECT_FLOAT_EQ(stored[i].position.y, p.y);
        EXPECT_FLOAT_EQ(stored[i].position.z, p.z);
        EXPECT_FLOAT_EQ(stored[i].rotation.w, q.w);
        EXPECT_FLOAT_EQ(stored[i].rotation.x, q.x);
    }
    // Put back by the restore, each prize is where it lay.
    std::vector<Vector3> where;
    for (const CurrPrizeInfo& live : m.livePrizes) where.push_back(live.prizeT->position());
    // A copy counts as free once it is inactive, so the prizes are hidden before the same pool is
    // asked for them again.
    for (CurrPrizeInfo& live : m.livePrizes) live.prizeT->gameObject().SetActive(false);
    m.livePrizes.clear();
    // Records are taken in stored order, so entry i of the new list can be compared with position
    // i from before.
    for (const CurrentPrizeInfo& r : stored) m.TakePrizeFromPool(1, r.index, r.position.V3(), r.rotation.Q());
    ASSERT_EQ(m.livePrizes.size(), where.size());
    for (size_t i = 0; i < where.size(); ++i) EXPECT_LT(Vector3::Distance(m.livePrizes[i].prizeT->position(), where[i]), 1e-4f);
    // Machine 0's entry is left as it was.
    ASSERT_EQ(s.gm->user.myMachineData[0].currentPrize.size(), 1u);
    EXPECT_EQ(s.gm->user.myMachineData[0].currentPrize[0].index, 2);
}

TEST(PrizeSave, RestoringPutsTheRecordedPrizesBackAsStillCopies) {
    MachineScene s(0, 3);
    ClawMachine& m = *s.machine;
    // As start-up leaves a machine: hidden, rope hidden, its missions loaded.
    m.ShowRope(0);
    m.gameObject().SetActive(false);
    s.SetMissions({2, 0, 1});
    const Quaternion turned = Quaternion::Euler(10, 200, 30);
    s.Data().currentPrize = {
        Record(0, 0, {0.1f, 0.08f, 0.1f}, turned),
        Record(3, 0, {0.2f, 0.08f, 0.1f}, turned),  // not a mission kind: no pool, not placed
        Record(1, 0, {-0.1f, 0.08f, 0.2f}, Quaternion::Identity()),
        Record(1, 0, {0.0f, 0.08f, 0.3f}, turned),
    };
    s.gm->RestorePrizes();
    s.Step();

    EXPECT_FALSE(m.gameObject().activeSelf());
    EXPECT_EQ(m.rootT->localPosition(), Vector3::Zero());
    for (int kind : {0, 1, 2}) EXPECT_EQ(m.prizes[static_cast<size_t>(kind)].prizesPool.size(), 4u);
    EXPECT_TRUE(m.prizes[3].prizesPool.empty());
    ASSERT_EQ(m.livePrizes.size(), 3u);
    const int expectedIndex[] = {0, 1, 1};
    // Missions {2, 0, 1} put kind 0 in slot 1 and kind 1 in slot 2, although every record names
    // mission 0.
    const int expectedSlot[] = {1, 2, 2};  // recomputed from the current missions
    const Vector3 expectedAt[] = {{0.1f, 0.08f, 0.1f}, {-0.1f, 0.08f, 0.2f}, {0.0f, 0.08f, 0.3f}};
    for (size_t i = 0; i < 3; ++i) {
        const CurrPrizeInfo& p = m.livePrizes[i];
        EXPECT_EQ(p.index, expectedIndex[i]);
        EXPECT_EQ(p.missionIndex, expectedSlot[i]);
        EXPECT_FALSE(p.prizeT->gameObject().activeSelf());
        EXPECT_TRUE(p.prizeR->isKinematic);
        ASSERT_TRUE(p.dummyT);
        // activeSelf is the right question here: the machine around the copy is still hidden, so
        // the copy is not active in the hierarchy.
        EXPECT_TRUE(p.dummyT->gameObject().activeSelf());
        EXPECT_NEAR(Vector3::Distance(p.prizeT->position(), expectedAt[i]), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Distance(p.dummyT->position(), expectedAt[i]), 0.0f, 1e-5f);
    }
    EXPECT_GT(std::fabs(Quaternion::Dot(m.livePrizes[0].dummyT->rotation(), turned)), 0.9999f);

    // Entering shows them where they were recorded.
    m.gameObject().SetActive(true);
    // The machine is shown first, because the next checks ask for prizes that are active together
    // with all their parents.
    m.RestorePrizesFromDummies();
    s.Step();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(m.livePrizes[i].prizeT->gameObject().activeInHierarchy());
        EXPECT_NEAR(Vector3::Distance(m.livePrizes[i].prizeT->position(), expectedAt[i]), 0.0f, 1e-5f);
    }
}

TEST(PrizeSave, MachinesWithoutAMissionSetOrRecordsAreLeftAlone) {
    // Each pass lacks one of the two conditions: first there is a record but no mission set, then
    // a mission set but no records.
    for (bool initMission : {false, true}) {
        MachineScene s;
        ClawMachine& m = *s.machine;
        m.gameObject().SetActive(false);
        s.SetMissions({0, 1, 2});
        s.Data().initMission = initMission;
        if (initMission) s.Data().currentPrize.clear();
        else s.Data().currentPrize = {Record(0, 0, {0.1f, 0.08f, 0.1f}, Quaternion::Identity())};
        s.gm->RestorePrizes();
        EXPECT_TRUE(m.livePrizes.empty());
        // No pool is built either, so a skipped machine costs nothing.
        EXPECT_TRUE(m.prizes[0].prizesPool.empty());
        EXPECT_EQ(s.Data().currentPrize.size(), initMission ? 0u : 1u) << "the records stay in the save";
    }
}

TEST(PrizeSave, DamagedRecordsAreLeftOut) {
    MachineScene s;
    ClawMachine& m = *s.machine;
    m.gameObject().SetActive(false);
    s.SetMissions({0, 1, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CurrentPrizeInfo zeroRotation = Record(1, 0, {0.1f, 0.08f, 0.1f}, Quaternion::Identity());
    // A quaternion of length zero is no rotation and cannot be normalised, so the restore has to
    // replace it; the position is sound, so the prize itself is kept.
    zeroRotation.rotation = {0, 0, 0, 0};
    // Four records, one survivor: the position that is not a number and the kinds -4 and 99 are
    // dropped, the last two before they can index the list of prizes.
    s.Data().currentPrize = {Record(0, 0, {nan, 0.08f, 0.1f}, Quaternion::Identity()), zeroRotation,
                             Record(-4, 0, {0, 0, 0}, Quaternion::Identity()),
                             Record(99, 0, {0, 0, 0}, Quaternion::Identity())};
    s.gm->RestorePrizes();
    ASSERT_EQ(m.livePrizes.size(), 1u);
    EXPECT_EQ(m.livePrizes[0].index, 1);
    const Quaternion q = m.livePrizes[0].prizeT->rotation();
    EXPECT_NEAR(q.w, 1.0f, 1e-6f) << "a rotation of length zero is put back upright";
}

TEST(PrizeSave, TakePrizeFromPoolOffsetsByTheCabinetAndStopsWhenThePoolIsUsedUp) {
    MachineScene s;
    s.EnterPlay();
    ClawMachine& m = *s.machine;
    m.BuildPrizePools(false);
    // With the root at x = 1, a recorded x of 0.1 becomes 1.1 in the world, while y and z stay at
    // 0.1.
    m.rootT->SetPosition({1, 0, 0});
    // Six requests meet four copies; the last two find none free and add nothing.
    for (int i = 0; i < 6; ++i) m.TakePrizeFromPool(0, 2, {0.1f, 0.1f, 0.1f}, Quaternion::Identity());
    ASSERT_EQ(m.livePrizes.size(), 4u) << "four copies in the pool";
    for (const CurrPrizeInfo& p : m.livePrizes) {
        EXPECT_NEAR(Vector3::Distance(p.prizeT->position(), {1.1f, 0.1f, 0.1f}), 0.0f, 1e-5f);
        EXPECT_EQ(p.missionIndex, 2);
        EXPECT_TRUE(p.prizeT->gameObject().activeSelf());
    }
    // A kind with no copy to give is passed over in the same way.
    m.TakePrizeFromPool(0, 3, {0.1f, 0.1f, 0.1f}, Quaternion::Identity());
    EXPECT_EQ(m.livePrizes.size(), 4u);

    // A kind that two missions ask for belongs to the first of them.
    s.SetMissions({1, 0, 1});
    // The new build leaves the live list alone, so the next prize becomes the fifth entry.
    m.BuildPrizePools(false);
    m.TakePrizeFromPool(0, 1, {0.1f, 0.1f, 0.1f}, Quaternion::Identity());
    ASSERT_EQ(m.livePrizes.size(), 5u);
    // Slots 0 and 2 both ask for kind 1, and the search stops at slot 0.
    EXPECT_EQ(m.livePrizes.back().missionIndex, 0);
}

}  // namespace
}  // namespace Nabtopia::Game
