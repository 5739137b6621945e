/*
 * Feeds the claw machine's sensors and knock sounds by hand: tests make tagged colliders, call the
 * trigger and collision callbacks directly, and read what changed. The sensors report into state
 * they share with the rest of the game, namely flags on the claw and the machine, the live prize
 * list, the HUD and a static sound mute. Because that state outlives a single call, the order of
 * calls matters and flags are reset by hand between cases. Where real physics has to deliver the
 * callback, the scene is run for a short time first.
 */
#include <gtest/gtest.h>

#include "core/SoundManager.h"
#include "machine/GrabPrizeCensor.h"
#include "machine/PrizeBasketDetector.h"
#include "machine/PrizeBasketTrigger.h"
#include "machine/PrizeCollisionSound.h"
#include "machine/RopeHide.h"
#include "machine/MachineScene.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::kStep;
using Testing::MachineScene;
using Testing::SoundScene;

// The tag goes on the same object as the collider, where the sensors look first. A rigidbody is
// added only when the caller passes a pointer for it; otherwise the object has none. Nothing here
// destroys the object.
Collider& Tagged(const std::string& tag, Rigidbody** body = nullptr) {
    GameObject* g = GameObject::Create(tag + "Thing");
    g->SetTag(tag);
    Collider* c = g->AddComponent<SphereCollider>();
    if (body) *body = g->AddComponent<Rigidbody>();
    return *c;
}

TEST(MachineTriggers, GrabSensorHoldsWhileAPrizeCoreOrTheGiftBoxIsInside) {
    MachineScene s;
    s.EnterPlay(false);
    Claw& claw = s.CurrentClaw();
    claw.SetGrabTrigger(1);
    GrabPrizeCensor& sensor = *claw.grabTriggerGo->GetComponent<GrabPrizeCensor>();
    EXPECT_EQ(sensor.claw.get(), &claw);
    Collider& core = Tagged("PrizeCore");
    Collider& gift = Tagged("GiftBox");
    Collider& body = Tagged("PrizeBody");
    sensor.OnTriggerEnter(body);
    EXPECT_FALSE(claw.isHolding) << "only cores and the gift box count";
    sensor.OnTriggerEnter(core);
    sensor.OnTriggerEnter(core);  // entering twice is one thing inside
    sensor.OnTriggerEnter(gift);
    EXPECT_TRUE(claw.isHolding);
    // The core entered twice and the gift box once, which makes 2 entries, not 3. A plain counter
    // would still stand at 1 after one exit of each, and the claw would go on holding nothing.
    EXPECT_EQ(sensor.inside.size(), 2u);
    sensor.OnTriggerExit(core);
    EXPECT_TRUE(claw.isHolding) << "the gift box is still inside";
    // The exit of a collider that never counted must not disturb the hold.
    sensor.OnTriggerExit(body);
    EXPECT_TRUE(claw.isHolding);
    sensor.OnTriggerExit(gift);
    EXPECT_FALSE(claw.isHolding);
    // Switching the sensor off forgets what was inside.
    sensor.OnTriggerEnter(core);
    // The core is still inside and no exit call is made for it, so switching off has to clear both
    // the list and the claw's flag itself.
    claw.SetGrabTrigger(0);
    EXPECT_TRUE(sensor.inside.empty());
    EXPECT_FALSE(claw.isHolding);
}

TEST(MachineTriggers, BasketDetectorReportsPrizesAndTheClawOverTheBasket) {
    MachineScene s;
    ClawMachine& m = *s.machine;
    PrizeBasketDetector& detector = *m.gameObject().Find("Root/Collider/BasketDetector")->GetComponent<PrizeBasketDetector>();
    for (const char* tag : {"PrizeCore", "GiftBox"}) {
        m.prizeInBasket = false;
        detector.OnTriggerEnter(Tagged(tag));
        EXPECT_TRUE(m.prizeInBasket) << tag;
    }
    // The loop left the flag true, so without this reset the check for the prize body would fail.
    m.prizeInBasket = false;
    detector.OnTriggerEnter(Tagged("PrizeBody"));
    EXPECT_FALSE(m.prizeInBasket);
    Collider& claw = Tagged("Claw");
    detector.OnTriggerEnter(claw);
    EXPECT_TRUE(m.clawOverBasket);
    EXPECT_FALSE(m.prizeInBasket);
    // Only the claw's own exit may clear the claw flag; a prize leaving must not.
    detector.OnTriggerExit(Tagged("PrizeCore"));
    EXPECT_TRUE(m.clawOverBasket);
    detector.OnTriggerExit(claw);
    EXPECT_FALSE(m.clawOverBasket);

    // The real claw in the start corner is over the basket once the cabinet is live.
    s.EnterPlay(false);
    // The callbacks now come from the simulation, so time has to pass before the flag can change
    // from the false left above.
    s.Run(0.2);
    EXPECT_TRUE(m.clawOverBasket);
    s.MoveCarriageTo(0.2f, 0.2f);
    EXPECT_FALSE(m.clawOverBasket);
}

