/*
 * Turns the text of a play script into a tree of steps, checking command and condition names, word
 * counts, number ranges, key names and block nesting before anything runs. ParsePlayScript takes
 * one line at a time through Split for the words, Command for the step and Condition for a test
 * inside it, then puts the step into the innermost open block. The helpers report trouble by
 * throwing ParseError, which ParsePlayScript catches and turns into its error text with the line
 * number.
 */
#include "support/PlayDriverScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/render/Input.h"

namespace Nabtopia::Game::Testing {

using Platform::KeyCode;

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ParsePlayScript has already cut the text at newlines. Counting '\r' as a blank makes a script
// with CRLF line ends give the same words.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Shown when a condition is missing or unknown. Condition does not read this list, so a name added
// there has to be added here too.
constexpr const char* kConditionNames = "active, hidden, text, coins, prizes, state, screen, idle, saved, running, texts fit, opened, player, reel, noted";

// Thrown inside the parser only; becomes "line N: reason".
struct ParseError {
    std::string reason;
};

// Does not return, which callers rely on: Path dereferences its optional right after the check.
[[noreturn]] void Fail(std::string reason) { throw ParseError{std::move(reason)}; }

double Number(const std::string& word, const char* what) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use, so "3x" leaves *end at 'x'. An empty word
    // would leave it at the terminating zero and pass as 0, hence the separate test. strtod also
    // accepts "inf" and "nan", which isfinite turns away.
    if (word.empty() || *end != '\0' || !std::isfinite(v)) Fail(std::string(what) + " must be a number, not \"" + word + "\"");
    return v;
}

double Seconds(const std::string& word, const char* what) {
    const double v = Number(word, what);
    if (v < 0 || v > 86400) Fail(std::string(what) + " must be between 0 and 86400 seconds, not " + word);
    return v;
}

int Whole(const std::string& word, const char* what) {
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // For a value too large for long, strtol returns the largest or smallest long, which is
    // outside these limits even where long has 32 bits. The limits also keep the cast to int
    // exact.
    if (word.empty() || *end != '\0' || v < -1000000000L || v > 1000000000L)
        Fail(std::string(what) + " must be a whole number, not \"" + word + "\"");
    return static_cast<int>(v);
}

PlayPath Path(const std::string& word) {
    std::string error;
    std::optional<PlayPath> p = PlayPath::Parse(word, error);
    if (!p) Fail(error);
    return *p;
}

void Arity(const std::vector<std::string>& w, size_t from, size_t count, const char* usage) {
    // The subtraction is unsigned, so `from` must not exceed w.size(). Command passes 1 and gets
    // at least one word.
    if (w.size() - from != count) Fail(std::string("usage: ") + usage);
}

