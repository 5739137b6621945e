/*
 * Checks how coroutine routines are started, stepped, made to wait, killed and freed by the
 * engine's scheduler. A routine runs up to its first wait inside Start and is then resumed in the
 * phase it was started for, so most tests start one, run a counted number of frames and compare
 * counters or a journal. Frames last 1/60 s while fixed steps in the fixture last 0.02 s, which
 * lets step counts tell the phases apart. Guards held in coroutine frames show when those frames
 * are freed, and handles are used after their routine's end to check that they stay harmless.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/anim/Routine.h"

namespace Nabtopia::Platform {
namespace {

// Counts destructions, to see that a killed or abandoned routine's frame is freed.
struct Guard {
    explicit Guard(int* counter) : counter_(counter) {}
    // The source loses its counter, so a guard moved into a coroutine frame counts one
    // destruction, and the moved-from temporary counts none.
    Guard(Guard&& o) noexcept : counter_(std::exchange(o.counter_, nullptr)) {}
    ~Guard() {
        if (counter_) ++*counter_;
    }
    // Null once the guard has been moved from. The int is not owned and must outlive the guard.
    int* counter_;
};

// Captures the log for one test and keeps stderr quiet.
struct LogCapture {
    LogCapture() {
        Log::SetQuiet(true);
        Log::SetCapture(true);
    }
    // Restores the log on every way out of a test, including an early return from a failed ASSERT.
    // Tests read Log::Captured() while this object is still alive.
    ~LogCapture() {
        Log::SetCapture(false);
        Log::SetQuiet(false);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // 50 fixed steps a second against 60 frames: a frame runs one fixed step or none at normal
    // speed, and 60 frames run 50 of them.
    RoutineTest() { engine.time().fixedDeltaTime = 0.02f; }

    // One frame of 1/60 s.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60.0);
    }

    // Named like game routines so that listings and logs can be checked.
    Routine SaveUserRoutine(bool storePrizes, float delay) {
        // This line comes before the first wait, so it already runs inside Start, while `finished`
        // rises only after the delay. As a member coroutine it reaches the fixture through `this`,
        // and the fixture must exist whenever it is resumed.
        saved = storePrizes;
        co_await WaitForSeconds(delay);
        ++finished;
    }
    Routine LoadUserRoutine() {
        // Waiting first moves the failure out of Start and into a step run by the scheduler.
        co_await NextStep();
        throw std::runtime_error("the save file is damaged");
    }

    // Frames still running at the end are destroyed with the engine, so their guards'
    // counter must outlive it.
    int destroyed = 0;
    // Members are destroyed in reverse order, so the engine goes before `destroyed`. The two
    // members below it are gone by then, so nothing in a coroutine frame's destructors may touch
    // them.
    Engine engine;
    bool saved = false;
    int finished = 0;
};

// Writes one entry per step and a last one on the step after the loop: with steps = 2 it writes
// "a0" inside Start, "a1" in the first step and "a done" in the second. The name is taken by value
// because the coroutine outlives the call; the journal is only pointed to and must outlive the
// routine.
Routine Steps(std::vector<std::string>* journal, std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        journal->push_back(name + std::to_string(i));
        co_await NextStep();
    }
    journal->push_back(name + " done");
}

Routine Forever(int* guardDestroyed) {
    // The loop has no exit, so this guard is destroyed only when the coroutine frame itself is
    // destroyed. That makes the counter a direct sign of freeing.
    Guard g(guardDestroyed);
    for (;;) co_await NextStep();
}

// Waits for the routine behind `target`, then counts itself in `released`.
Routine CountWhenDone(const RoutineHandle* target, int* released) {
    // The handle is read through the pointer when the coroutine body runs, so the caller must have
    // filled it in before starting this routine.
    co_await WaitUntilDone(*target);
    ++*released;
}

TEST_F(RoutineTest, FirstStepRunsInsideStartLaterStepsInThePhase) {
    std::vector<std::string> journal;
    RoutineHandle h = Routines::Start(Steps(&journal, "a", 2), Phase::Frame);
    ASSERT_EQ(journal, std::vector<std::string>{"a0"});
    EXPECT_TRUE(h.IsRunning());
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "a1"}));
    Frame();
    EXPECT_EQ(journal.back(), "a done");
    EXPECT_FALSE(h.IsRunning());

    // The game's save routine: its work happens inside Start.
    RoutineHandle s = Routines::Start(SaveUserRoutine(true, 0.5f), Phase::Fixed);
    // `saved` is set without any frame having run, and the 0.5 s wait is still open. The routine
    // is left running and goes away with the engine.
    EXPECT_TRUE(saved);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(s.IsRunning());
}

TEST_F(RoutineTest, RoutineWithoutWaitsEndsInsideStart) {
    RoutineHandle h = Routines::Start(SaveUserRoutine(false, 0.0f), Phase::Frame);
    // A zero wait still yields once.
    EXPECT_TRUE(h.IsRunning());
    Frame();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(h.IsRunning());
}

struct WaitCase {
    const char* name;
    Phase phase;
    float seconds;
    int expectedSteps;  // fixed steps for the fixed phase, frames otherwise
};

// Builds on the routine fixture, so the parameterised cases use the same SaveUserRoutine and the
// same step lengths as the plain tests.
class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, WaitsExactlyTheRequestedSimulatedTime) {
    const WaitCase& c = GetParam();
    Frame(3);  // not at time zero
    const int64_t fixedAtStart = engine.time().fixedStepCount;
    const int64_t framesAtStart = engine.time().frameCount;
    Routines::Start(SaveUserRoutine(true, c.seconds), c.phase);
    // Stays -1 if the wait has not ended within 200 frames, so a wait that never ends fails the
    // comparison instead of hanging the test.
    int64_t steps = -1;
    for (int i = 0; i < 200 && finished == 0; ++i) {
        Frame();
        if (finished) {
            // Progress is counted in the unit of the routine's own phase: fixed steps for the
            // fixed phase, frames for the others. The counts at the start are subtracted because
            // three frames have already run.
            steps = c.phase == Phase::Fixed ? engine.time().fixedStepCount - fixedAtStart
                                            : engine.time().frameCount - framesAtStart;
        }
    }
    EXPECT_EQ(steps, c.expectedSteps);
}

// The expected counts are seconds times rate: 0.2 s is 10 steps at 50 Hz but 12 frames at 60 Hz,
// and 0.5 s is 25 steps or 30 frames. A zero wait still costs one frame.
INSTANTIATE_TEST_SUITE_P(Phases, RoutineWaitTest,
                         ::testing::Values(WaitCase{"FixedPointTwoAt50Hz", Phase::Fixed, 0.2f, 10},
                                           WaitCase{"FixedHalfSecond", Phase::Fixed, 0.5f, 25},
                                           WaitCase{"FramePointTwo", Phase::Frame, 0.2f, 12},
                                           WaitCase{"LateHalfSecond", Phase::Late, 0.5f, 30},
                                           WaitCase{"FrameZeroIsOneFrame", Phase::Frame, 0.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScaledWaitCase {
    const char* name;
    Phase phase;
    float timeScale;
    float seconds;
    int expectedFrames;  // real frames of 1/60 s until the wait ends; -1: never
};

class RoutineScaledWaitTest : public RoutineTest, public ::testing::WithParamInterface<ScaledWaitCase> {};

// The fast-forward button speeds up a grab by the time scale: waits count scaled time.
TEST_P(RoutineScaledWaitTest, WaitsCountScaledTime) {
    const ScaledWaitCase& c = GetParam();
    Frame(3);
    engine.time().timeScale = c.timeScale;
    // The wait is measured on the clock its phase goes by: the fixed clock for fixed routines, the
    // frame clock for the rest, including the slow phase.
    const double clockAtStart = c.phase == Phase::Fixed ? engine.time().fixedTime : engine.time().frameTime;
    const int64_t fixedAtStart = engine.time().fixedStepCount;
    Routines::Start(SaveUserRoutine(true, c.seconds), c.phase);
    // Keeps -1 when the routine never finishes, which is what the frozen cases expect after 200
    // frames.
    int frames = -1;
    for (int i = 1; i <= 200 && finished == 0; ++i) {
        Frame();
        if (finished) frames = i;
    }
    EXPECT_EQ(frames, c.expectedFrames);
    if (finished) {
        const double clock = c.phase == Phase::Fixed ? engine.time().fixedTime : engine.time().frameTime;
        // The wait may not end early in game time. The small margin only absorbs rounding in the
        // summed clock.
        EXPECT_GE(clock - clockAtStart, c.seconds - 1e-6);
        // At 50 Hz the fixed clock still makes 0.2 s out of exactly 10 steps.
        if (c.phase == Phase::Fixed) {
            // Adding 0.5 before the cast rounds to the nearest whole step: 0.2 s times 50 becomes
            // 10.5 and is cut to 10.
            EXPECT_EQ(engine.time().fixedStepCount - fixedAtStart, static_cast<int64_t>(c.seconds * 50.0f + 0.5f));
        }
    }
}

// With 0.01 s left over, triple speed reaches 0.16 s after 3 frames, 8 fixed steps, and 0.21 s
// after 4, the 10 steps needed. At half speed a frame adds 1/120 s, so the fixed case needs 0.19 *
// 120 = 22.8, hence 23 frames, while the frame clock needs 0.2 * 120 = 24.
INSTANTIATE_TEST_SUITE_P(
    TimeScales, RoutineScaledWaitTest,
    ::testing::Values(
        // 3 frames leave 0.01 s in the fixed accumulator; then 0.05 s of game time a frame.
        ScaledWaitCase{"FixedFastForward", Phase::Fixed, 3.0f, 0.2f, 4},
        ScaledWaitCase{"FixedHalfSpeed", Phase::Fixed, 0.5f, 0.2f, 23},
        ScaledWaitCase{"FrameHalfSpeed", Phase::Frame, 0.5f, 0.2f, 24},
        ScaledWaitCase{"LateTripleSpeed", Phase::Late, 3.0f, 0.5f, 10},
        // Ends at the slow step at 8/7 s of game time, 1.09 s after the start: 33 frames.
        ScaledWaitCase{"SlowDoubleSpeed", Phase::Slow, 2.0f, 1.0f, 33},
        ScaledWaitCase{"FixedFrozen", Phase::Fixed, 0.0f, 0.2f, -1},
        ScaledWaitCase{"FrameFrozen", Phase::Frame, 0.0f, 0.1f, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, FrozenTimeHoldsFixedStepsButNotFrameSteps) {
    engine.time().timeScale = 0.0f;
    int frameSteps = 0, fixedSteps = 0;
    // The pointer is a parameter and so is copied into the coroutine frame. One closure can
    // therefore feed several independent routines, each with its own counter.
    auto counter = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextStep();
        }
    };
    Routines::Start(counter(&frameSteps), Phase::Frame);
    Routines::Start(counter(&fixedSteps), Phase::Fixed);
    Frame(10);
    EXPECT_EQ(frameSteps, 1 + 10);  // the interface goes on while the game is frozen
    EXPECT_EQ(fixedSteps, 1);       // no fixed step runs
}

TEST_F(RoutineTest, NextStepFollowsItsPhase) {
    int fixed = 0, frame = 0, late = 0, slow = 0;
    auto counter = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextStep();
        }
    };
    Routines::Start(counter(&fixed), Phase::Fixed);
    Routines::Start(counter(&frame), Phase::Frame);
    Routines::Start(counter(&late), Phase::Late);
    Routines::Start(counter(&slow), Phase::Slow);
    // Each expected count is the step taken inside Start plus those of one second: 50 fixed steps
    // at 0.02 s and 60 frames.
    Frame(60);  // one second
    EXPECT_EQ(fixed, 1 + 50);
    EXPECT_EQ(frame, 1 + 60);
    EXPECT_EQ(late, 1 + 60);
    // The slow phase steps seven times a second.
    EXPECT_GE(slow, 1 + 6);
    EXPECT_LE(slow, 1 + 8);
}

TEST_F(RoutineTest, ChainedWaitsDoNotDriftInTheSlowPhase) {
    // A once-a-second ticker in the slow phase: five ticks take five seconds, not five
    // seconds plus a late slow step per tick.
    int ticks = 0;
    double endedAt = -1;
    // The closure is kept in a named variable because a coroutine lambda reaches its captures
    // through the closure object, which must still exist each time the routine resumes.
    auto ticker = [&]() -> Routine {
        for (int i = 0; i < 5; ++i) {
            co_await WaitForSeconds(1.0f);
            ++ticks;
        }
        endedAt = engine.time().frameTime;
    };
    Routines::Start(ticker(), Phase::Slow);
    Frame(60 * 6);
    ASSERT_EQ(ticks, 5);
    EXPECT_GE(endedAt, 5.0 - 1e-6);
    // If every wait were counted from the late step that resumed it, each tick would stretch to
    // 8/7 s and the fifth would come near 5.71 s. Counted from when the previous wait was due, the
    // lateness stays within one slow interval and a frame, about 5.16 s.
    EXPECT_LE(endedAt, 5.0 + Routines::Scheduler().slowInterval + 1.0 / 60.0);
}

TEST_F(RoutineTest, KillByTagEndsOnlyThoseAndFreesTheirFrames) {
    RoutineHandle a = Routines::Start(Forever(&destroyed), Phase::Frame, "popup");
    RoutineHandle b = Routines::Start(Forever(&destroyed), Phase::Fixed, "popup");
    RoutineHandle c = Routines::Start(Forever(&destroyed), Phase::Frame, "machine");
    Frame(2);
    // The tag reaches across phases: one of the two is a frame routine and the other a fixed one.
    // The result is the number of routines ended.
    EXPECT_EQ(Routines::Kill("popup"), 2);
    // Both coroutine frames are already freed when Kill returns, with no further engine frame
    // needed.
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(c.IsRunning());
    // A handle still gives its tag after its routine has ended.
    EXPECT_EQ(a.tag(), "popup");
    EXPECT_EQ(Routines::Kill("popup"), 0);
    Frame();
    EXPECT_EQ(Routines::Scheduler().runningCount(), 1u);
}

TEST_F(RoutineTest, KillByHandleAndStaleHandlesAreInert) {
    RoutineHandle h = Routines::Start(Forever(&destroyed), Phase::Frame);
    // Copies refer to the same routine, so a kill through one is seen by the other, and only the
    // first kill returns true.
    RoutineHandle copy = h;
    EXPECT_TRUE(h.Kill());
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(copy.IsRunning());
    EXPECT_FALSE(copy.Kill());
    EXPECT_FALSE(Routines::Kill(h));
    RoutineHandle empty;
    EXPECT_FALSE(empty.IsRunning());
    EXPECT_FALSE(empty.Kill());
    // Steps the phase once more after the kill. No expectation follows; the step itself has to
    // cope with the routine being gone.
    Frame();
}

TEST_F(RoutineTest, ARoutineObjectRunsOnce) {
    Routine r = SaveUserRoutine(true, 0.1f);
    RoutineHandle h = Routines::Start(r, Phase::Frame);
    // Caught by hand rather than with EXPECT_THROW because the message matters: it has to name the
    // coroutine and say that it was already started.
    try {
        Routines::Start(r, Phase::Frame);
        FAIL() << "a second start must fail";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("SaveUserRoutine"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("already started"), std::string::npos) << e.what();
    }
    Frame(10);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_THROW(Routines::Start(r, Phase::Frame), std::logic_error);  // finished
    // An empty Routine has no coroutine to run and is refused with the same exception type as one
    // that is running or has finished.
    EXPECT_THROW(Routines::Start(Routine(), Phase::Frame), std::logic_error);
    EXPECT_EQ(finished, 1);
}

TEST_F(RoutineTest, UnstartedRoutineIsFreedWithoutRunning) {
    bool ran = false;
    {
        auto body = [](Guard g, bool* ran) -> Routine {
            *ran = true;
            co_return;
        };
        // Calling the lambda only creates the coroutine, suspended before its body, and moves the
        // guard into its frame. The end of this scope destroys `r` and, with it, the frame that
        // was never started.
        Routine r = body(Guard(&destroyed), &ran);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, FailureEndsOnlyThatRoutineAndIsLoggedWithItsName) {
    LogCapture capture;
    RoutineHandle load = Routines::Start(LoadUserRoutine(), Phase::Fixed);
    RoutineHandle other = Routines::Start(Forever(&destroyed), Phase::Fixed);
    bool released = false;
    auto waiter = [&]() -> Routine {
        co_await WaitUntilDone(load);
        released = true;
    };
    Routines::Start(waiter(), Phase::Frame);
    // Three frames hold 0.05 s, enough for two fixed steps. The load routine throws in the first
    // of them, and the waiter in the frame phase then finds it ended: a failure releases waiters
    // just as a normal end does.
    Frame(3);
    EXPECT_FALSE(load.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    EXPECT_TRUE(released);
    std::string log = Log::Captured();
    EXPECT_NE(log.find("LoadUserRoutine"), std::string::npos) << log;
    EXPECT_NE(log.find("the save file is damaged"), std::string::npos) << log;
}

TEST_F(RoutineTest, FailureInTheFirstStepDoesNotEscapeStart) {
    LogCapture capture;
    auto failing = []() -> Routine {
        // The co_return after the throw is never reached but makes this lambda a coroutine.
        // Without it the exception would leave the call failing() itself, before Start could deal
        // with it.
        throw std::runtime_error("broken at once");
        co_return;
    };
    RoutineHandle h;
    EXPECT_NO_THROW(h = Routines::Start(failing(), Phase::Fixed));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_NE(Log::Captured().find("broken at once"), std::string::npos);
}

TEST_F(RoutineTest, WaitsOnARoutineOfAnotherPhaseAndResumesInItsOwn) {
    std::vector<std::string> journal;
    RoutineHandle setup;
    bool resumedInFixedStep = false;
    auto startup = [&]() -> Routine {
        journal.push_back("startup begins");
        // Starts another routine from inside a first step, so Start has to allow nesting. The
        // handle is assigned before the wait below reads it.
        setup = Routines::Start(SaveUserRoutine(true, 0.1f), Phase::Frame);
        co_await WaitUntilDone(setup);
        // True only if the routine was resumed by a fixed step, although the routine it waited for
        // ended in the frame phase.
        resumedInFixedStep = engine.time().inFixedStep;
        journal.push_back(finished == 1 ? "startup after setup" : "startup too early");
    };
    RoutineHandle s = Routines::Start(startup(), Phase::Fixed);
    // Five frames are 0.083 s, short of the 0.1 s wait; the next ten bring it to 0.25 s, well past
    // it.
    Frame(5);
    EXPECT_TRUE(s.IsRunning());
    Frame(10);
    EXPECT_FALSE(s.IsRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"startup begins", "startup after setup"}));
    EXPECT_TRUE(resumedInFixedStep);

    // Waiting on a routine that has already ended does not wait at all.
    int passed = 0;
    auto late = [&]() -> Routine {
        co_await WaitUntilDone(setup);
        ++passed;
        co_await WaitUntilDone(RoutineHandle());
        ++passed;
    };
    Routines::Start(late(), Phase::Frame);
    // No frame has run since Start, so both waits passed at once: the one on an ended routine and
    // the one on an empty handle.
    EXPECT_EQ(passed, 2);
}

TEST_F(RoutineTest, KillingARoutineReleasesItsWaiters) {
    RoutineHandle target = Routines::Start(Forever(&destroyed), Phase::Slow);
    int released = 0;
    Routines::Start(CountWhenDone(&target, &released), Phase::Fixed);
    Routines::Start(CountWhenDone(&target, &released), Phase::Frame);
    Frame(10);
    EXPECT_EQ(released, 0);
    target.Kill();
    // Two frames are 0.033 s and so contain at least one fixed step, which gives the waiter in the
    // fixed phase its chance to resume.
    Frame(2);
    EXPECT_EQ(released, 2);
}

// Ways a routine ends that others wait on, besides a kill by handle and a failure.
struct EndCase {
    const char* name;
    bool byTag;  // else its owner is destroyed
};

class RoutineEndTest : public RoutineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEndTest, ReleasesItsWaitersInTheirNextStep) {
    GameObject* machine = GameObject::Create("ClawMachine");
    // In the slow phase, rarely stepped: its waiters must not depend on it being reached.
    Routines::Scheduler().slowInterval = 100.0f;
    Frame();
    RoutineHandle target = Routines::Start(Forever(&destroyed), Phase::Slow, *machine, "grab");
    int released = 0;
    Routines::Start(CountWhenDone(&target, &released), Phase::Fixed);
    Routines::Start(CountWhenDone(&target, &released), Phase::Frame);
    Frame(3);
    ASSERT_EQ(released, 0);
    if (GetParam().byTag) {
        EXPECT_EQ(Routines::Kill("grab"), 1);
        // A kill by tag frees the frame at once. In the other branch the routine already counts as
        // ended while its frame is still held, and the later Kill returns false yet frees it.
        EXPECT_EQ(destroyed, 1);
    } else {
        Destroy(machine);
        Frame();  // the destroy happens at the end of this frame
        EXPECT_FALSE(target.IsRunning());
        EXPECT_EQ(Routines::Scheduler().runningCount(), 2u);  // the waiters only
        EXPECT_FALSE(target.Kill());  // it was not running any more; its frame is freed now
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_FALSE(target.IsRunning());
    Frame(2);
    EXPECT_EQ(released, 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutineEndTest,
                         ::testing::Values(EndCase{"KilledByTag", true}, EndCase{"OwnerDestroyed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, WaitingOnItselfFailsThatRoutine) {
    LogCapture capture;
    RoutineHandle self;
    bool after = false;
    auto selfish = [&]() -> Routine {
        // `self` is assigned only once Start has returned. Without this step the wait below would
        // read an empty handle, which does not wait at all, and the routine would run through
        // instead of failing.
        co_await NextStep();
        co_await WaitUntilDone(self);
        after = true;
    };
    self = Routines::Start(selfish(), Phase::Frame);
    Frame(2);
    EXPECT_FALSE(self.IsRunning());
    EXPECT_FALSE(after);
    EXPECT_NE(Log::Captured().find("itself"), std::string::npos);
}

TEST_F(RoutineTest, WaitUntilTestsItsConditionEachStep) {
    bool open = true;
    int tests = 0;
    bool passed = false;
    auto r = [&]() -> Routine {
        co_await WaitUntil([&] {
            ++tests;
            return !open;
        });
        passed = true;
    };
    Routines::Start(r(), Phase::Frame);
    Frame(3);
    EXPECT_FALSE(passed);
    // The condition is tested once inside Start and once in each of the three frames.
    EXPECT_EQ(tests, 1 + 3);
    open = false;
    Frame();
    EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, ARoutineStoppedThroughItsOwnHandleEndsAfterThatStep) {
    RoutineHandle self;
    int steps = 0;
    auto tick = [&]() -> Routine {
        for (;;) {
            ++steps;
            // A coroutine cannot be destroyed while it is executing, so the kill takes effect at
            // the next suspension.
            if (steps == 3) self.Kill();  // the rest of this step still runs
            co_await WaitForSeconds(1.0f);
            if (steps >= 3) ADD_FAILURE() << "resumed after being stopped";
        }
    };
    self = Routines::Start(tick(), Phase::Frame);
    // Steps come at 0, 1 and 2 s. The remaining three seconds would bring more of them if the
    // routine were still being resumed.
    Frame(60 * 5);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(self.IsRunning());
}

class Owner : public Component {
    NAB_COMPONENT(Owner)
};

TEST_F(RoutineTest, RoutinesTiedToAnOwnerEndWhenItIsDestroyed) {
    GameObject* go = GameObject::Create("GameManager");
    Owner* owner = go->AddComponent<Owner>();
    int steps = 0;
    auto body = [](Guard g, int* steps) -> Routine {
        for (;;) {
            ++*steps;
            co_await NextStep();
        }
    };
    // An owner may be a component or, as on the next line, a whole game object. Destroying the
    // object ends both.
    RoutineHandle byComponent = Routines::Start(body(Guard(&destroyed), &steps), Phase::Frame, *owner);
    RoutineHandle byObject = Routines::Start(Forever(&destroyed), Phase::Fixed, *go, "owned");
    RoutineHandle free = Routines::Start(Forever(&destroyed), Phase::Frame);
    Frame(2);
    // One step inside Start and one in each of the two frames.
    EXPECT_EQ(steps, 3);
    Destroy(go);  // at the end of this frame
    Frame();
    // The destroy is carried out at the end of the frame, so the routine still takes its fourth
    // step in it and none afterwards.
    EXPECT_EQ(steps, 4);
    Frame();
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(byComponent.IsRunning());
    EXPECT_FALSE(byObject.IsRunning());
    EXPECT_TRUE(free.IsRunning());
    EXPECT_EQ(destroyed, 2);
}

TEST_F(RoutineTest, DescribeListsTheRunningSetByName) {
    Routines::Start(SaveUserRoutine(true, 2.0f), Phase::Slow, "save");
    Routines::Start(Forever(&destroyed), Phase::Fixed);
    std::string list = Routines::Describe();
    // A listing gives the coroutine's name, its phase, its tag and what it waits for. The untagged
    // routine below has no tag part.
    EXPECT_NE(list.find("SaveUserRoutine [Slow] tag=save waiting 2 s"), std::string::npos) << list;
    EXPECT_NE(list.find("Forever [Fixed] waiting step"), std::string::npos) << list;
    auto running = Routines::Scheduler().Running();
    ASSERT_EQ(running.size(), 2u);
}

TEST_F(RoutineTest, RoutinesStartedDuringAPassWaitForTheNextStep) {
    std::vector<std::string> journal;
    auto parent = [&]() -> Routine {
        co_await NextStep();
        // Started inside the frame pass: its first step now, its second next frame.
        Routines::Start(Steps(&journal, "child", 1), Phase::Frame);
        journal.push_back("parent");
    };
    Routines::Start(parent(), Phase::Frame);
    Frame();
    // "child0" stands before "parent" because Start runs the child's first step before returning.
    // "child done" must not be there yet, or the running pass would have stepped the new routine a
    // second time.
    EXPECT_EQ(journal, (std::vector<std::string>{"child0", "parent"}));
    Frame();
    EXPECT_EQ(journal.back(), "child done");
}

// Starts a routine from its hooks, as game components do.
class Starter : public Component {
    NAB_COMPONENT(Starter)
public:
    void Update() override {
        // The check on the handle starts a new routine only after the previous one has ended, so
        // at most one is running per component.
        if (startIn == Phase::Frame && !h.IsRunning()) h = Routines::Start(Steps(journal, "u", 1), Phase::Frame);
    }
    void FixedUpdate() override {
        if (startIn == Phase::Fixed && !h.IsRunning()) h = Routines::Start(Steps(journal, "f", 1), Phase::Fixed);
    }
    Phase startIn = Phase::Frame;
    std::vector<std::string>* journal = nullptr;
    RoutineHandle h;
};

TEST_F(RoutineTest, ARoutineStartedFromAHookTakesItsNextStepInTheNextFrameOrFixedStep) {
    engine.time().fixedDeltaTime = 1.0f / 60.0f;  // one fixed step per frame
    for (Phase phase : {Phase::Frame, Phase::Fixed}) {
        std::vector<std::string> journal;
        GameObject* go = GameObject::Create("Starter");
        auto* starter = go->AddComponent<Starter>();
        starter->startIn = phase;
        starter->journal = &journal;
        Frame();
        // The hook has started the routine and its first entry is written. The routine pass of the
        // same frame must leave it alone, or "done" would make two.
        EXPECT_EQ(journal.size(), 1u) << PhaseName(phase);
        Frame();
        // Exactly two also shows that the hook ran before the routine ended: had it found the
        // handle finished, it would have started another routine and added a third entry.
        EXPECT_EQ(journal.size(), 2u) << PhaseName(phase);
        starter->startIn = Phase::Slow;  // start no more
        // Removes the component before the journal it points to leaves scope at the end of this
        // round.
        engine.DestroyImmediate(go);
    }
}

// Uses a plain TEST because the engine has to die inside the test body, while the counter and the
// handle live on to be checked.
TEST(RoutineLifetime, EngineShutdownFreesRunningRoutinesAndHandlesStayInert) {
    int destroyed = 0;
    RoutineHandle h;
    {
        Engine engine;
        h = Routines::Start(Forever(&destroyed), Phase::Frame, "x");
        Routines::Start(Forever(&destroyed), Phase::Fixed);
        engine.RunFrames(2);
        EXPECT_TRUE(h.IsRunning());
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(h.IsRunning());
    // The scheduler is gone by now, so the handle has to notice that by itself and must not reach
    // into it.
    EXPECT_FALSE(h.Kill());
}

}  // namespace
}  // namespace Nabtopia::Platform
