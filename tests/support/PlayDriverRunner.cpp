/*
 * Carries out a parsed play script step by step on a PlayDriver and reports the outcome.
 * RunPlayScriptFile reads a script and hands it to RunPlayScript, which parses it, runs it and
 * turns the result into a return code: 0 passed, 1 a step failed, 2 not readable or not parsed.
 * Inside the runner, blocks and steps call each other for nesting, and a Flow value travels back
 * up to say whether to go on, leave a repeat or stop. The reason for a stop is kept apart, in
 * failure_, which Run clears first and returns last.
 */
#include "support/PlayDriverRunner.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/Log.h"

namespace Nabtopia::Game::Testing {

using namespace Platform;
namespace fs = std::filesystem;

PlayScriptRunner::PlayScriptRunner(PlayDriver& driver, fs::path scriptDir, std::ostream* notes)
    : driver_(driver), scriptDir_(std::move(scriptDir)), notes_(notes) {}

std::optional<PlayFailure> PlayScriptRunner::Run(const PlayScript& script) {
    failure_.reset();
    steps_ = 0;
    RunBlock(script.steps);
    return failure_;
}

PlayScriptRunner::Flow PlayScriptRunner::Failed(const PlayStep& step, std::string reason) {
    failure_ = PlayFailure{step.line, step.source, std::move(reason)};
    return Flow::Failed;
}

PlayScriptRunner::Flow PlayScriptRunner::RunBlock(const std::vector<PlayStep>& steps) {
    for (const PlayStep& step : steps) {
        Flow flow = RunStep(step);
        // Done after every step, failed ones too, so that a game that ended itself during this
        // step is already down when the next one starts.
        driver_.ReapIfStopped();
        if (flow != Flow::Next) return flow;
    }
    return Flow::Next;
}

std::optional<bool> PlayScriptRunner::Holds(const PlayStep& step, const PlayCondition& condition, std::string* detail) {
    PlayValue v = driver_.Evaluate(condition);
    if (!v.error.empty()) {
        // Only the recording matters here: the caller sees the empty result and returns
        // Flow::Failed itself, keeping this reason.
        Failed(step, v.error);
        return std::nullopt;
    }
    if (detail) *detail = v.detail;
    // Negation flips the value: true with a negated condition gives false. An error has already
    // left above, so it is never flipped into a pass.
    return v.value != condition.negated;
}

PlayScriptRunner::Flow PlayScriptRunner::RunStep(const PlayStep& step) {
    // Counts steps as carried out, nested ones included: a repeat of 3 over two plain steps adds 1
    // + 3 * 2 = 7.
    ++steps_;
    auto check = [&](const PlayCheck& c) {
        if (!c) return Failed(step, c.reason);
        if (notes_ && !c.reason.empty()) *notes_ << "line " << step.line << ": " << step.source << ": " << c.reason << "\n";
        return Flow::Next;
    };
    switch (step.kind) {
    case StepKind::Start: {
        PlayStartOptions o;
        if (step.language >= 0) o.language = step.language;
        // Applied last, so a language set on the runner overrides the script's own; with neither,
        // the default of PlayStartOptions stays.
        if (language_ >= 0) o.language = language_;
        if (!step.text.empty()) {
            fs::path save = step.text;
            o.saveFile = (save.is_absolute() ? save : scriptDir_ / save).string();
        }
        if (!step.state.empty()) {
            fs::path state = step.state;
            o.stateFile = (state.is_absolute() ? state : scriptDir_ / state).string();
        }
        return check(driver_.Start(o));
    }
    case StepKind::Run:
        // Run returns nothing that `check` could use, so the stopped game is caught here.
        if (!driver_.running()) return Failed(step, "the game is not running (start it first)");
        driver_.Run(step.seconds);
        return Flow::Next;
    case StepKind::Tap: return check(driver_.Tap(step.path));
    case StepKind::Press: return check(driver_.Press(step.text));
    case StepKind::Drag: return check(driver_.Drag(step.path, {step.a, step.b}, step.seconds));
    case StepKind::Swipe: return check(driver_.Swipe({step.a, step.b}, step.seconds));
    case StepKind::Key: return check(driver_.Key(step.text, step.seconds));
    case StepKind::AimPrize: return check(driver_.AimAtPrize());
    case StepKind::AimPoint: return check(driver_.AimAt(step.a, step.b));
    case StepKind::Grab: return check(driver_.Grab());
    case StepKind::Shot: {
        const fs::path file = step.text;
        // A relative name goes under the shot folder when one is set, and otherwise is passed on
        // as written.
        return check(driver_.Shot(file.is_absolute() || shotDir_.empty() ? file : shotDir_ / file));
    }
    case StepKind::Quit: return check(driver_.Quit());
    case StepKind::Restart: return check(driver_.Restart());
    case StepKind::Note: return check(driver_.Note());
    case StepKind::Expect: {
        std::string detail;
        std::optional<bool> holds = Holds(step, step.condition, &detail);
        if (!holds) return Flow::Failed;
        if (!*holds) return Failed(step, "not so: " + detail);
        return Flow::Next;
    }
    case StepKind::Until: {
        std::string detail;
        bool failed = false;
        const bool reached = driver_.RunUntil(
            [&] {
                std::optional<bool> h = Holds(step, step.condition, &detail);
                // An error also returns true, which ends the wait at once instead of using up the
                // seconds; `failed` then tells it apart from a condition that came true.
                failed = !h;
                return !h || *h;
            },
            step.seconds);
        if (failed) return Flow::Failed;
        if (!reached) {
            std::ostringstream s;
            s << "still not so after " << step.seconds << " s: " << detail;
            return Failed(step, s.str());
        }
        return Flow::Next;
    }
    case StepKind::If: {
        std::optional<bool> holds = Holds(step, step.condition, nullptr);
        if (!holds) return Flow::Failed;
        // A Break from the body is passed on, so a break inside an if leaves the repeat around it.
        return *holds ? RunBlock(step.body) : Flow::Next;
    }
    case StepKind::Repeat:
        for (int i = 0; i < step.count; ++i) {
            Flow flow = RunBlock(step.body);
            if (flow == Flow::Failed) return flow;
            // Break goes no further than this loop: the step still answers Next, so an outer
            // repeat carries on.
            if (flow == Flow::Break) break;
        }
        return Flow::Next;
    case StepKind::BreakIf: {
        std::optional<bool> holds = Holds(step, step.condition, nullptr);
        if (!holds) return Flow::Failed;
        return *holds ? Flow::Break : Flow::Next;
    }
    }
    return Failed(step, "unknown step");
}

namespace {

// The game's own complaints, which often say why a step failed.
void WriteLogTail(std::ostream& out) {
    std::istringstream lines(Log::Captured());
    std::vector<std::string> worth;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("error:") || line.starts_with("warning:")) worth.push_back(line);
    if (worth.empty()) return;
    out << "  the game's log said:\n";
    // Keeps the last ten: with 14 lines it starts at index 4.
    const size_t from = worth.size() > 10 ? worth.size() - 10 : 0;
    for (size_t i = from; i < worth.size(); ++i) out << "    " << worth[i] << "\n";
}

}  // namespace

