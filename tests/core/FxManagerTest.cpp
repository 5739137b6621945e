// The effect pools: made once at creation, taken in order, given back when an effect hides
// itself, never grown; cosmetic effects are dropped when a pool runs dry, a flyer's arrival
// is never lost.

#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/ParticleBurst.h"
#include "ui/DespawnFx.h"
#include "ui/ShellScene.h"
#include "ui/UiFxScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::FxPoolSizes;
using Testing::UiFxScene;

// The sizes are given in the order of the effect lists: 3, 2 and 1 copies for the game effects,
// then 4 texts and 2 flyers.
TEST(FxManager, CreationMakesEveryCopyHiddenWhereItIsDrawn) {
    UiFxScene s;
    FxManager* fx = s.CreateFx({3, 2, 1, 4, 2});
    EXPECT_EQ(FxManager::Instance(), fx);
    GameObject* pool = s.top->FindChild("UiFxPool");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(fx->uiFxPool.get(), pool);
    EXPECT_EQ(pool->GetSiblingIndex(), s.top->childCount() - 1) << "drawn above the rest of the top canvas";
    ASSERT_NE(pool->rectTransform(), nullptr);
    EXPECT_EQ(pool->transform().localPosition(), Vector3::Zero());

    const int sizes[] = {3, 2, 1};
    for (size_t k = 0; k < 3; ++k) {
        const auto& copies = fx->gameFx[k].pool;
        ASSERT_EQ(copies.size(), static_cast<size_t>(sizes[k])) << k;
        for (const auto& t : copies) {
            EXPECT_FALSE(t->gameObject().activeSelf()) << k;
            // World bursts stay under the manager; interface bursts need a canvas.
            GameObject* expected = k == 0 ? &fx->gameObject() : pool;
            // Kind 0 is the world burst and stays a child of the manager; kinds 1 and 2 must hang
            // under the pool object to be drawn by a canvas.
            EXPECT_EQ(t->gameObject().parent(), expected) << k;
        }
    }
    ASSERT_EQ(fx->uiFx[0].pool.size(), 4u);
    ASSERT_EQ(fx->uiFx[1].pool.size(), 2u);
    for (const auto& e : fx->uiFx)
        for (const auto& c : e.pool) {
            EXPECT_FALSE(c->gameObject().activeSelf());
            // An unarmed copy has no flight or text to run, which is what lets the pool tell its
            // own spawns from a copy someone else switches on.
            EXPECT_FALSE(c->armed);
            EXPECT_EQ(c->gameObject().parent(), pool);
            EXPECT_EQ(c->transform().localScale(), Vector3::One());
        }
    EXPECT_EQ(fx->uiFx[0].pool[0]->kind, UiFxKind::Text);
    EXPECT_EQ(fx->uiFx[1].pool[0]->kind, UiFxKind::Flyer);
}

TEST(FxManager, AnEmptyInterfaceListStillMakesThePoolObject) {
    UiFxScene s;
    // The second argument leaves the interface effects out, while the game effects keep their
    // default pool sizes.
    FxManager* fx = s.CreateFx({}, false);
    EXPECT_TRUE(fx->uiFx.empty());
    EXPECT_NE(s.top->FindChild("UiFxPool"), nullptr);
    EXPECT_EQ(fx->gameFx[0].pool.size(), 4u);
}

// With two copies the third request finds both busy. The test then waits for them to hide and
// checks that the search starts from copy 0 again, not from where it last stopped.
TEST(FxManager, GameEffectsAreTakenInOrderAndComeBackWhenTheyHide) {
    UiFxScene s;
    FxManager* fx = s.CreateFx({2, 1, 1});
    const auto& pool = fx->gameFx[FxManager::PrizeBurst].pool;
    const Vector3 a{0.1f, 0.5f, 0.2f}, b{-0.2f, 0.4f, 0.0f};
    fx->SpawnGameFx(a, 0);
    EXPECT_TRUE(pool[0]->gameObject().activeSelf());
    EXPECT_FALSE(pool[1]->gameObject().activeSelf());
    EXPECT_LT(Vector3::Distance(pool[0]->position(), a), 1e-5f);
    EXPECT_TRUE(pool[0]->gameObject().GetComponent<ParticleBurst>()->playing());
    fx->SpawnGameFx(b, 0);
    EXPECT_LT(Vector3::Distance(pool[1]->position(), b), 1e-5f);

    // Every copy busy: nothing shows, nothing grows, the first copy stays where it was.
    fx->SpawnGameFx({5, 5, 5}, 0);
    EXPECT_EQ(pool.size(), 2u);
    // Counts the children as well as the list, since a copy created but never listed would show
    // only here. The interface bursts live under the pool object, so just the two world bursts are
    // counted.
    EXPECT_EQ(fx->gameObject().childCount(), 2);
    EXPECT_LT(Vector3::Distance(pool[0]->position(), a), 1e-5f);
    EXPECT_EQ(fx->droppedCount, 1);
    // This count covers requests, not effects shown: two were shown and one dropped, which makes
    // 3.
    EXPECT_EQ(fx->gameFxCount, 3);

    // Both hide themselves after their delay; copy 0 is taken first again.
    const float delay = pool[0]->gameObject().GetComponent<DespawnFx>()->delay;
    // The margin of 0.05 seconds carries the run past the frame in which the delay ends.
    s.Run(delay + 0.05);
    EXPECT_EQ(UiFxScene::ActiveCount(pool), 0);
    fx->SpawnGameFx(b, 0);
    EXPECT_TRUE(pool[0]->gameObject().activeSelf());
    EXPECT_LT(Vector3::Distance(pool[0]->position(), b), 1e-5f);
    EXPECT_FALSE(pool[1]->gameObject().activeSelf());
}

