#pragma once
// Runs a play script against a PlayDriver, step by step, stopping at the first step that
// fails. The runner program (play_script) is a thin command line around RunPlayScriptFile.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "support/PlayDriver.h"
#include "support/PlayDriverScript.h"

namespace Nabtopia::Game::Testing {

struct PlayFailure {
    int line = 0;
    std::string source;
    std::string reason;
};

class PlayScriptRunner {
public:
    // Save files named by `start --save` are found relative to `scriptDir`; notes (a shot
    // not drawn, the prize aimed at) go to `notes` when given.
    PlayScriptRunner(PlayDriver& driver, std::filesystem::path scriptDir, std::ostream* notes = nullptr);

    // Every `start` boots in this system language (0..4) instead of its own; -1 keeps it.
    void OverrideLanguage(int language) { language_ = language; }
    // Shots named by a relative file are written under `dir` (default: the current folder).
    void SetShotDir(std::filesystem::path dir) { shotDir_ = std::move(dir); }

    // Nothing when every step passed.
    std::optional<PlayFailure> Run(const PlayScript& script);
    int stepsRun() const { return steps_; }

private:
    enum class Flow { Next, Break, Failed };
    Flow RunBlock(const std::vector<PlayStep>& steps);
    Flow RunStep(const PlayStep& step);
    // The condition holds (negation applied), or a failure recorded against `step`.
    std::optional<bool> Holds(const PlayStep& step, const PlayCondition& condition, std::string* detail);
    Flow Failed(const PlayStep& step, std::string reason);

    PlayDriver& driver_;
    std::filesystem::path scriptDir_;
    std::ostream* notes_;
    int language_ = -1;
    std::filesystem::path shotDir_;
    std::optional<PlayFailure> failure_;
    int steps_ = 0;
};

struct PlayRunOptions {
    PlayDriverOptions driver;
    std::string scriptName;  // for messages ("first-play.play")
    std::filesystem::path scriptDir;
    int language = -1;             // overrides every start's language when 0..4
    std::filesystem::path shotDir; // where relative shots go
};

// Parses and runs a whole script. Returns the exit code: 0 every step passed, 1 a step
// failed (its line and the reason written to `out`), 2 the script cannot be parsed.
int RunPlayScript(std::string_view text, const PlayRunOptions& options, std::ostream& out);
// The same for a file; 2 also when it cannot be read.
int RunPlayScriptFile(const std::filesystem::path& file, PlayDriverOptions driver, std::ostream& out, int language = -1,
                      const std::filesystem::path& shotDir = {});

}  // namespace Nabtopia::Game::Testing