TEST(MachineTriggers, BasketTriggerHandsPrizesToTheHudAndTheGiftBoxToTheGame) {
    MachineScene s(0, 5);
    s.EnterPlay();
    s.FillAndSettle(0.5);
    ClawMachine& m = *s.machine;
    PrizeBasketTrigger& basket = *m.gameObject().Find("Root/Collider/BasketTrigger")->GetComponent<PrizeBasketTrigger>();
    // A copy, because the basket removes this entry from the list and index 0 then belongs to
    // another prize.
    CurrPrizeInfo first = m.livePrizes[0];
    const size_t live = m.livePrizes.size();
    m.isGrabbing = true;  // as inside a grab
    basket.OnTriggerEnter(*first.prizeT->gameObject().GetComponent<SphereCollider>());
    EXPECT_EQ(m.livePrizes.size(), live - 1);
    EXPECT_FALSE(first.prizeT->gameObject().activeSelf());
    EXPECT_TRUE(first.prizeR->isKinematic);
    EXPECT_TRUE(m.prizeCounted);
    EXPECT_TRUE(s.hud->IsProcessing());
    // The index of a live prize is its kind, which selects the entry in prizes that holds the
    // rank.
    EXPECT_EQ(s.hud->rankPoints, m.prizes[static_cast<size_t>(first.index)].rank);
    m.isGrabbing = false;
    // Outside a grab the controls hide; the uncounted prize ends its processing later.
    m.prizeCounted = false;
    // Index 0 is the next prize by now, since the first call removed its predecessor.
    basket.OnTriggerEnter(*m.livePrizes[0].prizeT->gameObject().GetComponent<SphereCollider>());
    EXPECT_FALSE(m.prizeCounted);
    EXPECT_EQ(s.ui->controllerVisible, 0);
    // Both were counted; processing ends with their result sequence.
    EXPECT_TRUE(s.RunUntil([&] { return !s.hud->IsProcessing(); }, 15.0));
    // A prize's part is not its core: nothing.
    basket.OnTriggerEnter(*m.livePrizes[0].prizeT->gameObject().FindChild("Collider")->GetComponent<SphereCollider>());
    // Two cores have been taken out, and the call with the child collider removes no third one.
    EXPECT_EQ(m.livePrizes.size(), live - 2);

    // The gift box becomes a reward.
    m.giftBoxT->SetPosition(m.spawnPoints[0]);
    m.giftBox->SetActive(true);
    basket.OnTriggerEnter(*m.giftBox->GetComponent<BoxCollider>());
    EXPECT_TRUE(s.gm->giftBoxBusy);
    EXPECT_FALSE(m.giftBox->activeSelf());
}

TEST(MachineTriggers, RopeSegmentsHideAboveTheirHeight) {
    MachineScene s;
    RopeHide& segment = *s.machine->ropeHides[0];
    Renderer& renderer = *segment.segmentRenderer;
    // Exactly at the height: not hidden when enabled, hidden by the per-frame check.
    segment.hideY = segment.segmentT->position().y;
    // The renderer is switched on directly, so that the next check shows what enabling the segment
    // does to it. The two checks differ only at equality: enabling hides strictly above the
    // height, the frame check at or above it.
    renderer.SetEnabled(true);
    segment.SetEnabled(true);
    EXPECT_TRUE(renderer.enabled());
    s.engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(renderer.enabled());
    // Below the height: shown; above: hidden, also at enabling.
    segment.hideY = segment.segmentT->position().y + 0.01f;
    s.engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(renderer.enabled());
    segment.SetEnabled(false);
    segment.hideY = segment.segmentT->position().y - 0.01f;
    s.engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(renderer.enabled()) << "a disabled segment leaves its renderer alone";
    // Enabling applies the height at once, without waiting for a frame.
    segment.SetEnabled(true);
    EXPECT_FALSE(renderer.enabled());
}

TEST(MachineTriggers, RopeSegmentPhysicsSwitch) {
    MachineScene s;
    RopeHide& segment = *s.machine->ropeHides[0];
    // An offset on all three axes shows which ones the switch back to 0 resets: x and z return to
    // 0, while y stays at -0.02.
    segment.segmentT->SetLocalPosition({0.03f, -0.02f, 0.04f});
    segment.SetPhysics(1);
    EXPECT_FALSE(segment.segmentBody->isKinematic);
    segment.SetPhysics(2);
    EXPECT_FALSE(segment.segmentBody->isKinematic);
    segment.SetPhysics(0);
    EXPECT_TRUE(segment.segmentBody->isKinematic);
    EXPECT_EQ(segment.segmentT->localPosition(), (Vector3{0, -0.02f, 0}));
    RopeHide& noBody = *s.machine->ropeHides[1];
    const Vector3 before = noBody.segmentT->localPosition();
    // The reset must not reach this segment: its local position stays exactly as it was.
    noBody.SetPhysics(0);
    EXPECT_EQ(noBody.segmentT->localPosition(), before);
}