TEST(FxManager, InterfaceBurstsLandOnTheElementTheyAreSpawnedAt) {
    UiFxScene s;
    FxManager* fx = s.CreateFx();
    const Vector3 at = s.slot->position();
    fx->SpawnGameFx(at, FxManager::MissionCount);
    Transform& burst = *fx->gameFx[FxManager::MissionCount].pool[0];
    EXPECT_TRUE(burst.gameObject().activeSelf());
    // A spawned burst becomes the last child, so it is drawn over the effects spawned before it.
    EXPECT_EQ(burst.GetSiblingIndex(), fx->uiFxPool->childCount() - 1);
    s.Run(0.1);
    EXPECT_LT(Vector3::Distance(burst.position(), at), 1e-3f) << "the layout keeps it there";

    // With the top canvas hidden there is nothing to show it on: dropped, not queued.
    s.top->SetActive(false);
    fx->SpawnGameFx(at, FxManager::MissionCount);
    // The second copy is checked because the first is still marked active in itself; hiding a
    // parent does not clear a child's own flag.
    EXPECT_FALSE(fx->gameFx[FxManager::MissionCount].pool[1]->gameObject().activeSelf());
    EXPECT_EQ(fx->droppedCount, 1);
}

TEST(FxManager, AnUnknownKindShowsNothing) {
    UiFxScene s;
    FxManager* fx = s.CreateFx();
    // Kind 3 is one past the last game effect, -1 lies below the first, and 7 is beyond the
    // interface list. Each must be refused before it is used as an index, and each adds one to the
    // dropped count.
    fx->SpawnGameFx({0, 0, 0}, 3);
    fx->SpawnGameFx({0, 0, 0}, -1);
    fx->SpawnUiText(7, 2, {0, 0, 0});
    for (const auto& e : fx->gameFx) EXPECT_EQ(UiFxScene::ActiveCount(e.pool), 0);
    EXPECT_EQ(fx->droppedCount, 3);
}

// The pool holds two texts, so the request for 99 is the first that finds no free copy. Unlike a
// flyer, a text has nobody waiting for it and may simply be lost.
TEST(FxManager, TheCoinTextShowsItsNumberAndADryPoolDropsIt) {
    UiFxScene s;
    FxManager* fx = s.CreateFx({1, 1, 1, 2, 1});
    const auto& pool = fx->uiFx[FxManager::CoinText].pool;
    fx->SpawnUiText(0, 2, {0, 0.4f, 0});
    fx->SpawnUiText(0, 15, {0.1f, 0.4f, 0});
    ASSERT_EQ(UiFxScene::ActiveCount(pool), 2);
    EXPECT_EQ(pool[0]->text->text, "+2");
    EXPECT_EQ(pool[1]->text->text, "+15");
    EXPECT_TRUE(pool[1]->armed);
    EXPECT_EQ(pool[1]->gameObject().GetSiblingIndex(), fx->uiFxPool->childCount() - 1);
    fx->SpawnUiText(0, 99, {0, 0, 0});
    EXPECT_EQ(pool[0]->text->text, "+2") << "a busy copy is not taken over";
    EXPECT_EQ(fx->droppedCount, 1);
    s.Run(0.9);
    EXPECT_EQ(UiFxScene::ActiveCount(pool), 0);
    fx->SpawnUiText(0, 4, {0, 0, 0});
    EXPECT_EQ(pool[0]->text->text, "+4");
}