// The words w[from..to) as one condition.
PlayCondition Condition(const std::vector<std::string>& w, size_t from, size_t to) {
    PlayCondition c;
    while (from < to && w[from] == "not") {
        // Each "not" flips the flag, so "not not idle" means the same as "idle".
        c.negated = !c.negated;
        ++from;
    }
    if (from >= to) Fail("a condition is missing (" + std::string(kConditionNames) + ")");
    const std::string& name = w[from];
    const size_t n = to - from - 1;  // words after the name
    auto need = [&](size_t count, const char* usage) {
        if (n != count) Fail(std::string("usage: ") + usage);
    };
    if (name == "active" || name == "hidden") {
        need(1, name == "active" ? "active PATH" : "hidden PATH");
        c.kind = name == "active" ? ConditionKind::Active : ConditionKind::Hidden;
        c.path = Path(w[from + 1]);
    } else if (name == "text") {
        need(2, "text PATH \"TEXT\"");
        c.kind = ConditionKind::Text;
        c.path = Path(w[from + 1]);
        c.text = w[from + 2];
    } else if (name == "coins") {
        // "coins >= 50" has two words after the name and becomes CoinsAtLeast with 50; "coins 50"
        // has one and becomes Coins with 50. Anything else, such as "coins > 50", fails in need.
        if (n == 2 && w[from + 1] == ">=") {
            c.kind = ConditionKind::CoinsAtLeast;
            c.number = Whole(w[from + 2], "the coins");
        } else {
            need(1, "coins N, or coins >= N");
            c.kind = ConditionKind::Coins;
            c.number = Whole(w[from + 1], "the coins");
        }
    } else if (name == "prizes") {
        if (n != 2 || w[from + 1] != ">=") Fail("usage: prizes >= N");
        c.kind = ConditionKind::PrizesAtLeast;
        c.number = Whole(w[from + 2], "the prizes");
    } else if (name == "state" || name == "screen") {
        need(1, name == "state" ? "state N" : "screen N");
        c.kind = name == "state" ? ConditionKind::State : ConditionKind::Screen;
        c.number = Whole(w[from + 1], name == "state" ? "the interface state" : "the screen");
    } else if (name == "reel") {
        need(1, "reel PRIZE");
        c.kind = ConditionKind::ReelPrize;
        c.number = Whole(w[from + 1], "the prize");
    } else if (name == "noted") {
        need(0, "noted");
        c.kind = ConditionKind::Noted;
    } else if (name == "idle" || name == "saved" || name == "running") {
        need(0, name.c_str());
        c.kind = name == "idle" ? ConditionKind::Idle : name == "saved" ? ConditionKind::Saved : ConditionKind::Running;
    } else if (name == "texts") {
        if (n != 1 || w[from + 1] != "fit") Fail("usage: texts fit");
        c.kind = ConditionKind::TextsFit;
    } else if (name == "player") {
        need(1, "player \"FIELD=VALUE\"");
        c.kind = ConditionKind::Player;
        c.text = w[from + 1];
        if (c.text.find('=') == std::string::npos) Fail("usage: player \"FIELD=VALUE\"");
    } else if (name == "opened") {
        need(1, "opened \"ADDRESS\"");
        c.kind = ConditionKind::Opened;
        c.text = w[from + 1];
        // An empty beginning would fit every address, so the condition would tell nothing.
        if (c.text.empty()) Fail("opened needs the beginning of an address");
    } else {
        Fail("unknown condition \"" + name + "\" (" + std::string(kConditionNames) + ")");
    }
    return c;
}

