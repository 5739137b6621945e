#pragma once
// Play scripts: plain text, one step per line, "#" at the start of a word begins a
// comment. Words are separated by blanks; a word in double quotes may hold blanks
// (\" and \\ inside). The commands, conditions and blocks are listed in the README's
// test section.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/PlayDriverPath.h"

namespace Nabtopia::Platform {
enum class KeyCode;
}

namespace Nabtopia::Game::Testing {

// Splits one line into words; nothing (with the reason) for an unclosed quote.
std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line, std::string& error);

enum class ConditionKind {
    Active, Hidden, Text, Coins, CoinsAtLeast, PrizesAtLeast, State, Screen, Idle, Saved, TextsFit, Opened, Player, Running, ReelPrize, Noted
};

struct PlayCondition {
    ConditionKind kind = ConditionKind::Idle;
    bool negated = false;
    PlayPath path;     // active, hidden, text
    std::string text;  // text; opened: the address's beginning; player: a state line
    int number = 0;    // coins, prizes, state, screen
};

enum class StepKind {
    Start, Run, Tap, Press, Drag, Swipe, Key, AimPrize, AimPoint, Grab,
    Until, Expect, Shot, Quit, Restart, If, Repeat, BreakIf, Note
};

struct PlayStep {
    StepKind kind = StepKind::Run;
    int line = 0;
    std::string source;  // the line as written, without its comment

    PlayPath path;        // tap, drag
    std::string text;     // press: label; key: name; shot: file; start: save file
    int language = -1;    // start: system language 0..4, -1 unset
    std::string state;    // start: a state file laid over the save
    double seconds = 0;   // run, drag, swipe, key (hold), until (time-out)
    float a = 0, b = 0;   // drag, swipe: DX DY; aim: X Z
    int count = 0;        // repeat
    PlayCondition condition;  // until, expect, if, break if
    std::vector<PlayStep> body;  // if, repeat
};

struct PlayScript {
    std::vector<PlayStep> steps;
};

// The whole script, or nothing with "line N: reason" in `error`.
std::optional<PlayScript> ParsePlayScript(std::string_view text, std::string& error);

// Key names a script may press, in any case: Escape (the back key), Return, Space, the
// arrows Left, Right, Up, Down (or LeftArrow ...) and W, A, S, D.
std::optional<Platform::KeyCode> ScriptKeyCode(std::string_view name);

}  // namespace Nabtopia::Game::Testing
