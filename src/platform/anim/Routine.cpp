#include "platform/anim/Routine.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/Log.h"
#include "platform/anim/Tween.h"

namespace Nabtopia::Platform {

namespace {
// Float time steps must not lose a step to rounding (10 x 0.02f is a hair under 0.2).
constexpr double kTimeTolerance = 1e-6;

enum class WaitKind : uint8_t { Step, Seconds, Routine, Until };

std::string ShortName(const char* raw) {
    if (!raw) return {};
    std::string_view s(raw);
    std::string_view head = s.substr(0, std::min(s.find('('), s.size()));
    if (size_t space = head.rfind(' '); space != std::string_view::npos) head = head.substr(space + 1);
    std::string out(head);
    for (std::string_view prefix : {"Nabtopia::Game::", "Nabtopia::Platform::", "{anonymous}::"}) {
        for (size_t at; (at = out.find(prefix)) != std::string::npos;) out.erase(at, prefix.size());
    }
    if (s.find("<lambda") != std::string_view::npos) out += "::<lambda>";
    return out;
}
}  // namespace

struct RoutineState {
    std::coroutine_handle<Routine::promise_type> coro;
    RoutineScheduler* scheduler = nullptr;
    const char* rawName = nullptr;
    std::string tag;
    std::shared_ptr<Object::Handle> owner;  // empty: not tied to an object
    Phase phase = Phase::Frame;
    WaitKind wait = WaitKind::Step;
    bool running = true;
    bool executing = false;  // inside its step: a kill waits until it suspends
    double deadline = 0.0;
    int64_t suspendedStep = 0;  // the step of its phase in which it last waited
    // Where the next WaitForSeconds counts from: the moment the last wait was due.
    double base = 0.0;
    std::shared_ptr<RoutineState> waitOn;
    std::function<bool()> until;
};

namespace {
// A routine whose owner is gone will never take another step, even before its phase
// gets round to ending it: its handle and its waiters must already see it as ended.
bool Live(const RoutineState& s) { return s.running && (!s.owner || s.owner->target); }
}  // namespace

const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Fixed: return "Fixed";
        case Phase::Frame: return "Frame";
        case Phase::Late: return "Late";
        case Phase::Slow: return "Slow";
    }
    return "?";
}

// ---- Routine ----

Routine::Routine(Routine&& other) noexcept
    : coro_(std::exchange(other.coro_, {})), name_(other.name_), spent_(other.spent_) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (coro_) coro_.destroy();
        coro_ = std::exchange(other.coro_, {});
        name_ = other.name_;
        spent_ = other.spent_;
    }
    return *this;
}

Routine::~Routine() {
    if (coro_) coro_.destroy();
}

// ---- handle ----

bool RoutineHandle::IsRunning() const { return state_ && Live(*state_); }

bool RoutineHandle::Kill() const {
    if (!state_ || !state_->running || !state_->scheduler) return false;
    return state_->scheduler->KillState(*state_);
}

std::string RoutineHandle::name() const { return state_ ? ShortName(state_->rawName) : std::string(); }

const std::string& RoutineHandle::tag() const {
    static const std::string none;
    return state_ ? state_->tag : none;
}

// ---- waits ----

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineState& s = *h.promise().state;
    s.wait = WaitKind::Seconds;
    s.deadline = s.base + (seconds > 0.0f ? seconds : 0.0f);  // negative or NaN: the next step
}

void NextStep::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().state->wait = WaitKind::Step;
}

void WaitUntilDone::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineState& s = *h.promise().state;
    if (target.state_.get() == &s) throw std::logic_error("a routine cannot wait until it is done itself");
    s.wait = WaitKind::Routine;
    s.waitOn = target.state_;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState& s = *h.promise().state;
    s.wait = WaitKind::Until;
    s.until = std::move(predicate);
}

// ---- scheduler ----

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {
    // The tween pass must be in place before the frame routines: a routine creating the
    // first tween would otherwise insert it ahead of the running pass, and the engine's
    // stage loop would then run the routine pass twice.
    engine.Module<TweenEngine>();
    // A frame begins: waits begun anywhere in the last frame may end in this one.
    systems_[4] = engine.AddSystem(LoopStage::Input, [this] { ++frameIndex_; }, -1000);
    systems_[0] = engine.AddSystem(LoopStage::FixedRoutines, [this] { RunPhase(Phase::Fixed); });
    systems_[1] = engine.AddSystem(LoopStage::Frame, [this] { RunPhase(Phase::Frame); });
    systems_[2] = engine.AddSystem(LoopStage::Late, [this] { RunPhase(Phase::Late); });
    systems_[3] = engine.AddSystem(LoopStage::Slow, [this] { RunPhase(Phase::Slow); });
}