int RunPlayScript(std::string_view text, const PlayRunOptions& options, std::ostream& out) {
    std::string error;
    std::optional<PlayScript> script = ParsePlayScript(text, error);
    if (!script) {
        // "line N: reason" as "NAME:N: reason", like a failing step.
        if (error.starts_with("line ")) error = error.substr(5);
        out << options.scriptName << ":" << error << "\n";
        return 2;
    }
    // Turned on before the driver exists, so that the log of the whole play is there for
    // WriteLogTail.
    Log::SetCapture(true);
    PlayDriver driver(options.driver);
    PlayScriptRunner runner(driver, options.scriptDir, &out);
    runner.OverrideLanguage(options.language);
    runner.SetShotDir(options.shotDir);
    std::optional<PlayFailure> failure = runner.Run(*script);
    if (!failure) {
        out << options.scriptName << ": passed (" << runner.stepsRun() << " steps)\n";
        Log::SetCapture(false);
        return 0;
    }
    out << options.scriptName << ":" << failure->line << ": " << failure->source << "\n";
    out << "  failed: " << failure->reason << "\n";
    WriteLogTail(out);
    // Must come before the return, where the driver is destroyed and a temporary folder would go
    // with it.
    driver.KeepDataDir();
    out << "  data folder: " << driver.dataDir().string() << "\n";
    Log::SetCapture(false);
    return 1;
}

int RunPlayScriptFile(const fs::path& file, PlayDriverOptions driver, std::ostream& out, int language,
                      const fs::path& shotDir) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out << "play_script: cannot read \"" << file.string() << "\"\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    PlayRunOptions options;
    options.driver = std::move(driver);
    options.scriptName = file.filename().string();
    options.scriptDir = file.parent_path();
    options.language = language;
    options.shotDir = shotDir;
    return RunPlayScript(text.str(), options, out);
}

}  // namespace Nabtopia::Game::Testing