// Builds one step from the words of a line; w must not be empty. Only the members the command uses
// are filled, the others keep the defaults of PlayStep. ParsePlayScript sets `line` and `source`
// afterwards and handles "end" itself.
PlayStep Command(const std::vector<std::string>& w) {
    PlayStep s;
    const std::string& name = w[0];
    if (name == "start") {
        s.kind = StepKind::Start;
        for (size_t i = 1; i < w.size(); ++i) {
            // Every option takes a value, so an option as the last word is refused before w[++i]
            // could read past the end. In "start --language 2 --save a" i is 1, then 3, then 5,
            // where the loop ends. A repeated option overwrites the earlier value.
            if (i + 1 >= w.size()) Fail("usage: start [--language N] [--save FILE] [--state FILE]");
            if (w[i] == "--language") {
                s.language = Whole(w[++i], "the language");
                if (s.language < 0 || s.language > 4) Fail("the language must be 0 to 4 (ko, en, ja, zh-Hans, zh-Hant)");
            } else if (w[i] == "--save") {
                s.text = w[++i];
                if (s.text.empty()) Fail("--save needs a file");
            } else if (w[i] == "--state") {
                s.state = w[++i];
                if (s.state.empty()) Fail("--state needs a file");
            } else {
                Fail("usage: start [--language N] [--save FILE] [--state FILE]");
            }
        }
    } else if (name == "run") {
        Arity(w, 1, 1, "run SECONDS");
        s.kind = StepKind::Run;
        s.seconds = Seconds(w[1], "the time");
    } else if (name == "tap") {
        Arity(w, 1, 1, "tap PATH");
        s.kind = StepKind::Tap;
        s.path = Path(w[1]);
    } else if (name == "press") {
        Arity(w, 1, 1, "press \"LABEL\"");
        s.kind = StepKind::Press;
        s.text = w[1];
    } else if (name == "drag") {
        Arity(w, 1, 4, "drag PATH DX DY SECONDS");
        s.kind = StepKind::Drag;
        s.path = Path(w[1]);
        s.a = static_cast<float>(Number(w[2], "DX"));
        s.b = static_cast<float>(Number(w[3], "DY"));
        s.seconds = Seconds(w[4], "the time");
    } else if (name == "swipe") {
        Arity(w, 1, 3, "swipe DX DY SECONDS");
        s.kind = StepKind::Swipe;
        s.a = static_cast<float>(Number(w[1], "DX"));
        s.b = static_cast<float>(Number(w[2], "DY"));
        s.seconds = Seconds(w[3], "the time");
    } else if (name == "key") {
        if (w.size() != 2 && w.size() != 3) Fail("usage: key NAME [SECONDS]");
        s.kind = StepKind::Key;
        s.text = w[1];
        if (!ScriptKeyCode(s.text)) Fail("unknown key \"" + s.text + "\" (Escape, Return, Space, Left, Right, Up, Down, W, A, S, D)");
        if (w.size() == 3) s.seconds = Seconds(w[2], "the time");
    } else if (name == "aim") {
        if (w.size() == 2 && w[1] == "prize") {
            s.kind = StepKind::AimPrize;
        } else {
            Arity(w, 1, 2, "aim prize, or aim X Z");
            s.kind = StepKind::AimPoint;
            s.a = static_cast<float>(Number(w[1], "X"));
            s.b = static_cast<float>(Number(w[2], "Z"));
        }
    } else if (name == "grab") {
        Arity(w, 1, 0, "grab");
        s.kind = StepKind::Grab;
    } else if (name == "until") {
        if (w.size() < 3) Fail("usage: until CONDITION TIMEOUT");
        s.kind = StepKind::Until;
        // The time-out is the last word and the condition is what lies between. In "until coins >=
        // 50 10" the time-out is 10 and "coins >= 50" goes to Condition. The test for three words
        // leaves at least one for it.
        s.seconds = Seconds(w.back(), "the time-out");
        s.condition = Condition(w, 1, w.size() - 1);
    } else if (name == "expect") {
        s.kind = StepKind::Expect;
        s.condition = Condition(w, 1, w.size());
    } else if (name == "shot") {
        Arity(w, 1, 1, "shot FILE.png");
        s.kind = StepKind::Shot;
        s.text = w[1];
        // Five characters leave at least one before the ending. The size is tested first because
        // size() - 4 would wrap around for a shorter word.
        if (s.text.size() < 5 || Lower(s.text.substr(s.text.size() - 4)) != ".png") Fail("a shot is a .png file");
    } else if (name == "quit" || name == "restart") {
        Arity(w, 1, 0, name == "quit" ? "quit" : "restart");
        s.kind = name == "quit" ? StepKind::Quit : StepKind::Restart;
    } else if (name == "if") {
        s.kind = StepKind::If;
        s.condition = Condition(w, 1, w.size());
    } else if (name == "repeat") {
        Arity(w, 1, 1, "repeat N");
        s.kind = StepKind::Repeat;
        s.count = Whole(w[1], "the count");
        if (s.count < 0) Fail("a repeat count cannot be negative");
    } else if (name == "break") {
        if (w.size() < 3 || w[1] != "if") Fail("usage: break if CONDITION");
        s.kind = StepKind::BreakIf;
        s.condition = Condition(w, 2, w.size());
    } else if (name == "note") {
        Arity(w, 1, 0, "note");
        s.kind = StepKind::Note;
    } else {
        Fail("unknown command \"" + name + "\"");
    }
    return s;
}