// Counts arrivals per slot.
struct Arrivals {
    // Kept in order of arrival, so a test can check who came first as well as how often each slot
    // was reported.
    std::vector<int> slots;
    UiFx::Arrival Callback() {
        // The callback points at this object, so the object must still exist whenever a flight
        // reports.
        return [this](int slot) { slots.push_back(slot); };
    }
};

// The flight ends between 0.3 and 0.4 seconds after the spawn, and the copy hides by 0.95. The
// arrival is reported at the end of the flight, not at the hiding, and the second check of the
// list shows that hiding adds no further report.
TEST(FxManager, AFlyerCountsOnceWhenItArrives) {
    UiFxScene s;
    FxManager* fx = s.CreateFx();
    Arrivals got;
    fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 2, got.Callback());
    UiFx& flyer = *fx->uiFx[FxManager::PrizeFlyer].pool[0];
    EXPECT_TRUE(flyer.gameObject().activeSelf());
    EXPECT_TRUE(got.slots.empty());
    s.Run(0.3);
    EXPECT_TRUE(got.slots.empty()) << "still on its way";
    s.Run(0.1);
    EXPECT_EQ(got.slots, std::vector<int>{2});
    EXPECT_TRUE(flyer.gameObject().activeSelf()) << "it lingers before it hides";
    s.Run(0.55);
    EXPECT_FALSE(flyer.gameObject().activeSelf());
    EXPECT_EQ(got.slots, std::vector<int>{2});
}

// The flyers leave at 0, 0.1 and 0.2 seconds from a pool of two. Mission progress hangs on the
// arrival, so a flight that is cut short must report before its copy is reused.
TEST(FxManager, AFlyerWithAnExhaustedPoolStillCounts) {
    UiFxScene s;
    FxManager* fx = s.CreateFx({1, 1, 1, 1, 2});
    Arrivals got;
    const auto& pool = fx->uiFx[FxManager::PrizeFlyer].pool;
    fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 0, got.Callback());
    s.Run(0.1);
    fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 1, got.Callback());
    s.Run(0.1);
    // Both copies in flight: the third takes the one that left first, which counts now.
    fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 2, got.Callback());
    EXPECT_EQ(got.slots, std::vector<int>{0});
    EXPECT_EQ(UiFxScene::ActiveCount(pool), 2);
    // Copy 0 now carries the third flyer; had its slot been overwritten before the report, the
    // list above would hold 2 instead of 0.
    EXPECT_EQ(pool[0]->slot, 2);
    s.Run(0.5);
    EXPECT_EQ(got.slots, (std::vector<int>{0, 1, 2}));
    // The flyer that took over a busy copy is counted like the others, and none of the three was
    // dropped.
    EXPECT_EQ(fx->flyerCount, 3);

    // A copy that has arrived and only lingers is taken before any flight is cut short.
    fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 3, got.Callback());
    // Still three entries: the copy taken here had already reported, so taking it must not report
    // its old slot a second time.
    EXPECT_EQ(got.slots.size(), 3u);
    s.Run(1.0);
    EXPECT_EQ(got.slots, (std::vector<int>{0, 1, 2, 3}));
}

// Both ways of having no copy are tried: an effect entry with an empty pool, and no entry at all.
// The callback has to run inside the spawn call, and the extra second shows that nothing repeats
// it later.
TEST(FxManager, WithoutAnyFlyerCopyTheArrivalIsReportedAtOnce) {
    struct Case {
        const char* what;
        FxPoolSizes sizes;
        bool withUiFx;
    };
    const Case cases[] = {
        {"a pool of no copies", {1, 1, 1, 1, 0}, true},
        {"no interface effects at all", {1, 1, 1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        UiFxScene s;
        FxManager* fx = s.CreateFx(c.sizes, c.withUiFx);
        Arrivals got;
        fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 1, got.Callback());
        EXPECT_EQ(got.slots, std::vector<int>{1}) << c.what;
        s.Run(1.0);
        EXPECT_EQ(got.slots, std::vector<int>{1}) << c.what;
    }
}

// Hiding a copy in flight reports its arrival within the SetActive call. The flight must be
// disarmed at the same time, or the remaining run or the next hide would report it again.
TEST(FxManager, AFlyerHiddenInFlightCountsOnce) {
    UiFxScene s;
    FxManager* fx = s.CreateFx();
    Arrivals got;
    fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 1, got.Callback());
    UiFx& flyer = *fx->uiFx[FxManager::PrizeFlyer].pool[0];
    s.Run(0.1);
    flyer.gameObject().SetActive(false);
    EXPECT_EQ(got.slots, std::vector<int>{1});
    s.Run(1.0);
    EXPECT_EQ(got.slots, std::vector<int>{1});
    // Shown again by anyone but the pool, it is not armed and hides at once.
    flyer.gameObject().SetActive(true);
    EXPECT_FALSE(flyer.gameObject().activeSelf());
    EXPECT_EQ(got.slots, std::vector<int>{1});

    // Hiding the whole top canvas stops the flight too; it is still counted once, and a
    // flyer asked for while the pool cannot be seen counts at once.
    fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 2, got.Callback());
    s.top->SetActive(false);
    EXPECT_EQ(got.slots, (std::vector<int>{1, 2}));
    fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 0, got.Callback());
    // Slot 0 is reported inside the spawn call, because a flight under a hidden canvas would never
    // move and its arrival would never come.
    EXPECT_EQ(got.slots, (std::vector<int>{1, 2, 0}));
    s.top->SetActive(true);
    s.Run(1.0);
    // Showing the canvas again must not revive the stopped flight or start the one already
    // reported.
    EXPECT_EQ(got.slots, (std::vector<int>{1, 2, 0}));
}

