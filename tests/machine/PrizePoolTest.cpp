/*
 * Follows the prizes through a cabinet: pools of hidden copies are built for the mission kinds, a
 * fill moves copies into the live list at chosen spawn points, and clearing, refilling, disposing
 * or swapping in still copies takes them out again. The live list and the pools share the same
 * objects, so a copy is in use while it is active and free once it is hidden. Pools have to exist
 * before a fill can place anything. The routines run in the fixed phase, so timings are checked to
 * within a step or two. Rolls come from the machine's own random source, which can be seeded to
 * force an outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <set>

#include "machine/MachineScene.h"
#include "machine/PrizeCollisionSound.h"
#include "missions/PrizeFacial.h"
#include "platform/physics/Collider.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::kStep;
using Testing::MachineScene;

// Counts the copies in use. An entry whose prize is gone counts as 0, because the null test comes
// before the call.
int ActiveCount(const Prize& p) {
    int n = 0;
    for (const PrizesPool& e : p.prizesPool) n += e.prize && e.prize->activeSelf();
    return n;
}

TEST(PrizePools, OnePoolOfReadyHiddenCopiesPerMissionKind) {
    MachineScene s;
    s.EnterPlay(false);
    s.SetMissions({0, 2, 2});  // two slots with the same kind share one pool
    ClawMachine& m = *s.machine;
    m.BuildPrizePools(false);
    // A step passes before anything is counted, so copies thrown away during the build no longer
    // hang under the pool object.
    s.Step();
    // Kinds 1 and 3 appear in none of the three slots, so they get no pool.
    EXPECT_TRUE(m.prizes[1].prizesPool.empty());
    EXPECT_TRUE(m.prizes[3].prizesPool.empty());
    for (int kind : {0, 2}) {
        const Prize& p = m.prizes[static_cast<size_t>(kind)];
        ASSERT_EQ(p.prizesPool.size(), static_cast<size_t>(m.prizeCount)) << kind;
        for (const PrizesPool& e : p.prizesPool) {
            ASSERT_TRUE(e.prize && e.prizeR);
            EXPECT_EQ(&e.prize->transform().parent()->gameObject(), &m.prizesPoolT->gameObject());
            EXPECT_FALSE(e.prize->activeSelf());
            // A stored copy is kinematic, so physics leaves it where it is until a fill releases
            // it.
            EXPECT_TRUE(e.prizeR->isKinematic);
            EXPECT_EQ(e.prizeR->solverIterations, 5);
            EXPECT_NE(e.prize->GetComponent<PrizeCollisionSound>(), nullptr);
            // Only prizes with a face keep their blink.
            EXPECT_EQ(e.prize->GetComponent<PrizeFacial>() != nullptr, kind == 0) << kind;
        }
    }
    // The second build of a shared kind replaced the first; nothing of it is left over.
    EXPECT_EQ(m.prizesPoolT->childCount(), 2 * m.prizeCount + 1);  // and the gift box
}

TEST(PrizePools, AFillPlacesPrizeCountPrizesAtChangingSpawnPoints) {
    MachineScene s(0, 7);
    s.EnterPlay();
    ClawMachine& m = *s.machine;
    m.BuildPrizePools(false);
    // Starting the routine runs it up to its first wait, so both locks are already on before a
    // single step.
    RoutineHandle fill = Routines::Start(m.SpawnPrizesRoutine(), Phase::Fixed);
    EXPECT_TRUE(s.controls->rotationLocked);
    EXPECT_TRUE(s.controls->controllerHidden);
    // One new prize every 0.17 s after the first 0.2 s; each at a spawn point other than
    // the one just used.
    std::vector<double> times;
    std::vector<Vector3> places;
    while (fill.IsRunning()) {
        const size_t before = m.livePrizes.size();
        // One step at a time, so that each new prize is seen in the step that adds it and its
        // position is read before it has fallen far.
        s.Step();
        if (m.livePrizes.size() > before) {
            times.push_back(s.engine.time().time);
            places.push_back(m.livePrizes.back().prizeT->position());
        }
    }
    ASSERT_EQ(m.livePrizes.size(), static_cast<size_t>(m.prizeCount));
    // Times are read after whole steps, so a gap can be off by one step; the 1e-6 takes up
    // rounding.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.17, kStep + 1e-6);
    for (size_t i = 1; i < places.size(); ++i) EXPECT_GT(Vector3::Distance(places[i], places[i - 1]), 1e-3f);
    for (const CurrPrizeInfo& p : m.livePrizes) {
        EXPECT_TRUE(p.prizeT->gameObject().activeSelf());
        EXPECT_FALSE(p.prizeR->isKinematic);
        // A live prize carries two numbers: missionIndex is the slot in the current missions and
        // index is the prize kind. They have to agree, since progress belongs to the slot and the
        // pool to the kind.
        const MissionInfo& mission = s.Data().currentMission[static_cast<size_t>(p.missionIndex)];
        EXPECT_EQ(mission.prizeIndex, p.index);
    }
    EXPECT_FALSE(s.controls->rotationLocked);
    // The cabinet settles: within 3 s every prize is at rest inside it.
    s.Run(3.0);
    for (const CurrPrizeInfo& p : m.livePrizes) {
        EXPECT_LT(p.prizeR->velocity().Magnitude(), 0.05f);
        const Vector3 at = p.prizeT->position();
        EXPECT_GT(at.y, 0.0f);
        EXPECT_LT(std::fabs(at.x), 0.45f);
        EXPECT_LT(std::fabs(at.z), 0.45f);
    }
}

TEST(PrizePools, AFillThatRunsOutOfPoolEntriesAddsNothingForThosePasses) {
    MachineScene s(0, 2);
    s.EnterPlay();
    s.SetMissions({1, 1, 1});
    ClawMachine& m = *s.machine;
    // The count has to be set before the build, because it fixes the size of the pool: one shared
    // pool of 3 copies for the three equal slots.
    m.prizeCount = 3;
    m.BuildPrizePools(false);
    s.RunRoutine(m.SpawnPrizesRoutine(), 10);
    ASSERT_EQ(m.livePrizes.size(), 3u);
    // A second fill into the full cabinet finds every copy in use.
    const double start = s.engine.time().time;
    s.RunRoutine(m.SpawnPrizesRoutine(), 10);
    EXPECT_EQ(m.livePrizes.size(), 3u);
    EXPECT_EQ(ActiveCount(m.prizes[1]), 3);
    // No prize waits its 0.17 s: 0.2 s before and 0.5 s after the passes.
    EXPECT_NEAR(s.engine.time().time - start, 0.7, 2 * kStep + 1e-6);
}

// The gift box comes with a roll of 0..29 out of 0..99.
TEST(PrizePools, TheGiftBoxComesWithARollOf29ButNot30) {
    // The fill's first draw from the machine's source is its roll.
    auto seedFor = [](int roll) {
        // Tries seeds in turn until the first draw gives the wanted roll. The generator and the
        // distribution must be the same as the fill's, or the seed found here would lead to
        // another roll there. One seed in a hundred fits on average, so the search is short.
        for (unsigned seed = 1;; ++seed) {
            std::mt19937 r(seed);
            if (std::uniform_int_distribution<int>(0, 99)(r) == roll) return seed;
        }
    };
    // 29 and 30 lie on either side of the limit, 0 and 99 at the ends of the range.
    for (auto [roll, gift] : {std::pair{29, true}, std::pair{30, false}, std::pair{0, true}, std::pair{99, false}}) {
        MachineScene s;
        s.EnterPlay();
        ClawMachine& m = *s.machine;
        m.BuildPrizePools(false);
        // Seeded right before the fill; a draw taken in between would use up the roll that was
        // searched for.
        m.random.seed(seedFor(roll));
        s.RunRoutine(m.SpawnPrizesRoutine(), 10);
        EXPECT_EQ(m.giftBox->activeSelf(), gift) << roll;
        if (gift) {
            EXPECT_FALSE(m.giftBoxR->isKinematic);
            bool atSpawn = false;
            const Vector3 at = m.giftBoxT->position();
            for (int k = 0; k < 4; ++k) {
                const Vector3 p = m.spawnPoints[static_cast<size_t>(k)];
                // Only x and z are compared, because the released box falls during the rest of the
                // fill and its height changes.
                atSpawn = atSpawn || std::hypot(at.x - p.x, at.z - p.z) < 0.1f;
            }
            EXPECT_TRUE(atSpawn);
        }
    }
}

TEST(PrizePools, RollPrizeIndexChoosesAmongIncompleteMissionsEvenly) {
    MachineScene s(0, 11);
    ClawMachine& m = *s.machine;
    s.SetMissions({3, 1, 2}, {false, true, false});
    std::map<int, int> bySlot;
    for (int i = 0; i < 3000; ++i) {
        const int kind = m.RollPrizeIndex();
        ++bySlot[m.lastMissionSlot];
        EXPECT_EQ(kind, s.Data().currentMission[static_cast<size_t>(m.lastMissionSlot)].prizeIndex);
    }
    // count is used rather than the index operator, which would insert the missing slot.
    EXPECT_EQ(bySlot.count(1), 0u) << "a complete mission is never chosen";
    // Two missions are open, so each should get about 1500 of the 3000 rolls. The 0.04 allows 120
    // either way, more than four standard deviations (about 27 each).
    EXPECT_NEAR(bySlot[0] / 3000.0, 0.5, 0.04);
    EXPECT_NEAR(bySlot[2] / 3000.0, 0.5, 0.04);

    // Rolls at the edges: a float draw can return its upper bound, which still picks the
    // last incomplete mission (with its slot) rather than prize 0 with a stale slot.
    struct Edge {
        float roll;
        int slot;
    };
    // Slots 0 and 2 are open and share the range equally: 0.49 * 2 is below 1 and gives the first,
    // 0.5 * 2 reaches 1 and gives the second. 1.0 and 1.5 would point past the end and are held at
    // the second.
    for (const Edge& e : {Edge{0.0f, 0}, Edge{0.49f, 0}, Edge{0.5f, 2}, Edge{0.99f, 2}, Edge{1.0f, 2}, Edge{1.5f, 2}}) {
        // Slot 1 is the complete mission, which no roll may pick, so a slot that was not updated
        // would show up.
        m.lastMissionSlot = 1;
        EXPECT_EQ(m.PrizeIndexAt(e.roll), s.Data().currentMission[static_cast<size_t>(e.slot)].prizeIndex) << e.roll;
        EXPECT_EQ(m.lastMissionSlot, e.slot) << e.roll;
    }

    // All complete: 0, and the slot stays as it was.
    s.SetMissions({3, 1, 2}, {true, true, true});
    m.lastMissionSlot = 2;
    // None of these missions asks for kind 0, so this 0 can only be the fallback.
    EXPECT_EQ(m.RollPrizeIndex(), 0);
    EXPECT_EQ(m.lastMissionSlot, 2);
}

TEST(PrizePools, PickSpawnPointNeverRepeatsThePointJustUsedAfterTheFirst) {
    MachineScene s(0, 5);
    ClawMachine& m = *s.machine;
    const int c = static_cast<int>(m.spawnPoints.size());
    std::set<int> firsts;
    for (int i = 0; i < 400; ++i) {
        // Every round starts as if point 2 had been used last. The first pick of a fill may still
        // return 2, while later picks must avoid the point before them.
        m.lastSpawnPoint = 2;
        const int first = m.PickSpawnPoint(0);
        firsts.insert(first);
        EXPECT_EQ(m.lastSpawnPoint, first);
        for (int n = 1; n < 4; ++n) {
            const int last = m.lastSpawnPoint;
            const int next = m.PickSpawnPoint(n);
            EXPECT_NE(next, last);
            EXPECT_GE(next, 0);
            EXPECT_LT(next, c);
            EXPECT_EQ(m.lastSpawnPoint, next);
        }
    }
    // Over 400 rounds every point comes up as a first pick with near certainty, point 2 among
    // them.
    EXPECT_EQ(firsts.size(), static_cast<size_t>(c)) << "the first point may be any, the last one included";
}

// What Dispose destroys by the screen and the play state.
struct DisposeCase {
    int screen, playState;
    // Which of the three groups must be gone afterwards: the pools with their copies, the entries
    // of the live list, and the still copies.
    bool poolsGone, liveGone, dummiesGone;
};

class PrizeDispose : public ::testing::TestWithParam<DisposeCase> {};

TEST_P(PrizeDispose, ByScreenAndPlayState) {
    const DisposeCase c = GetParam();
    MachineScene s(0, 4);
    s.EnterPlay();
    s.FillAndSettle(0.5);
    ClawMachine& m = *s.machine;
    // Gives each live prize a still copy, so that there is something in the third group to destroy
    // or keep.
    m.MakePrizeDummies();
    const size_t live = m.livePrizes.size();
    // Ref turns false once its object is destroyed; plain pointers would dangle after Dispose.
    std::vector<Ref<GameObject>> dummies, pooled;
    for (const CurrPrizeInfo& p : m.livePrizes) dummies.emplace_back(&p.dummyT->gameObject());
    for (int kind : m.pooledPrizeIndex)
        for (const PrizesPool& e : m.prizes[static_cast<size_t>(kind)].prizesPool) pooled.emplace_back(e.prize);
    s.gm->gameScreen = c.screen;
    s.gm->playState = c.playState;
    m.Dispose();
    // Destruction has to take effect before the references are read.
    s.Step();
    for (int kind : m.pooledPrizeIndex)
        EXPECT_EQ(m.prizes[static_cast<size_t>(kind)].prizesPool.empty(), c.poolsGone);
    EXPECT_EQ(m.livePrizes.size(), c.liveGone ? 0u : live);
    bool anyPooledLeft = false;
    for (auto& g : pooled) anyPooledLeft = anyPooledLeft || g;
    bool anyDummyLeft = false;
    for (auto& g : dummies) anyDummyLeft = anyDummyLeft || g;
    EXPECT_EQ(anyDummyLeft, !c.dummiesGone);
    EXPECT_EQ(anyPooledLeft, !c.poolsGone);
}

// Pools and live list go separately: screen 2 with state 0 or 2 empties the list but keeps the
// pools, and state 1 does the reverse. In the last row nothing is destroyed.
INSTANTIATE_TEST_SUITE_P(PrizePools, PrizeDispose,
                         ::testing::Values(DisposeCase{0, 1, true, true, true}, DisposeCase{2, 0, false, true, false},
                                           DisposeCase{2, 2, false, true, false}, DisposeCase{2, 1, true, false, false},
                                           DisposeCase{1, 1, false, false, false}),
                         [](const auto& info) {
                             // Names such as Screen2State1 hold only letters and digits, as the
                             // framework requires, and are unique because no pair of values occurs
                             // twice.
                             return "Screen" + std::to_string(info.param.screen) + "State" +
                                    std::to_string(info.param.playState);
                         });

TEST(PrizePools, ClearingACompletedMissionPaysTwoCoinsPerPrize) {
    MachineScene s(0, 6);
    s.EnterPlay();
    s.FillAndSettle(0.5);
    ClawMachine& m = *s.machine;
    std::map<int, int> byKind;
    for (const CurrPrizeInfo& p : m.livePrizes) ++byKind[p.index];
    // The map is ordered, so this is the lowest kind in the cabinet, with how many of it lie
    // there.
    const int kind = byKind.begin()->first, count = byKind.begin()->second;
    const size_t live = m.livePrizes.size();
    const int coins = s.gm->user.coin;
    MissionInfo mission;
    // The routine needs no more than the kind to find the prizes, so the other mission fields keep
    // their defaults.
    mission.prizeIndex = kind;
    const double start = s.engine.time().time;
    s.RunRoutine(m.ClearMissionPrizesRoutine(mission), 20);
    EXPECT_EQ(m.livePrizes.size(), live - static_cast<size_t>(count));
    for (const CurrPrizeInfo& p : m.livePrizes) EXPECT_NE(p.index, kind);
    EXPECT_EQ(ActiveCount(m.prizes[static_cast<size_t>(kind)]), 0);
    for (const PrizesPool& e : m.prizes[static_cast<size_t>(kind)].prizesPool) {
        EXPECT_TRUE(e.prizeR->isKinematic);
        // A cleared prize is a free copy again: hidden, kinematic and back at the pool's origin.
        EXPECT_EQ(e.prize->transform().localPosition(), Vector3::Zero());
    }
    EXPECT_EQ(s.gm->user.coin, coins + 2 * count);
    EXPECT_EQ(s.fx->gameFxCount, count);
    EXPECT_EQ(s.fx->uiTextCount, count);
    // Each prize takes 0.5 s on top of a fixed 0.9 s, so two prizes take 1.9 s and none, as in the
    // second run below, 0.9 s.
    EXPECT_NEAR(s.engine.time().time - start, 0.5 * count + 0.9, 2 * kStep);

    // A kind with nothing in the cabinet: only the waits, and no coins.
    const double again = s.engine.time().time;
    s.RunRoutine(m.ClearMissionPrizesRoutine(mission), 5);
    EXPECT_EQ(s.gm->user.coin, coins + 2 * count);
    EXPECT_NEAR(s.engine.time().time - again, 0.9, 2 * kStep);
}

// A prize of the kind leaves the cabinet another way (it falls into the basket) while the
// clearing waits: every other prize of the kind is still cleared, and only those are paid.
TEST(PrizePools, ClearingCopesWithPrizesLeavingMeanwhile) {
    MachineScene s(0, 6);
    s.EnterPlay();
    ClawMachine& m = *s.machine;
    // Nine prizes over three mission kinds mean that at least one kind has three or more. The test
    // needs that many: one cleared, one taken away and one left to clear.
    m.prizeCount = 9;
    s.FillAndSettle(0.5);
    std::map<int, int> byKind;
    for (const CurrPrizeInfo& p : m.livePrizes) ++byKind[p.index];
    auto most = std::max_element(byKind.begin(), byKind.end(), [](auto& a, auto& b) { return a.second < b.second; });
    ASSERT_GE(most->second, 3);
    const int kind = most->first, count = most->second;
    const int coins = s.gm->user.coin;
    MissionInfo mission;
    mission.prizeIndex = kind;
    RoutineHandle h = Routines::Start(m.ClearMissionPrizesRoutine(mission), Phase::Fixed);
    const size_t live = m.livePrizes.size();
    // Waits until the routine has taken its first prize and is in the middle of its work.
    ASSERT_TRUE(s.RunUntil([&] { return m.livePrizes.size() < live; }, 1.0));
    // The first remaining prize of the kind in the list goes, as the basket takes it.
    auto first = std::find_if(m.livePrizes.begin(), m.livePrizes.end(), [&](const CurrPrizeInfo& p) { return p.index == kind; });
    ASSERT_NE(first, m.livePrizes.end());
    first->prizeT->gameObject().SetActive(false);
    // The erase shifts the later entries while the routine waits, so a position it remembered from
    // before the wait would now skip a prize or run past the end.
    m.livePrizes.erase(first);
    ASSERT_TRUE(s.RunUntil([&] { return !h.IsRunning(); }, 20));
    for (const CurrPrizeInfo& p : m.livePrizes) EXPECT_NE(p.index, kind);
    // The prize that left is not paid: with three of the kind, two are cleared for 4 coins.
    EXPECT_EQ(s.gm->user.coin, coins + 2 * (count - 1));
}

TEST(PrizePools, ThePaidRefillEmptiesTheCabinetAndFillsItAgain) {
    MachineScene s(0, 8);
    s.EnterPlay();
    s.FillAndSettle(0.5);
    ClawMachine& m = *s.machine;
    m.giftBoxT->SetPosition(m.spawnPoints[1]);
    m.giftBox->SetActive(true);
    m.giftBoxR->isKinematic = false;
    // The carriage and, further down, the camera are moved away from their rest positions, so that
    // their return is the refill's doing.
    s.MoveCarriageTo(0.2f, 0.2f);
    m.clawOverBasket = false;
    const int coins = s.gm->user.coin;
    std::vector<Ref<Transform>> old;
    for (const CurrPrizeInfo& p : m.livePrizes) old.emplace_back(p.prizeT);
    s.SetCameraYaw(40);
    s.controls->cameraPivot->SetLocalEulerAngles({35, 40, 0});

    RoutineHandle refill = Routines::Start(m.RespawnPrizesRoutine(), Phase::Fixed);
    // The 30 coins are taken at the start, before the first step, along with blocking the back key
    // and hiding the controls.
    EXPECT_EQ(s.gm->user.coin, coins - 30);
    EXPECT_TRUE(s.ui->backKeyBlocked);
    EXPECT_EQ(s.ui->controllerVisible, 0);
    EXPECT_TRUE(s.controls->rotationLocked);
    bool emptied = false;
    while (refill.IsRunning()) {
        s.Step();
        // Sampled in every step, because the final count alone could not tell a refilled cabinet
        // from an untouched one.
        emptied = emptied || m.livePrizes.empty();
    }
    EXPECT_TRUE(emptied);
    EXPECT_EQ(m.livePrizes.size(), static_cast<size_t>(m.prizeCount));
    // The lower limits of both axes mark the start corner; the box carries x and the mover z.
    EXPECT_FLOAT_EQ(m.clawBoxT->localPosition().x, m.xLimits[0]);
    EXPECT_FLOAT_EQ(m.clawMoverT->localPosition().z, m.zLimits[0]);
    EXPECT_NEAR(s.controls->GetPivotYaw(), 0.0f, 1e-3f);
    EXPECT_LT(Quaternion::Angle(s.controls->cameraPivot->localRotation(), Quaternion::Euler(m.playPitch, 0, 0)), 0.01f)
        << "the refill puts the camera back at the play pitch";
    EXPECT_FALSE(s.ui->backKeyBlocked);
    EXPECT_EQ(s.ui->controllerVisible, 1);
    EXPECT_EQ(s.ui->transition, 2);
    // The gift box is left where it lies.
    EXPECT_TRUE(m.giftBox->activeSelf());
}

TEST(PrizePools, StillCopiesKeepThePosesBetweenPlays) {
    MachineScene s(0, 9);
    s.EnterPlay();
    s.FillAndSettle();
    ClawMachine& m = *s.machine;
    std::vector<std::pair<Vector3, Quaternion>> poses;
    for (const CurrPrizeInfo& p : m.livePrizes) poses.emplace_back(p.prizeT->position(), p.prizeT->rotation());
    m.MakePrizeDummies();
    for (size_t i = 0; i < m.livePrizes.size(); ++i) {
        const CurrPrizeInfo& p = m.livePrizes[i];
        ASSERT_TRUE(p.dummyT);
        GameObject& dummy = p.dummyT->gameObject();
        EXPECT_TRUE(dummy.activeSelf());
        EXPECT_FALSE(p.prizeT->gameObject().activeSelf());
        EXPECT_TRUE(p.prizeR->isKinematic);
        // The still copy is for show only: with no body and no colliders, physics neither moves it
        // nor lets it push anything.
        EXPECT_EQ(dummy.GetComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(dummy.GetComponent<SphereCollider>(), nullptr);
        EXPECT_EQ(dummy.FindChild("Collider"), nullptr);
        EXPECT_NEAR(Vector3::Distance(p.dummyT->position(), poses[i].first), 0.0f, 1e-5f);
    }
    // A second of simulation would show up as drift if anything were still subject to physics.
    s.Run(1.0);
    m.RestorePrizesFromDummies();
    s.Step();
    for (size_t i = 0; i < m.livePrizes.size(); ++i) {
        const CurrPrizeInfo& p = m.livePrizes[i];
        EXPECT_EQ(p.dummyT, nullptr);
        EXPECT_TRUE(p.prizeT->gameObject().activeSelf());
        EXPECT_TRUE(p.prizeR->isKinematic) << "entering the machine releases them";
        EXPECT_NEAR(Vector3::Distance(p.prizeT->position(), poses[i].first), 0.0f, 1e-5f);
        // A quaternion and its negative describe the same rotation, so the size of the dot product
        // counts, not its sign.
        EXPECT_GT(std::fabs(Quaternion::Dot(p.prizeT->rotation(), poses[i].second)), 0.9999f);
    }
    // Three pools and the gift box, 3 * 4 + 1 = 13 for a prizeCount of 4; a still copy left under
    // the pool object would raise the number.
    EXPECT_EQ(m.prizesPoolT->childCount(), 3 * m.prizeCount + 1) << "the still copies are gone";
}

TEST(PrizePools, HideGiftBoxTakesItOutWithOrWithoutItsEffect) {
    for (bool effect : {true, false}) {
        MachineScene s;
        s.EnterPlay(false);
        ClawMachine& m = *s.machine;
        // The box is inactive here, so the call has to return without counting an effect, even
        // though one is asked for.
        m.HideGiftBox(true);  // not in the cabinet: nothing
        EXPECT_EQ(s.fx->gameFxCount, 0);
        m.giftBoxT->SetPosition(m.spawnPoints[0]);
        m.giftBox->SetActive(true);
        // Released for 0.2 s, so the box is loose and has moved when it is taken out.
        m.giftBoxR->isKinematic = false;
        s.Run(0.2);
        m.HideGiftBox(effect);
        EXPECT_FALSE(m.giftBox->activeSelf());
        EXPECT_TRUE(m.giftBoxR->isKinematic);
        EXPECT_EQ(m.giftBoxT->localPosition(), Vector3::Zero());
        EXPECT_EQ(s.fx->gameFxCount, effect ? 1 : 0);
    }
}

}  // namespace
}  // namespace Nabtopia::Game