// The text of a line before its comment, without surrounding blanks.
std::string Code(std::string_view line, size_t end) {
    // `end` is the offset Split found, so a '#' inside a word or in quotes does not cut the source
    // short.
    std::string_view s = line.substr(0, end);
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

// Several names may give one code, as "left" and "leftarrow" do. The function stands outside the
// unnamed namespace because the header declares it, and that declaration lets Command call it
// further up.
std::optional<KeyCode> ScriptKeyCode(std::string_view name) {
    static const std::pair<const char*, KeyCode> keys[] = {
        {"escape", KeyCode::Escape},  {"return", KeyCode::Return},    {"space", KeyCode::Space},
        {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow}, {"leftarrow", KeyCode::LeftArrow}, {"rightarrow", KeyCode::RightArrow},
        {"uparrow", KeyCode::UpArrow}, {"downarrow", KeyCode::DownArrow}, {"w", KeyCode::W},
        {"a", KeyCode::A},            {"s", KeyCode::S},              {"d", KeyCode::D},
    };
    const std::string lower = Lower(name);
    for (const auto& [key, code] : keys)
        if (lower == key) return code;
    return std::nullopt;
}

namespace {

// Cuts a line into words and takes off their quotes; `error` is written only on failure. When
// `codeEnd` is not null it receives the offset of the comment's '#', or the line's length when
// there is no comment.
std::optional<std::vector<std::string>> Split(std::string_view line, std::string& error, size_t* codeEnd) {
    std::vector<std::string> words;
    size_t i = 0;
    if (codeEnd) *codeEnd = line.size();
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        // Reached only between words, so "a #b" is the word a and a comment, while "a#b" is one
        // word.
        if (line[i] == '#') {
            if (codeEnd) *codeEnd = i;
            break;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes only a quote or another backslash and is kept before
                // anything else. The escaped character is taken after the closing test above, so
                // an escaped quote does not end the word.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                word += c;
            }
            if (!closed) {
                error = "a quote is not closed";
                return std::nullopt;
            }
            if (i < line.size() && !IsBlank(line[i])) {
                error = "a closing quote must end its word";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) {
                if (line[i] == '"') {
                    error = "a quote may only begin a word";
                    return std::nullopt;
                }
                word += line[i++];
            }
        }
        // Empty quotes still give a word, an empty one, which counts towards the number of words a
        // command needs.
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

std::optional<std::vector<std::string>> SplitScriptLine(std::string_view line, std::string& error) {
    return Split(line, error, nullptr);
}

std::optional<PlayScript> ParsePlayScript(std::string_view text, std::string& error) {
    std::vector<PlayStep> top;
    std::vector<PlayStep> open;  // blocks not yet ended, innermost last
    // Asked anew for each step, because pushing to or popping from `open` changes the answer and
    // can move the blocks in memory.
    auto into = [&]() -> std::vector<PlayStep>& { return open.empty() ? top : open.back().body; };
    int lineNo = 0;
    size_t pos = 0;
    // With <= an empty text still counts as one blank line and gives a script without steps. A
    // `continue` skips the break at the bottom; after the last line pos is then size + 1 and this
    // test ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        try {
            std::string splitError;
            size_t codeEnd = 0;
            std::optional<std::vector<std::string>> words = Split(line, splitError, &codeEnd);
            if (!words) Fail(splitError);
            if (words->empty()) continue;
            if ((*words)[0] == "end") {
                if (words->size() != 1) Fail("usage: end");
                if (open.empty()) Fail("\"end\" without an \"if\" or \"repeat\"");
                // The block leaves the stack before into() is asked, so it lands in its parent's
                // body or in `top`. Asked earlier, into() would give the block's own body.
                PlayStep done = std::move(open.back());
                open.pop_back();
                into().push_back(std::move(done));
                continue;
            }
            PlayStep step = Command(*words);
            step.line = lineNo;
            step.source = Code(line, codeEnd);
            // All open blocks are searched, not just the innermost, so a "break if" inside an "if"
            // is accepted when a "repeat" encloses both.
            if (step.kind == StepKind::BreakIf &&
                std::none_of(open.begin(), open.end(), [](const PlayStep& s) { return s.kind == StepKind::Repeat; }))
                Fail("\"break if\" outside a \"repeat\"");
            // A block waits in `open` and collects the following steps in its body. For "repeat
            // 2", "grab", "end", the grab goes into the repeat's body and "end" moves the whole
            // block to `top`.
            if (step.kind == StepKind::If || step.kind == StepKind::Repeat) open.push_back(std::move(step));
            else into().push_back(std::move(step));
        } catch (const ParseError& e) {
            error = "line " + std::to_string(lineNo) + ": " + e.reason;
            return std::nullopt;
        }
        if (nl == text.size()) break;
    }
    if (!open.empty()) {
        // Names the innermost block still open by the line where it began, not by the last line of
        // the script.
        error = "line " + std::to_string(open.back().line) + ": \"" + open.back().source + "\" has no \"end\"";
        return std::nullopt;
    }
    return PlayScript{std::move(top)};
}

}  // namespace Nabtopia::Game::Testing