// The callback reuses the very copy that is calling it. That copy must be finished with its first
// flight, its armed state and callback included, before it calls out; cleaning up afterwards would
// wipe the second flight.
TEST(FxManager, AnArrivalThatSpawnsAgainKeepsBothFlights) {
    UiFxScene s;
    FxManager* fx = s.CreateFx({1, 1, 1, 1, 1});
    std::vector<int> got;
    // The first arrival sends a second flyer from the only copy there is.
    fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 0, [&](int slot) {
        got.push_back(slot);
        // Both callbacks refer to locals of the test, so the inner one stays valid after the outer
        // one has returned or been replaced.
        fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 1, [&](int second) { got.push_back(second); });
    });
    s.Run(0.4);
    EXPECT_EQ(got, std::vector<int>{0});
    EXPECT_TRUE(fx->uiFx[1].pool[0]->armed) << "the second flight is under way";
    s.Run(0.4);
    EXPECT_EQ(got, (std::vector<int>{0, 1}));
}

// Destruction must not be treated like hiding, which does report. The list is declared outside the
// block so that it outlives the scene and would still record a late call.
TEST(FxManager, TearingTheSceneDownCountsNothing) {
    Arrivals got;
    {
        UiFxScene s;
        FxManager* fx = s.CreateFx();
        fx->SpawnUiFx({0, 0.5f, 0}, s.slot, 1, got.Callback());
        s.Run(0.1);
    }
    EXPECT_TRUE(got.slots.empty());
}

using FxInTheGameScene = Testing::ShellScene;

// Checks the real game scene rather than the small one built by the other tests: the prefab lists
// must be long enough for the kinds the game uses, in the expected order, and the pool must sit on
// a visible canvas.
TEST_F(FxInTheGameScene, EveryKindTheGameSpawnsHasCopiesOnTheTopCanvas) {
    FxManager* fx = FxManager::Instance();
    ASSERT_NE(fx, nullptr);
    ASSERT_GE(fx->gameFx.size(), 3u);
    ASSERT_GE(fx->uiFx.size(), 2u);
    for (size_t k = 0; k < 3; ++k) EXPECT_GT(fx->gameFx[k].pool.size(), 0u) << k;
    EXPECT_EQ(fx->uiFx[0].pool[0]->kind, UiFxKind::Text);
    EXPECT_EQ(fx->uiFx[1].pool[0]->kind, UiFxKind::Flyer);
    EXPECT_EQ(fx->uiFxPool.get(), engine.Find("UiCamera/Canvas/Canvas_Top/UiFxPool"));
    EXPECT_TRUE(fx->uiFxPool->activeInHierarchy());

    // A flyer from a prize in the basket to the mission panel counts; so does the text.
    Initialize();
    RectTransform* slot = engine.Find("UiCamera/Canvas/Canvas_Hud/MissionHudRoot")->rectTransform();
    ASSERT_NE(slot, nullptr);
    int counted = 0;
    // Adds the slot number, which is 1, so the sum doubles as a count: a second arrival would make
    // it 2.
    fx->SpawnUiFx({0.3f, 0.9f, 0.0f}, slot, 1, [&](int s) { counted += s; });
    fx->SpawnUiText(0, 2, {0.3f, 0.9f, 0.0f});
    Run(0.5);
    EXPECT_EQ(counted, 1);
    Run(1.0);
    // After 1.5 seconds in all, both the text and the flyer have run out and are back in their
    // pools.
    EXPECT_EQ(UiFxScene::ActiveCount(fx->uiFx[0].pool) + UiFxScene::ActiveCount(fx->uiFx[1].pool), 0);
    EXPECT_EQ(Log::Captured().find("error:"), std::string::npos) << Log::Captured();
}

}  // namespace
}  // namespace Nabtopia::Game