RoutineScheduler::~RoutineScheduler() {
    shuttingDown_ = true;
    for (int id : systems_) engine_.RemoveSystem(id);
    KillAll();
    for (int p = 0; p < 4; ++p) {
        lists_[p].clear();
        pending_[p].clear();
    }
}

int64_t RoutineScheduler::StepIndex(Phase phase) const {
    const TimeState& t = engine_.time();
    // The fixed step under way, or the last one between steps.
    return phase == Phase::Fixed ? t.fixedStepCount + (t.inFixedStep ? 1 : 0) : frameIndex_;
}

double RoutineScheduler::Now(Phase phase) const {
    const TimeState& t = engine_.time();
    return phase == Phase::Fixed ? t.fixedTime : t.frameTime;
}

RoutineHandle RoutineScheduler::Start(Routine&& routine, Phase phase, std::string_view tag, const Object* owner) {
    if (!routine.coro_) {
        if (routine.spent_)
            throw std::logic_error("routine " + ShortName(routine.name_) +
                                   " was already started: a routine object runs once");
        throw std::logic_error("cannot start an empty routine");
    }
    routine.spent_ = true;
    auto coro = std::exchange(routine.coro_, {});
    if (shuttingDown_) {
        coro.destroy();
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->coro = coro;
    s->scheduler = this;
    s->rawName = routine.name_;
    s->tag = tag;
    s->phase = phase;
    if (owner) s->owner = owner->handle();
    s->base = Now(phase);
    coro.promise().state = s.get();
    // Callers rely on the first step having happened when Start returns.
    Resume(*s);
    if (s->running) pending_[static_cast<int>(phase)].push_back(s);
    return RoutineHandle(std::move(s));
}

void RoutineScheduler::Resume(RoutineState& s) {
    s.executing = true;
    s.coro.resume();
    s.executing = false;
    s.suspendedStep = StepIndex(s.phase);
    if (s.coro.done()) {
        if (std::exception_ptr failure = s.coro.promise().failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                Log::Error("routine ", ShortName(s.rawName), " failed: ", e.what());
            } catch (...) {
                Log::Error("routine ", ShortName(s.rawName), " failed with an unknown error");
            }
        }
        End(s);
    } else if (!s.running) {
        End(s);  // killed during its own step
    }
}

void RoutineScheduler::End(RoutineState& s) {
    s.running = false;
    s.scheduler = nullptr;
    s.waitOn.reset();
    s.until = nullptr;
    // Clear first: the frame's destructors may call back into the scheduler.
    if (auto coro = std::exchange(s.coro, {})) coro.destroy();
}

bool RoutineScheduler::KillState(RoutineState& s) {
    if (!s.running) return false;
    const bool live = Live(s);  // one whose owner is gone was no longer running
    s.running = false;
    if (!s.executing) End(s);
    return live;
}

bool RoutineScheduler::Kill(const RoutineHandle& handle) {
    if (!handle.state_ || handle.state_->scheduler != this) return false;
    return KillState(*handle.state_);
}

template <class F>
void RoutineScheduler::ForEachLive(F&& f) const {
    for (int p = 0; p < 4; ++p) {
        for (auto& s : lists_[p])
            if (s->running) f(s);
        for (auto& s : pending_[p])
            if (s->running) f(s);
    }
}

int RoutineScheduler::KillTag(std::string_view tag) {
    if (tag.empty()) return 0;  // untagged routines are not a group
    // Collect first: killing runs destructors that may start or kill routines.
    std::vector<std::shared_ptr<RoutineState>> victims;
    ForEachLive([&](const std::shared_ptr<RoutineState>& s) {
        if (s->tag == tag) victims.push_back(s);
    });
    int killed = 0;
    for (auto& s : victims) killed += KillState(*s) ? 1 : 0;
    return killed;
}

void RoutineScheduler::KillAll() {
    std::vector<std::shared_ptr<RoutineState>> victims;
    ForEachLive([&](const std::shared_ptr<RoutineState>& s) { victims.push_back(s); });
    for (auto& s : victims) KillState(*s);
}

