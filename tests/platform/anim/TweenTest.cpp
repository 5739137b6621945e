/*
 * Checks the tween system: a builder starts a tween on an object, its options shape the run, and
 * engine frames advance it until it completes, is cancelled or loses its target. The tests turn
 * seconds into counts of 1/60 s frames, so values can be predicted at an exact frame, often
 * halfway and at the end. End values are frequently compared exactly, because the last update has
 * to write the target itself. Other tests cover callbacks that throw, destroy the object or start
 * a new tween, and the order between tweens and routines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/Log.h"
#include "platform/anim/Routine.h"
#include "platform/anim/Tween.h"

namespace Nabtopia::Platform {
namespace {

// Stand-ins for the interface toolkit's canvas group and graphic.
class FakeGroup : public Component, public AlphaTarget {
    NAB_COMPONENT(FakeGroup)
public:
    float alpha() const override { return value; }
    void SetAlpha(float a) override { value = a; }
    // Public so that tests can set and read it directly, without going through the interface that
    // the tween uses.
    float value = 1.0f;
};

class FakeGraphic : public Component, public ColorTarget {
    NAB_COMPONENT(FakeGraphic)
public:
    Color color() const override { return value; }
    void SetColor(const Color& c) override { value = c; }
    Color value = Color::White();
};

constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    // Whole frames of 1/60 s in `seconds`.
    static int FramesIn(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }

    Engine engine;
    // Initialised after the engine because members are initialised in the order they are declared;
    // the reference below is in turn taken from this object.
    GameObject* go = GameObject::Create("Box");
    Transform& t = go->transform();
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct MoveCase {
    const char* name;
    // The id is returned only to give these functions one common type, as the builders differ by
    // kind of value. The test ignores it.
    std::function<int(Transform&)> start;       // tween from the pose below over 0.5 s
    std::function<Vector3(const Transform&)> read;
    Vector3 halfway, end;
};

class TweenMoveTest : public TweenTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TweenMoveTest, ReachesHalfwayAndTheTarget) {
    const MoveCase& c = GetParam();
    GameObject* parent = GameObject::Create("Parent");
    // The offset makes world and local positions differ: local (1, 2, 3) is (11, 2, 3) in the
    // world. A tween that mixed up the two spaces would miss its values by 10 in x.
    parent->transform().SetLocalPosition({10, 0, 0});
    go->SetParent(parent, false);
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1, 1, 1});
    c.start(t);
    Frames(FramesIn(0.25f));
    ExpectNear(c.read(t), c.halfway);
    Frames(FramesIn(0.25f));
    ExpectNear(c.read(t), c.end);
    EXPECT_FALSE(Tweens::IsTweening(*go));
}

auto Local = [](const Transform& t) { return t.localPosition(); };
auto World = [](const Transform& t) { return t.position(); };

// No easing is set, so halfway is the plain midpoint: MoveX goes from world x 11 to 5 and passes
// 8, and MoveLocalY goes from 2 to -0.019 and passes 0.9905. The other axes must keep their
// values.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenMoveTest,
    ::testing::Values(
        MoveCase{"Move", [](Transform& t) { return Tweens::Move(t, {15, 0, 0}, 0.5f).id(); }, World,
                 {13, 1, 1.5f}, {15, 0, 0}},
        MoveCase{"MoveX", [](Transform& t) { return Tweens::MoveX(t, 5, 0.5f).id(); }, World, {8, 2, 3}, {5, 2, 3}},
        MoveCase{"MoveY", [](Transform& t) { return Tweens::MoveY(t, 4, 0.5f).id(); }, World, {11, 3, 3}, {11, 4, 3}},
        MoveCase{"MoveZ", [](Transform& t) { return Tweens::MoveZ(t, -1, 0.5f).id(); }, World, {11, 2, 1}, {11, 2, -1}},
        MoveCase{"MoveLocal", [](Transform& t) { return Tweens::MoveLocal(t, {3, 2, 1}, 0.5f).id(); }, Local,
                 {2, 2, 2}, {3, 2, 1}},
        MoveCase{"MoveLocalX", [](Transform& t) { return Tweens::MoveLocalX(t, 0, 0.5f).id(); }, Local,
                 {0.5f, 2, 3}, {0, 2, 3}},
        MoveCase{"MoveLocalY", [](Transform& t) { return Tweens::MoveLocalY(t, -0.019f, 0.5f).id(); }, Local,
                 {1, 0.9905f, 3}, {1, -0.019f, 3}},
        MoveCase{"MoveLocalZ", [](Transform& t) { return Tweens::MoveLocalZ(t, 5, 0.5f).id(); }, Local,
                 {1, 2, 4}, {1, 2, 5}},
        MoveCase{"Scale", [](Transform& t) { return Tweens::Scale(t, {3, 0, 1}, 0.5f).id(); },
                 [](const Transform& t) { return t.localScale(); }, {2, 0.5f, 1}, {3, 0, 1}},
        MoveCase{"RotateLocalEuler", [](Transform& t) { return Tweens::RotateLocal(t, Vector3{0, 90, 0}, 0.5f).id(); },
                 [](const Transform& t) { return t.localEulerAngles(); }, {0, 45, 0}, {0, 90, 0}},
        MoveCase{"RotateLocalQuaternion",
                 [](Transform& t) { return Tweens::RotateLocal(t, Quaternion::Euler(60, 0, 0), 0.5f).id(); },
                 [](const Transform& t) { return t.localEulerAngles(); }, {30, 0, 0}, {60, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, EasingShapesTheProgress) {
    t.SetLocalPosition({0, 0, 0});
    Tweens::MoveLocalX(t, 1, 1.0f).SetEase(Ease::InQuad);
    Frames(30);
    // Half the time squared gives 0.25.
    EXPECT_NEAR(t.localPosition().x, 0.25f, 1e-4f);
    // Only 30 of its 60 frames have run. Left alive, this tween would go on writing the same x as
    // the next one.
    Tweens::Cancel(*go);
    // OutBack overshoots its target before settling on it.
    t.SetLocalPosition({0, 0, 0});
    float highest = 0;
    Tweens::MoveLocalX(t, 1, 0.5f).SetEase(Ease::OutBack).OnUpdate([&](float x) { highest = std::max(highest, x); });
    Frames(30);
    EXPECT_GT(highest, 1.05f);
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, EaseCurveFromDataShapesTheProgress) {
    AnimationCurve pop{{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}};
    t.SetLocalScale({0, 0, 0});
    Tweens::Scale(t, {1, 1, 1}, 0.5f).SetEase(pop);
    // Frame 15 of 30 is progress 0.5, right on the middle key of the curve, so the scale shows
    // that key's value of 1.2, beyond the target.
    Frames(15);
    ExpectNear(t.localScale(), {1.2f, 1.2f, 1.2f});
    Frames(15);
    ExpectNear(t.localScale(), {1, 1, 1});

    // A curve missing from the data keeps the easing instead of freezing the tween.
    Log::SetQuiet(true);
    t.SetLocalScale({0, 0, 0});
    // The empty curve must leave the linear easing in place, which gives 0.5 at the halfway check
    // below.
    Tweens::Scale(t, {1, 1, 1}, 0.5f).SetEase(Ease::Linear).SetEase(AnimationCurve());
    Log::SetQuiet(false);
    Frames(15);
    ExpectNear(t.localScale(), {0.5f, 0.5f, 0.5f});
}

TEST_F(TweenTest, PunchPeaksAtItsTargetAndReturnsToItsStart) {
    t.SetLocalScale({1, 1, 1});
    float peak = 0;
    // Long enough that the frames sample the peak closely.
    Tweens::Scale(t, {1.4f, 1.4f, 1.4f}, 1.5f).SetEase(Ease::Punch).OnUpdate([&](Vector3 s) {
        peak = std::max(peak, s.x);
    });
    Frames(FramesIn(1.5f));
    EXPECT_NEAR(peak, 1.4f, 0.02f);
    // Unlike the other easings, a punch ends on its start value, so the target of 1.4 is only
    // touched on the way.
    ExpectNear(t.localScale(), {1, 1, 1}, 1e-6f);
}

TEST_F(TweenTest, CompletesAfterItsDurationNotBefore) {
    int completed = 0;
    Tweens::Value(*go, 0.0f, 1.0f, 0.5f).OnComplete([&] { ++completed; });
    // 0.5 s is 30 frames: nothing may happen in the first 29, the 30th completes, and ten more
    // show that completion is reported only once.
    Frames(29);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
    Frames(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItBegins) {
    auto* group = go->AddComponent<FakeGroup>();
    group->value = 1.0f;
    Tweens::Alpha(*group, 0.0f, 0.1f).SetDelay(0.8f).SetEase(Ease::InOutSine);
    Frames(FramesIn(0.5f));
    EXPECT_EQ(group->value, 1.0f);
    group->value = 0.5f;  // changed during the delay: the fade starts from here
    // 51 frames have now run. The delay took 48, so the fade is 3 frames into its 6. Starting from
    // 0.5 and with an eased progress of one half, the value is 0.25; a fade that had taken its
    // start value at creation would be at 0.5.
    Frames(FramesIn(0.3f) + 3);
    EXPECT_NEAR(group->value, 0.5f * (1.0f - EaseValue(Ease::InOutSine, 3.0f / 6.0f)), 1e-4f);
    Frames(3);
    EXPECT_EQ(group->value, 0.0f);
}

struct LoopCase {
    const char* name;
    bool pingPong;
    // For a ping-pong one count is a whole round trip, for a restart it is one play; -1 means
    // endless.
    int count;
    float duration;
    int frames;       // frames to run
    float expected;   // value at the end (from 0 to 1)
    int completions;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsEndWhereTheyShould) {
    const LoopCase& c = GetParam();
    // Starts outside the range from 0 to 1, so a tween that never updates cannot pass by accident.
    float value = -1;
    int completions = 0;
    auto b = Tweens::Value(*go, 0.0f, 1.0f, c.duration).OnUpdate([&](float v) { value = v; }).OnComplete([&] {
        ++completions;
    });
    if (c.pingPong) b.SetLoopPingPong(c.count);
    else b.SetLoopRestart(c.count);
    Frames(c.frames);
    EXPECT_NEAR(value, c.expected, 1e-4f);
    EXPECT_EQ(completions, c.completions);
    // The tween has to be running exactly when no completion is expected.
    EXPECT_EQ(Tweens::IsRunning(b.id()), c.completions == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TweenLoopTest,
    ::testing::Values(LoopCase{"PingPongOnceEndsAtTheStart", true, 1, 0.15f, 30, 0.0f, 1},
                      LoopCase{"PingPongTwiceEndsAtTheStart", true, 2, 0.25f, 70, 0.0f, 1},
                      LoopCase{"PingPongOnceHalfwayBack", true, 1, 0.5f, 45, 0.5f, 0},
                      LoopCase{"RestartThriceEndsAtTheTarget", false, 3, 0.2f, 40, 1.0f, 1},
                      LoopCase{"RestartSecondPlayMidway", false, 3, 0.2f, 18, 0.5f, 0},
                      LoopCase{"EndlessPingPongNeverCompletes", true, -1, 0.3f, 621, 0.5f, 0},
                      LoopCase{"EndlessRestartNeverCompletes", false, -1, 0.8f, 480 + 24, 0.5f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, TheLastUpdateLandsExactlyOnTheTarget) {
    // from + (to - from) is a rounding step off 0.2 for this pair; callers compare the end
    // value exactly (input comes back when a fade-in reaches 1).
    auto* group = go->AddComponent<FakeGroup>();
    group->value = 1.3f;
    t.SetLocalPosition({1.3f, 0, 0});
    float last = -1;
    Tweens::Alpha(*group, 0.2f, 0.2f).SetEase(Ease::OutBack);
    Tweens::MoveLocalX(t, 0.2f, 0.2f).SetEase(Ease::InOutQuart);
    Tweens::Value(*go, 1.3f, 0.2f, 0.2f).OnUpdate([&](float v) { last = v; });
    // 0.2 s is 12 frames, so the checks read what the very last update wrote.
    Frames(12);
    EXPECT_EQ(group->value, 0.2f);
    EXPECT_EQ(t.localPosition().x, 0.2f);
    EXPECT_EQ(last, 0.2f);

    // Rotations end on the pose asked for, not a short-way equivalent (yaw 360 for 0).
    GameObject* pivot = GameObject::Create("Pivot");
    GameObject* knob = GameObject::Create("Knob");
    pivot->transform().SetLocalEulerAngles({0, 350, 0});
    knob->transform().SetLocalRotation(Quaternion::Euler(10, 20, 0));
    Tweens::RotateLocal(pivot->transform(), Vector3{0, 0, 0}, 0.2f).SetEase(Ease::OutBack);
    Tweens::RotateLocal(knob->transform(), Quaternion::Euler(-15, 0, 30), 0.2f).SetEase(Ease::OutBack);
    Frames(12);
    // A yaw of 360 degrees gives quaternion components of the opposite sign to a yaw of 0. The
    // last step therefore has to use the angles asked for, not the ones reached by going up from
    // 350.
    EXPECT_EQ(pivot->transform().localRotation(), Quaternion::Euler(0, 0, 0));
    EXPECT_EQ(knob->transform().localRotation(), Quaternion::Euler(-15, 0, 30));
}

TEST_F(TweenTest, ABrokenDurationGoesStraightToTheTarget) {
    // Durations computed by game code (angle times a factor) may come out negative or NaN.
    for (float duration : {0.0f, -0.3f, std::numeric_limits<float>::quiet_NaN()}) {
        t.SetLocalPosition({0, 0, 0});
        int completed = 0;
        int id = Tweens::MoveLocalY(t, 2.0f, duration).OnComplete([&] { ++completed; });
        Frames(1);
        EXPECT_EQ(t.localPosition().y, 2.0f) << duration;
        EXPECT_EQ(completed, 1) << duration;
        EXPECT_FALSE(Tweens::IsRunning(id)) << duration;
    }
}

TEST_F(TweenTest, CancelByIdAndByObjectSkipsCompletion) {
    GameObject* other = GameObject::Create("Other");
    int completed = 0;
    int a = Tweens::Value(*go, 0.0f, 1.0f, 0.2f).OnComplete([&] { ++completed; });
    int b = Tweens::MoveLocalX(t, 3, 0.2f).OnComplete([&] { ++completed; });
    int c = Tweens::Value(*other, 0.0f, 1.0f, 0.2f).OnComplete([&] { ++completed; });
    EXPECT_TRUE(Tweens::IsTweening(*go));
    EXPECT_TRUE(Tweens::Cancel(a));
    // The first cancel has already ended the tween, so a second one reports false.
    EXPECT_FALSE(Tweens::Cancel(a));
    EXPECT_TRUE(Tweens::IsRunning(b));
    // The result counts the tweens ended on the object. Only `b` is left, as `a` was cancelled
    // above and `c` belongs to another object.
    EXPECT_EQ(Tweens::Cancel(*go), 1);
    EXPECT_FALSE(Tweens::IsTweening(*go));
    EXPECT_FALSE(Tweens::IsRunning(b));
    EXPECT_TRUE(Tweens::IsRunning(c));
    Frames(20);
    EXPECT_EQ(completed, 1);  // only the other object's
    EXPECT_FALSE(Tweens::IsRunning(c));
    EXPECT_FALSE(Tweens::Cancel(c));  // a stale id is inert
    // The move was cancelled before any frame ran, so it never wrote to the position.
    EXPECT_EQ(t.localPosition().x, 0.0f);

    // Cancelling everything (the intro's end).
    Tweens::Value(*go, 0.0f, 1.0f, 1.0f);
    Tweens::Value(*other, 0.0f, 1.0f, 1.0f).SetLoopPingPong();
    Tweens::CancelAll();
    EXPECT_EQ(Tweens::Current().runningCount(), 0u);
}

TEST_F(TweenTest, TweensOfDestroyedObjectsStopSilently) {
    auto* group = go->AddComponent<FakeGroup>();
    int updates = 0, completed = 0;
    Tweens::Value(*go, 0.0f, 1.0f, 0.2f).OnUpdate([&](float) { ++updates; }).OnComplete([&] { ++completed; });
    Tweens::Alpha(*group, 0.0f, 0.2f).OnComplete([&] { ++completed; });
    Tweens::MoveLocalY(t, 5, 0.2f).OnComplete([&] { ++completed; });
    Frames(3);
    EXPECT_EQ(updates, 3);
    Destroy(go);
    // The tweens last 12 frames in all, so 20 more go well past the point where a survivor would
    // have completed.
    Frames(20);
    EXPECT_EQ(updates, 4);  // the frame of the destroy still updated it
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens::Current().runningCount(), 0u);
}

TEST_F(TweenTest, ATargetComponentDestroyedOnALiveObjectStopsItsTween) {
    auto* graphic = go->AddComponent<FakeGraphic>();
    int completed = 0;
    int id = Tweens::Tint(*graphic, Color::Black(), 0.2f).OnComplete([&] { ++completed; });
    Frames(2);
    engine.DestroyImmediate(graphic);
    // Checked before any further frame: the tween counts as ended as soon as its target component
    // is gone, even though the game object lives on.
    EXPECT_FALSE(Tweens::IsRunning(id));
    Frames(20);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, CompletionNeverRunsWhenTheUpdateDestroyedTheObject) {
    int completed = 0;
    Tweens::Value(*go, 0.0f, 1.0f, 0.1f)
        .OnUpdate([&](float v) {
            // Destroys the object in the last update, between that update and the completion of
            // the same tween. The tween therefore has to look at its object again after calling
            // back, and it must survive being ended from inside its own callback.
            if (v >= 1.0f) engine.DestroyImmediate(go);
        })
        .OnComplete([&] { ++completed; });
    Frames(10);
    EXPECT_EQ(completed, 0);
}

struct ScaleCase {
    const char* name;
    float timeScale;
    bool ignoreTimeScale;
    float expected;  // after 0.5 s of real time, of a 1 s tween
};

class TweenTimeScaleTest : public TweenTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TweenTimeScaleTest, FollowsTheFrameClock) {
    const ScaleCase& c = GetParam();
    engine.time().timeScale = c.timeScale;
    float value = 0;
    Tweens::Value(*go, 0.0f, 1.0f, 1.0f).SetIgnoreTimeScale(c.ignoreTimeScale).OnUpdate([&](float v) { value = v; });
    // 30 frames are 0.5 s of real time. At triple speed that is 1.5 s of game time, so the 1 s
    // tween has ended at 1; at half speed it is 0.25 s. Tweens that ignore the scale read 0.5 in
    // both cases.
    Frames(30);
    EXPECT_NEAR(value, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenTimeScaleTest,
                         ::testing::Values(ScaleCase{"Normal", 1, false, 0.5f},
                                           ScaleCase{"FastForward", 3, false, 1.0f},
                                           ScaleCase{"Half", 0.5f, false, 0.25f},
                                           ScaleCase{"Frozen", 0, false, 0.0f},
                                           ScaleCase{"UnscaledWhileFrozen", 0, true, 0.5f},
                                           ScaleCase{"UnscaledWhileFast", 3, true, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, EulerRotationTakesTheShortWayRound) {
    t.SetLocalEulerAngles({0, 350, 0});
    Tweens::RotateLocal(t, Vector3{0, 0, 0}, 0.5f);
    Frames(15);
    // The way from 350 up to 360 passes 355, whereas counting down to 0 would pass 175. DeltaAngle
    // compares modulo a full turn, so it does not matter whether the end reads as 0 or 360.
    EXPECT_NEAR(Mathf::DeltaAngle(t.localEulerAngles().y, 355.0f), 0.0f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(Mathf::DeltaAngle(t.localEulerAngles().y, 0.0f), 0.0f, 1e-3f);
}

TEST_F(TweenTest, ValueTweensOfEveryType) {
    Vector2 v2;
    Vector3 v3;
    Color col;
    Tweens::Value(*go, Vector2{0, 0}, Vector2{2, 4}, 0.5f).OnUpdate([&](Vector2 v) { v2 = v; });
    Tweens::Value(*go, Vector3{0, 0, 0}, Vector3{-2, 4, 8}, 0.5f).OnUpdate([&](Vector3 v) { v3 = v; });
    Tweens::Value(*go, Color::Black(), Color::White(), 0.5f).OnUpdate([&](Color c) { col = c; });
    Frames(15);
    EXPECT_NEAR(v2.x, 1, 1e-4f);
    EXPECT_NEAR(v2.y, 2, 1e-4f);
    ExpectNear(v3, {-1, 2, 4});
    EXPECT_NEAR(col.g, 0.5f, 1e-4f);
    // Both colours are opaque, so alpha must hold at 1 while the other channels change.
    EXPECT_NEAR(col.a, 1.0f, 1e-6f);
}

TEST_F(TweenTest, ColourAndAlphaTargetsFromTheirCurrentOrAGivenStart) {
    auto* graphic = go->AddComponent<FakeGraphic>();
    auto* group = go->AddComponent<FakeGroup>();
    graphic->value = Color(1, 0, 0, 1);
    Tweens::Tint(*graphic, Color(0, 0, 1, 1), 0.2f).SetEase(Ease::InOutSine);
    // The group already stands at its target of 1, so only the start given by From can produce the
    // 0.5 seen halfway.
    Tweens::Alpha(*group, 1.0f, 0.2f).From(0.0f).SetEase(Ease::InOutSine);
    Frames(6);
    EXPECT_NEAR(graphic->value.r, 0.5f, 1e-4f);
    EXPECT_NEAR(graphic->value.b, 0.5f, 1e-4f);
    EXPECT_NEAR(group->value, 0.5f, 1e-4f);
    Frames(6);
    EXPECT_EQ(graphic->value, Color(0, 0, 1, 1));
    EXPECT_EQ(group->value, 1.0f);
}

TEST_F(TweenTest, RectangleMovesSurviveTheNextLayout) {
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    GameObject* panel = GameObject::Create("Panel", canvas, true);
    RectTransform& rt = *panel->rectTransform();
    rt.SetAnchoredPosition({0, -350});
    // Two tweens run on one rectangle at once, so each may write only its own axis. This one is
    // given in local coordinates, the next in anchored ones.
    Tweens::MoveLocalY(rt, rt.localPosition().y + 350, 0.25f).SetEase(Ease::OutQuint);
    Tweens::MoveAnchoredX(rt, 80, 0.25f);
    Frames(15);
    EXPECT_NEAR(rt.anchoredPosition.x, 80, 1e-4f);
    EXPECT_NEAR(rt.anchoredPosition.y, 0, 1e-3f);
    Vector3 before = rt.localPosition();
    // Layout works the local position out again from the anchored one. If the local move had not
    // carried the anchored position along, the panel would jump back here.
    rt.ApplyLayout();
    ExpectNear(rt.localPosition(), before, 1e-3f);
}

TEST_F(TweenTest, AFailingCallbackStopsItsTweenOnly) {
    Log::SetQuiet(true);
    Log::SetCapture(true);
    float other = 0;
    int bad = Tweens::Value(*go, 0.0f, 1.0f, 0.5f).OnUpdate([](float) { throw std::runtime_error("no material"); });
    Tweens::Value(*go, 0.0f, 1.0f, 0.5f).OnUpdate([&](float v) { other = v; });
    Frames(30);
    EXPECT_FALSE(Tweens::IsRunning(bad));
    // The second tween reaches its end although the first threw in the same frames, so one failing
    // callback must not cut short the update of the others.
    EXPECT_EQ(other, 1.0f);
    EXPECT_NE(Log::Captured().find("no material"), std::string::npos);
    Log::SetCapture(false);
    Log::SetQuiet(false);
}

TEST_F(TweenTest, ATweenStartedByACompletionRunsFromTheNextFrame) {
    t.SetLocalPosition({0, 0, 0});
    std::vector<float> ys;
    Tweens::MoveLocalY(t, 1, 0.1f).OnComplete([&] {
        // Starts a tween while the tweens are being updated, so the system has to cope with its
        // set growing during the pass.
        Tweens::MoveLocalY(t, 0, 0.1f).OnUpdate([&](float y) { ys.push_back(y); });
    });
    Frames(6);
    EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-6f);
    // The completion ran in the sixth frame. An entry here would mean that the new tween was
    // already advanced in the frame that started it.
    EXPECT_TRUE(ys.empty());
    Frames(6);
    // A 0.1 s tween gets its full six updates, none lost to the frame in which it was started.
    ASSERT_EQ(ys.size(), 6u);
    EXPECT_EQ(ys.back(), 0.0f);
}

TEST_F(TweenTest, ARoutineThatWaitsOutATweenSeesItDone) {
    bool doneBeforeResume = false;
    auto slide = [&]() -> Routine {
        Tweens::MoveLocalX(t, 5, 0.35f).SetEase(Ease::OutQuint);
        // The wait and the tween run out together, so the check below holds only if the tween
        // takes its last update before the routine is resumed.
        co_await WaitForSeconds(0.35f);
        doneBeforeResume = !Tweens::IsTweening(*go) && t.localPosition().x == 5.0f;
    };
    Routines::Start(slide(), Phase::Frame);
    Frames(30);
    EXPECT_TRUE(doneBeforeResume);
}

TEST_F(TweenTest, BuilderOfAnEndedTweenIsInert) {
    auto b = Tweens::Value(*go, 0.0f, 1.0f, 0.0f);
    Frames(1);
    EXPECT_FALSE(Tweens::IsRunning(b));
    // The builder still holds the id of an ended tween. Its setters must neither revive that tween
    // nor attach this callback to anything else.
    b.SetDelay(1).SetLoopPingPong().OnComplete([] { ADD_FAILURE(); });
    Frames(5);
    EXPECT_EQ(Tweens::Current().runningCount(), 0u);
}

}  // namespace
}  // namespace Nabtopia::Platform