TEST(MachineTriggers, CollisionKnocksAreOnePerTenthOfASecond) {
    using Clips = std::vector<std::string>;
    struct Case {
        const char* tag;
        bool tagOnBody;  // the tag sits on the body's object, the part is untagged
        float speed;
        Clips played;
        bool mutes;
    };
    // The tag picks the clip: prizes and the gift box give clip26, the cabinet and the basket wall
    // clip25. An untagged hit at speed 2 is silent but still mutes, while speed 1 does neither, so
    // the speed is judged before the mute is set and the tag plays no part in muting.
    for (const Case& c : {Case{"PrizeCore", false, 2, {"clip26"}, true}, Case{"GiftBox", false, 2, {"clip26"}, true},
                          Case{"ClawMachine", false, 2, {"clip25"}, true}, Case{"BasketWall", false, 2, {"clip25"}, true},
                          Case{"PrizeCore", true, 2, {"clip26"}, true}, Case{"Untagged", false, 2, {}, true},
                          Case{"PrizeCore", false, 1, {}, false}}) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.speed));
        SoundScene s;
        Collision hit;
        Rigidbody* body = nullptr;
        if (c.tagOnBody) {
            GameObject* owner = GameObject::Create("Owner");
            owner->SetTag(c.tag);
            body = owner->AddComponent<Rigidbody>();
            // The part is an untagged child, so the knock can find its tag only through the
            // rigidbody's object.
            hit.collider = GameObject::Create("Part", owner)->AddComponent<SphereCollider>();
        } else {
            hit.collider = &Tagged(c.tag);
        }
        hit.rigidbody = body;
        hit.relativeVelocity = {c.speed, 0, 0};
        s.prize->OnCollisionEnter(hit);
        // Played returns what was played since its last call, so the check after the second knock
        // sees that knock alone.
        EXPECT_EQ(s.Played(), c.played);
        EXPECT_EQ(SoundManager::collisionMuted, c.mutes);
        // Muted: a second knock plays nothing; after 0.1 s knocks play again.
        hit.relativeVelocity = {2, 0, 0};
        s.prize->OnCollisionEnter(hit);
        // After a first hit that was too slow, the second one at speed 2 is free to sound, so
        // silence is expected only if the first one muted.
        if (c.mutes) {
            EXPECT_TRUE(s.Played().empty());
        }
        // The 0.02 s beyond the mute's 0.1 s leaves room for the length of a step.
        s.Run(0.12);
        EXPECT_FALSE(SoundManager::collisionMuted);
    }
}

// The mute is shared by every prize: when the prize that set it is destroyed before its
// 0.1 s are up, the knocks still come back.
TEST(MachineTriggers, AKnockMuteEndsWhenItsPrizeIsDestroyed) {
    SoundScene s;
    Collision hit;
    hit.collider = &Tagged("PrizeCore");
    hit.relativeVelocity = {3, 0, 0};
    s.prize->OnCollisionEnter(hit);
    EXPECT_EQ(s.Played(), std::vector<std::string>{"clip26"});
    ASSERT_TRUE(SoundManager::collisionMuted);
    // The prize goes while the mute it set is still running, so the end of the mute cannot depend
    // on that object.
    Destroy(&s.prize->gameObject());
    s.Run(0.2);
    EXPECT_FALSE(SoundManager::collisionMuted);
    // The first prize is gone, so another copy from the pool of kind 0 makes the second knock.
    PrizeCollisionSound* other = s.machine->prizes[0].prizesPool[1].prize->GetComponent<PrizeCollisionSound>();
    other->OnCollisionEnter(hit);
    EXPECT_EQ(s.Played(), std::vector<std::string>{"clip26"});
}

TEST(MachineTriggers, CollisionKnocksFollowTheSoundSwitch) {
    SoundScene s;
    s.gm->user.sounds = false;
    Collision hit;
    hit.collider = &Tagged("PrizeCore");
    hit.relativeVelocity = {3, 0, 0};
    s.prize->OnCollisionEnter(hit);
    EXPECT_TRUE(s.Played().empty());
    // With sounds off, the knock stops before the mute is set, so the shared state stays
    // untouched.
    EXPECT_FALSE(SoundManager::collisionMuted);
}

}  // namespace
}  // namespace Nabtopia::Game
