#pragma once
// Resumable routines: C++20 coroutines run by the engine's routine scheduler.
//
//   Routine GameManager::SaveUserRoutine(bool storePrizes, float delay) {
//       SaveUser(storePrizes);
//       co_await WaitForSeconds(delay);
//   }
//   RoutineHandle h = Routines::Start(SaveUserRoutine(true, 0.5f), Phase::Fixed, "save");
//
// Starting a routine runs it at once up to its first wait, inside the Start call; later
// steps run in the routine's phase. A routine object runs once: starting it again throws
// std::logic_error. A failure thrown inside a routine ends that routine only and is
// logged with its name; routines waiting on it are released.
//
// Waits, all of them co_awaited inside a Routine:
//   WaitForSeconds(s)   scaled game time on the phase's clock (the fixed phase counts
//                       from the last fixed step, so 0.2 s at 50 Hz is exactly 10 steps);
//                       back-to-back waits chain from the moment the previous one was
//                       due, so a routine that ticks once a second does not drift
//   NextStep()          the next step of the routine's phase (next fixed step, next frame,
//                       next slow step)
//   WaitUntilDone(h)    until the routine behind handle h has ended (finished, failed or
//                       killed), whatever phase runs it
//   WaitUntil(pred)     until pred() is true, tested once per step of the phase
// A wait whose condition already holds (a finished routine, a true predicate) does not
// suspend; every other wait resumes at the earliest in the next step of the phase (a
// routine started from Update takes its next frame step in the next frame).
//
// Routines tied to an owner (Start with an object or component) are killed before their
// next step once the owner is destroyed; their locals' destructors must not touch it.
// From the owner's destruction on, their handles read as not running and routines
// waiting on them go on.
// Killing a routine destroys its frame (and its locals) at once, unless it is the one
// running: then it ends when it next waits. A lambda routine keeps its captures in the
// lambda object, not in the routine, so the lambda must outlive it: game code writes
// routines as member functions.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#if __has_include(<source_location>)
#include <source_location>
#endif
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"

namespace Nabtopia::Platform {

// The scheduler's phases, each a stage of the frame loop.
enum class Phase : uint8_t {
    Fixed,  // each fixed step, after physics
    Frame,  // each frame, after Update (the default)
    Late,   // each frame, after LateUpdate
    Slow,   // after the late phase, once every RoutineScheduler::slowInterval seconds
};
const char* PhaseName(Phase phase);

struct RoutineState;

// The return type of every routine. Move-only; owns the coroutine until it is started.
class Routine {
public:
    struct promise_type {
        // The caller of the constructor is the routine's own function: it names the
        // routine in logs and listings.
#if defined(__cpp_lib_source_location)
        explicit promise_type(std::source_location where = std::source_location::current())
            : name(where.function_name()) {}
#else
        struct Where {
            explicit Where(const char* f) : function(f) {}
            const char* function;
        };
        explicit promise_type(Where where = Where(__builtin_FUNCTION())) : name(where.function) {}
#endif
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }

        const char* name;
        RoutineState* state = nullptr;  // set when started
        std::exception_ptr failure;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started is freed without running.
    ~Routine();

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : coro_(h), name_(h.promise().name) {}

    std::coroutine_handle<promise_type> coro_;
    const char* name_ = nullptr;
    bool spent_ = false;
};

// Weak handle to a started routine. Empty and stale handles read as not running and
// ignore Kill; they never dangle, even after the engine is gone.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    // Ends the routine (its locals are destroyed; routines waiting on it go on). A
    // routine that kills itself stops when it next waits. Returns whether it was running.
    bool Kill() const;
    // Short name of the routine ("GameManager::SaveUserRoutine"); "" when empty.
    std::string name() const;
    const std::string& tag() const;

    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

private:
    friend class RoutineScheduler;
    friend struct WaitUntilDone;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_;
};

// ---- waits ----

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct NextStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntilDone {
    explicit WaitUntilDone(RoutineHandle h) : target(std::move(h)) {}
    RoutineHandle target;
    bool await_ready() const noexcept { return !target.IsRunning(); }
    // Waiting on itself would never end: that is a failure of the waiting routine.
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// One running routine, for debugging lists.
struct RoutineInfo {
    std::string name;
    Phase phase;
    std::string tag;
    std::string waiting;  // "step", "0.35 s", "routine X", "condition"
};

// The per-engine scheduler (engine.Module<RoutineScheduler>()).
class RoutineScheduler final : public EngineModule {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler() override;

    // Runs the routine's first step now; throws std::logic_error for an empty or already
    // started routine. `owner` (optional) ties the routine to an object or component: it
    // is killed, never resumed, once the owner is destroyed.
    RoutineHandle Start(Routine&& routine, Phase phase = Phase::Frame, std::string_view tag = {},
                        const Object* owner = nullptr);
    bool Kill(const RoutineHandle& handle);
    // Kills every running routine with this (non-empty) tag; returns how many.
    int KillTag(std::string_view tag);
    void KillAll();

    size_t runningCount() const;
    std::vector<RoutineInfo> Running() const;
    // One line per running routine.
    std::string Describe() const;

    // Seconds of scaled time between two steps of the slow phase.
    float slowInterval = 1.0f / 7.0f;

private:
    friend struct WaitForSeconds;
    friend struct NextStep;
    friend struct WaitUntilDone;
    friend struct WaitUntil;
    friend class RoutineHandle;

    void RunPhase(Phase phase);
    bool Due(RoutineState& s, double now);
    void Resume(RoutineState& s);
    void End(RoutineState& s);
    bool KillState(RoutineState& s);
    double Now(Phase phase) const;
    int64_t StepIndex(Phase phase) const;
    template <class F>
    void ForEachLive(F&& f) const;

    Engine& engine_;
    // Routines join their phase's list at the start of its next pass.
    std::vector<std::shared_ptr<RoutineState>> lists_[4];
    std::vector<std::shared_ptr<RoutineState>> pending_[4];
    bool passing_[4] = {};
    int systems_[5] = {};
    int64_t frameIndex_ = 0;
    double lastPassTime_[4] = {};
    double nextSlowTime_ = 0.0;
    bool shuttingDown_ = false;
};

// Game-facing access through the current engine.
namespace Routines {
RoutineScheduler& Scheduler();
RoutineHandle Start(Routine&& routine, Phase phase = Phase::Frame, std::string_view tag = {});
RoutineHandle Start(Routine& routine, Phase phase = Phase::Frame, std::string_view tag = {});
// Tied to `owner`: killed once the owning object or component is destroyed.
RoutineHandle Start(Routine&& routine, Phase phase, const Object& owner, std::string_view tag = {});
bool Kill(const RoutineHandle& handle);
int Kill(std::string_view tag);
// The running set with names, one per line.
std::string Describe();
}  // namespace Routines

}  // namespace Nabtopia::Platform