bool RoutineScheduler::Due(RoutineState& s, double now) {
    if (s.owner && !s.owner->target) {
        KillState(s);
        return false;
    }
    // A routine started in Update or FixedUpdate does not take its next step in the same
    // frame or fixed step.
    if (StepIndex(s.phase) <= s.suspendedStep) return false;
    switch (s.wait) {
        case WaitKind::Step: return true;
        case WaitKind::Seconds: return now + kTimeTolerance >= s.deadline;
        case WaitKind::Routine: return !s.waitOn || !Live(*s.waitOn);
        case WaitKind::Until:
            try {
                return !s.until || s.until();
            } catch (const std::exception& e) {
                Log::Error("routine ", ShortName(s.rawName), " failed in its wait condition: ", e.what());
            } catch (...) {
                Log::Error("routine ", ShortName(s.rawName), " failed in its wait condition");
            }
            KillState(s);
            return false;
    }
    return true;
}

void RoutineScheduler::RunPhase(Phase phase) {
    const int p = static_cast<int>(phase);
    if (passing_[p] || shuttingDown_) return;
    const double now = Now(phase);
    if (phase == Phase::Slow) {
        if (now + kTimeTolerance < nextSlowTime_) return;
        nextSlowTime_ += slowInterval;
        if (nextSlowTime_ <= now) nextSlowTime_ = now + slowInterval;
    }
    auto& list = lists_[p];
    if (!pending_[p].empty()) {
        for (auto& s : pending_[p]) list.push_back(std::move(s));
        pending_[p].clear();
    }
    if (list.empty()) return;

    // The previous pass of this phase: a late resume chains from no earlier than that.
    const double previous = lastPassTime_[p];
    passing_[p] = true;
    bool ended = false;
    // Routines started during the pass go to pending_, so the list does not change.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        RoutineState& s = *list[i];
        if (!s.running || !Due(s, now)) {
            ended |= !s.running;
            continue;
        }
        s.base = s.wait == WaitKind::Seconds ? std::max(s.deadline, previous) : now;
        s.waitOn.reset();
        s.until = nullptr;
        Resume(s);
        ended |= !s.running;
    }
    passing_[p] = false;
    lastPassTime_[p] = now;
    if (ended) std::erase_if(list, [](const std::shared_ptr<RoutineState>& s) { return !s->running; });
}

size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    ForEachLive([&](const std::shared_ptr<RoutineState>& s) { n += Live(*s); });
    return n;
}

std::vector<RoutineInfo> RoutineScheduler::Running() const {
    std::vector<RoutineInfo> out;
    ForEachLive([&](const std::shared_ptr<RoutineState>& s) {
        if (!Live(*s)) return;
        RoutineInfo info{ShortName(s->rawName), s->phase, s->tag, {}};
        switch (s->wait) {
            case WaitKind::Step: info.waiting = "step"; break;
            case WaitKind::Seconds: {
                std::ostringstream w;
                w.precision(3);
                w << std::max(0.0, s->deadline - Now(s->phase)) << " s";
                info.waiting = w.str();
                break;
            }
            case WaitKind::Routine:
                info.waiting = "routine " + (s->waitOn ? ShortName(s->waitOn->rawName) : std::string("?"));
                break;
            case WaitKind::Until: info.waiting = "condition"; break;
        }
        out.push_back(std::move(info));
    });
    return out;
}

std::string RoutineScheduler::Describe() const {
    std::ostringstream out;
    for (const RoutineInfo& r : Running()) {
        out << r.name << " [" << PhaseName(r.phase) << "]";
        if (!r.tag.empty()) out << " tag=" << r.tag;
        out << " waiting " << r.waiting << "\n";
    }
    return out.str();
}

// ---- game-facing ----

namespace Routines {
RoutineScheduler& Scheduler() { return Engine::Require().Module<RoutineScheduler>(); }

RoutineHandle Start(Routine&& routine, Phase phase, std::string_view tag) {
    return Scheduler().Start(std::move(routine), phase, tag);
}
RoutineHandle Start(Routine& routine, Phase phase, std::string_view tag) {
    return Scheduler().Start(std::move(routine), phase, tag);
}
RoutineHandle Start(Routine&& routine, Phase phase, const Object& owner, std::string_view tag) {
    return Scheduler().Start(std::move(routine), phase, tag, &owner);
}
bool Kill(const RoutineHandle& handle) { return handle.Kill(); }
int Kill(std::string_view tag) { return Scheduler().KillTag(tag); }
std::string Describe() { return Scheduler().Describe(); }
}  // namespace Routines

}  // namespace Nabtopia::Platform
