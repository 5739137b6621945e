#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Log.h"
#include "platform/physics/PhysicsTestUtil.h"

namespace Nabtopia::Platform {
namespace {
using namespace Testing;
using Events = std::vector<std::string>;

GameObject* MakeTrigger(const std::string& name, const Vector3& pos, const Vector3& size) {
    GameObject* g = MakeBox(name, pos, size);
    g->GetComponent<BoxCollider>()->isTrigger = true;
    return g;
}

TEST(Trigger, BodyFallingThroughEntersOnceAndExitsOnce) {
    Engine engine;
    GameObject* trigger = MakeTrigger("Sensor", {0, 1, 0}, {1, 0.5f, 1});
    auto* sensorLog = trigger->AddComponent<EventLog>();
    Rigidbody* ball = MakeSphereBody("Ball", {0, 3, 0}, 0.1f);
    auto* ballLog = ball->gameObject().AddComponent<EventLog>();

    // Record the step in which each event arrives: enter strictly before exit.
    int enterStep = -1, exitStep = -1;
    for (int i = 0; i < 120; ++i) {
        engine.RunFrame(1.0 / 50);
        if (enterStep < 0 && !sensorLog->events.empty()) enterStep = i;
        if (exitStep < 0 && sensorLog->events.size() > 1) exitStep = i;
    }
    EXPECT_EQ(sensorLog->events, (Events{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->events, (Events{"enter Sensor", "exit Sensor"}));
    EXPECT_GE(enterStep, 0);
    EXPECT_GT(exitStep, enterStep);
    // The sensor does not stop the fall.
    EXPECT_LT(ball->transform().position().y, 0.5f);
}

TEST(Trigger, ChildCollidersReportToTheirObjectAndToTheBodysObject) {
    Engine engine;
    auto* sensorLog = MakeTrigger("Sensor", {0, 1, 0}, {1, 0.5f, 1})->AddComponent<EventLog>();
    Rigidbody* prize = MakeSphereBody("Core", {0, 3, 0}, 0.1f);
    GameObject* part = MakeBox("Part", {0, 3, 0.15f}, {0.1f, 0.1f, 0.1f}, &prize->gameObject());
    auto* coreLog = prize->gameObject().AddComponent<EventLog>();
    auto* partLog = part->AddComponent<EventLog>();
    engine.RunFor(1.5, 1.0 / 50);

    // One enter and one exit per collider pair.
    Events sensorSorted = sensorLog->events;
    std::sort(sensorSorted.begin(), sensorSorted.end());
    EXPECT_EQ(sensorSorted, (Events{"enter Core", "enter Part", "exit Core", "exit Part"}));
    EXPECT_EQ(partLog->events, (Events{"enter Sensor", "exit Sensor"}));
    // The body's object hears its own collider and its child's.
    EXPECT_EQ(coreLog->events, (Events{"enter Sensor", "enter Sensor", "exit Sensor", "exit Sensor"}));
}

// A sensor switched off while something is inside ends the overlap silently; switched
// on again it reports what is inside then, and nothing about what left meanwhile.
struct SwitchCase {
    const char* name;
    bool deactivateObject;
    bool leaveWhileOff;
    Events afterOn;
};

class TriggerSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(TriggerSwitch, EndsOverlapsWithoutSpuriousEvents) {
    const SwitchCase& c = GetParam();
    Engine engine;
    GameObject* sensor = MakeTrigger("Sensor", {0, 1, 0}, {1, 1, 1});
    auto* sensorLog = sensor->AddComponent<EventLog>();
    Rigidbody* held = MakeSphereBody("Held", {0, 1, 0}, 0.1f);
    held->isKinematic = true;
    auto* heldLog = held->gameObject().AddComponent<EventLog>();
    engine.RunFor(3.0);  // long enough for the held body to fall asleep
    ASSERT_EQ(sensorLog->events, (Events{"enter Held"}));

    auto setOn = [&](bool on) {
        if (c.deactivateObject) sensor->SetActive(on);
        else sensor->GetComponent<BoxCollider>()->SetEnabled(on);
    };
    setOn(false);
    engine.RunFor(0.5);
    if (c.leaveWhileOff) {
        held->transform().SetPosition({5, 1, 0});
        engine.RunFor(0.5);
    }
    EXPECT_EQ(sensorLog->events, (Events{"enter Held"}));
    EXPECT_EQ(heldLog->events, (Events{"enter Sensor"}));

    setOn(true);
    engine.RunFor(0.5);
    Events expected{"enter Held"};
    for (auto& e : c.afterOn) expected.push_back(e);
    EXPECT_EQ(sensorLog->events, expected);
}

INSTANTIATE_TEST_SUITE_P(Trigger, TriggerSwitch,
                         ::testing::Values(SwitchCase{"ColliderOffStillInside", false, false, {"enter Held"}},
                                           SwitchCase{"ColliderOffLeft", false, true, {}},
                                           SwitchCase{"ObjectOffStillInside", true, false, {"enter Held"}},
                                           SwitchCase{"ObjectOffLeft", true, true, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Trigger, SensorOnAKinematicBodyMeetsStaticColliders) {
    // The claw's stop trigger rides on a kinematic body and must notice the basket wall.
    Engine engine;
    GameObject* wall = MakeBox("Wall", {0, 0, 0}, {1, 1, 1});
    auto* wallLog = wall->AddComponent<EventLog>();
    GameObject* claw = GameObject::Create("Claw");
    claw->transform().SetPosition({0, 3, 0});
    claw->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* sensor = MakeTrigger("Stop", {0, 3, 0}, {0.2f, 0.2f, 0.2f});
    sensor->SetParent(claw);
    auto* sensorLog = sensor->AddComponent<EventLog>();
    engine.RunFor(0.2);
    EXPECT_TRUE(sensorLog->events.empty());
    for (int i = 0; i < 100 && claw->transform().position().y > 0.4f; ++i) {
        claw->transform().SetPosition(claw->transform().position() + Vector3{0, -0.05f, 0});
        engine.RunFrame(1.0 / 50);
    }
    EXPECT_EQ(sensorLog->events, (Events{"enter Wall"}));
    EXPECT_EQ(wallLog->events, (Events{"enter Stop"}));
}

// A basket that takes the prize out of the scene as it arrives.
class Taker : public Component {
    NAB_COMPONENT(Taker)
public:
    int count = 0;
    void OnTriggerEnter(Collider& other) override {
        ++count;
        if (Rigidbody* rb = other.attachedRigidbody()) rb->gameObject().SetActive(false);
    }
};

TEST(Trigger, ReceiverThatDeactivatesThePrizeStopsItsRemainingEvents) {
    Engine engine;
    auto* taker = MakeTrigger("Basket", {0, 0.5f, 0}, {2, 1, 2})->AddComponent<Taker>();
    Rigidbody* prize = MakeSphereBody("Prize", {0, 2, 0}, 0.1f);
    MakeBox("Part", {0, 2, 0.1f}, {0.1f, 0.1f, 0.1f}, &prize->gameObject());
    engine.RunFor(1.0);
    // The second collider's enter is not delivered once its object is gone.
    EXPECT_EQ(taker->count, 1);
    EXPECT_FALSE(prize->gameObject().activeSelf());
    EXPECT_EQ(engine.Module<PhysicsWorld>().stats().bodies, 0);
}

// A receiver whose handler fails: the failure is logged and the next receiver still hears it.
class FailingReceiver : public Component {
    NAB_COMPONENT(FailingReceiver)
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("stale target"); }
};

TEST(Trigger, AFailingReceiverIsLoggedAndTheNextStillHearsTheEvent) {
    Log::SetQuiet(true);
    Log::SetCapture(true);
    Engine engine;
    GameObject* sensor = MakeTrigger("Sensor", {0, 1, 0}, {1, 0.5f, 1});
    sensor->AddComponent<FailingReceiver>();
    auto* log = sensor->AddComponent<EventLog>();
    MakeSphereBody("Ball", {0, 3, 0}, 0.1f);
    engine.RunFor(1.5, 1.0 / 50);
    EXPECT_EQ(log->events, (Events{"enter Ball", "exit Ball"}));
    std::string captured = Log::Captured();
    EXPECT_NE(captured.find("FailingReceiver on \"Sensor\" failed in OnTriggerEnter: stale target"), std::string::npos)
        << captured;
    Log::SetCapture(false);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace Nabtopia::Platform
