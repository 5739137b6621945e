// The play-script language: words and quotes, every command and condition with its
// arguments, blocks, and the line-numbered messages of scripts that cannot run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/render/Input.h"
#include "support/PlayDriverScript.h"

namespace Nabtopia::Game::Testing {
namespace {

using Platform::KeyCode;

TEST(PlayScriptWords, QuotesCommentsAndBlanks) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Quotes group words and are dropped, and inside them a backslash keeps a quote or a
    // backslash. An empty pair still counts as a word, so that a script can expect an empty text.
    // The last row ends in a carriage return, which must not become part of the word "1".
    const Case cases[] = {
        {"", {}},
        {"   # only a comment", {}},
        {"tap A/B/C", {"tap", "A/B/C"}},
        {"\ttap   A/B  # the button", {"tap", "A/B"}},
        {"press \"Play now\"", {"press", "Play now"}},
        {"tap \"CameraRig/Pivot/Main Camera\"", {"tap", "CameraRig/Pivot/Main Camera"}},
        {R"(expect text A "say \"hi\" \\ bye")", {"expect", "text", "A", R"(say "hi" \ bye)"}},
        {"expect text A \"\"", {"expect", "text", "A", ""}},
        // A "#" inside a word is a child step, not a comment.
        {"tap A/#2/B#x", {"tap", "A/#2/B#x"}},
        {"press \"#1 prize\" # comment", {"press", "#1 prize"}},
        {"run 1\r", {"run", "1"}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto words = SplitScriptLine(c.line, error);
        ASSERT_TRUE(words) << c.line << ": " << error;
        EXPECT_EQ(*words, c.words) << c.line;
    }
    // Three misuses of quotes: one never closed, one with text right after its closing quote, and
    // one that opens in the middle of a word. Each must give no words and fill in the error.
    for (const char* bad : {"press \"open", "press \"a\"b", "tap a\"b\""}) {
        std::string error;
        EXPECT_FALSE(SplitScriptLine(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

// Parses a text that must hold exactly one step and returns that step. It returns a value, so it
// cannot use the ASSERT macros, which need a void function; it records a failure and hands back a
// default step instead, and the calling test goes on.
PlayStep Only(const std::string& text) {
    std::string error;
    auto script = ParsePlayScript(text, error);
    EXPECT_TRUE(script) << text << ": " << error;
    if (!script || script->steps.size() != 1) {
        ADD_FAILURE() << text << " did not give one step";
        return {};
    }
    return script->steps[0];
}

TEST(PlayScriptParse, EveryCommandWithItsArguments) {
    PlayStep s = Only("start");
    EXPECT_EQ(s.kind, StepKind::Start);
    // -1 stands for a language that was not given. It has to differ from 0, which is a language a
    // script can ask for, as the third start line does.
    EXPECT_EQ(s.language, -1);
    EXPECT_TRUE(s.text.empty());
    s = Only("start --language 3 --save saves/full.dat");
    EXPECT_EQ(s.language, 3);
    EXPECT_EQ(s.text, "saves/full.dat");
    // The options may come in either order.
    s = Only("start --save x.dat --language 0");
    EXPECT_EQ(s.language, 0);
    EXPECT_EQ(s.text, "x.dat");

    s = Only("run 2.5");
    EXPECT_EQ(s.kind, StepKind::Run);
    EXPECT_DOUBLE_EQ(s.seconds, 2.5);
    s = Only("tap */MissionSlot/Button_Spin");
    EXPECT_EQ(s.kind, StepKind::Tap);
    EXPECT_TRUE(s.path.suffix);
    s = Only("press \"Continue\"");
    EXPECT_EQ(s.kind, StepKind::Press);
    EXPECT_EQ(s.text, "Continue");
    // Steps share their fields: a and b carry the distance of a drag or swipe and the point of an
    // aim, while seconds carries a duration, a key's hold time or a time-out.
    s = Only("drag A/B -120 40.5 0.3");
    EXPECT_EQ(s.kind, StepKind::Drag);
    EXPECT_EQ(s.path.text, "A/B");
    EXPECT_FLOAT_EQ(s.a, -120);
    EXPECT_FLOAT_EQ(s.b, 40.5f);
    EXPECT_DOUBLE_EQ(s.seconds, 0.3);
    s = Only("swipe 200 0 0.5");
    EXPECT_EQ(s.kind, StepKind::Swipe);
    EXPECT_FLOAT_EQ(s.a, 200);
    s = Only("key Escape");
    EXPECT_EQ(s.kind, StepKind::Key);
    // Without a time the key step carries 0, and a time after the name says how long to hold it.
    EXPECT_DOUBLE_EQ(s.seconds, 0);
    s = Only("key d 1.5");
    EXPECT_DOUBLE_EQ(s.seconds, 1.5);
    EXPECT_EQ(Only("aim prize").kind, StepKind::AimPrize);
    s = Only("aim -0.1 0.25");
    EXPECT_EQ(s.kind, StepKind::AimPoint);
    EXPECT_FLOAT_EQ(s.a, -0.1f);
    EXPECT_FLOAT_EQ(s.b, 0.25f);
    EXPECT_EQ(Only("grab").kind, StepKind::Grab);
    // The last word is the time-out and everything between "until" and it is the condition. Here 3
    // is the time-out, "not" sets the negation and "active A" is left.
    s = Only("until not active A 3");
    EXPECT_EQ(s.kind, StepKind::Until);
    EXPECT_DOUBLE_EQ(s.seconds, 3);
    EXPECT_TRUE(s.condition.negated);
    EXPECT_EQ(s.condition.kind, ConditionKind::Active);
    // The ending .png is accepted in any case, and the file name keeps its own spelling.
    s = Only("shot out/lobby.PNG");
    EXPECT_EQ(s.kind, StepKind::Shot);
    EXPECT_EQ(s.text, "out/lobby.PNG");
    EXPECT_EQ(Only("quit").kind, StepKind::Quit);
    EXPECT_EQ(Only("restart").kind, StepKind::Restart);
    EXPECT_EQ(Only("note").kind, StepKind::Note);
    s = Only("  tap A/B   # the button");
    // The source is the line without its indent and its comment, which is the form that messages
    // quote. Lines count from 1.
    EXPECT_EQ(s.source, "tap A/B");
    EXPECT_EQ(s.line, 1);
}

TEST(PlayScriptParse, EveryConditionAndItsNegation) {
    struct Case {
        const char* text;
        ConditionKind kind;
        bool negated;
        int number;
        const char* path;
        const char* quoted;
    };
    // Fields that a condition does not use stay at 0 or empty, so each row checks them all. "coins
    // N" and "coins >= N" are separate kinds and not one kind with a flag. Each "not" flips the
    // negation, so "not not idle" ends up not negated.
    const Case cases[] = {
        {"active A/B", ConditionKind::Active, false, 0, "A/B", ""},
        {"not hidden */X", ConditionKind::Hidden, true, 0, "*/X", ""},
        {"text A/Text_Coin \"1,200\"", ConditionKind::Text, false, 0, "A/Text_Coin", "1,200"},
        {"coins 250", ConditionKind::Coins, false, 250, "", ""},
        {"coins >= 10", ConditionKind::CoinsAtLeast, false, 10, "", ""},
        {"not coins >= 10", ConditionKind::CoinsAtLeast, true, 10, "", ""},
        {"prizes >= 1", ConditionKind::PrizesAtLeast, false, 1, "", ""},
        {"state 2", ConditionKind::State, false, 2, "", ""},
        {"screen 0", ConditionKind::Screen, false, 0, "", ""},
        {"idle", ConditionKind::Idle, false, 0, "", ""},
        {"not not idle", ConditionKind::Idle, false, 0, "", ""},
        {"saved", ConditionKind::Saved, false, 0, "", ""},
        {"noted", ConditionKind::Noted, false, 0, "", ""},
    };
    for (const Case& c : cases) {
        // Conditions are parsed through an expect step, the plainest command that takes one.
        PlayStep s = Only(std::string("expect ") + c.text);
        EXPECT_EQ(s.kind, StepKind::Expect) << c.text;
        EXPECT_EQ(s.condition.kind, c.kind) << c.text;
        EXPECT_EQ(s.condition.negated, c.negated) << c.text;
        EXPECT_EQ(s.condition.number, c.number) << c.text;
        EXPECT_EQ(s.condition.path.text, c.path) << c.text;
        EXPECT_EQ(s.condition.text, c.quoted) << c.text;
    }
}

TEST(PlayScriptParse, BlocksNestAndBreakLeavesTheInnermostRepeat) {
    std::string error;
    // Line by line: start is 1, repeat 2, aim 3, grab 4, the first break 5, if 6, the inner break
    // 7, the two ends 8 and 9, and expect 10. The checks below on line numbers follow this count.
    auto script = ParsePlayScript(
        "start\n"
        "repeat 20          # play on\n"
        "  aim prize\n"
        "  grab\n"
        "  break if prizes >= 1\n"
        "  if not coins >= 10\n"
        "    break if idle\n"
        "  end\n"
        "end\n"
        "expect idle\n",
        error);
    ASSERT_TRUE(script) << error;
    // An "end" closes its block and is no step of its own, so ten lines give three steps at the
    // top: start, the repeat and expect.
    ASSERT_EQ(script->steps.size(), 3u);
    const PlayStep& loop = script->steps[1];
    EXPECT_EQ(loop.kind, StepKind::Repeat);
    EXPECT_EQ(loop.count, 20);
    EXPECT_EQ(loop.line, 2);
    // The body holds aim, grab, break and the if; the inner break belongs to the body of the if.
    ASSERT_EQ(loop.body.size(), 4u);
    EXPECT_EQ(loop.body[2].kind, StepKind::BreakIf);
    const PlayStep& branch = loop.body[3];
    EXPECT_EQ(branch.kind, StepKind::If);
    EXPECT_TRUE(branch.condition.negated);
    // A "break if" inside an "if" is accepted because a repeat encloses both. Without one it is an
    // error, as a row of the next test shows.
    ASSERT_EQ(branch.body.size(), 1u);
    EXPECT_EQ(branch.body[0].line, 7);
    EXPECT_EQ(script->steps[2].line, 10);
}

TEST(PlayScriptParse, ScriptsThatCannotRunNameTheLineAndTheFault) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"start\nfly away", "line 2: unknown command \"fly\""},
        {"run", "line 1: usage: run SECONDS"},
        {"run soon", "line 1: the time must be a number, not \"soon\""},
        {"run -1", "line 1: the time must be between 0 and 86400 seconds, not -1"},
        {"tap", "line 1: usage: tap PATH"},
        {"tap A//B", "line 1: path \"A//B\" has an empty step"},
        {"tap A/#x", "line 1: path \"A/#x\": \"#x\" is not a child number (#0, #1, ...)"},
        {"tap */", "line 1: path \"*/\" has an empty step"},
        {"tap A/*/B", "line 1: path \"A/*/B\": \"*\" may only begin a path, as \"*/\""},
        {"press Play now", "line 1: usage: press \"LABEL\""},
        {"drag A 1 2", "line 1: usage: drag PATH DX DY SECONDS"},
        {"key F5", "line 1: unknown key \"F5\" (Escape, Return, Space, Left, Right, Up, Down, W, A, S, D)"},
        {"aim", "line 1: usage: aim prize, or aim X Z"},
        {"aim here there", "line 1: X must be a number, not \"here\""},
        {"start --language 5", "line 1: the language must be 0 to 4 (ko, en, ja, zh-Hans, zh-Hant)"},
        {"start --save", "line 1: usage: start [--language N] [--save FILE] [--state FILE]"},
        {"start --fast 1", "line 1: usage: start [--language N] [--save FILE] [--state FILE]"},
        {"shot lobby.jpg", "line 1: a shot is a .png file"},
        {"until idle", "line 1: usage: until CONDITION TIMEOUT"},
        {"until 5 idle", "line 1: the time-out must be a number, not \"idle\""},
        {"expect", "line 1: a condition is missing (active, hidden, text, coins, prizes, state, screen, idle, saved, running, texts fit, opened, player, reel, noted)"},
        {"expect not", "line 1: a condition is missing (active, hidden, text, coins, prizes, state, screen, idle, saved, running, texts fit, opened, player, reel, noted)"},
        {"expect happy", "line 1: unknown condition \"happy\" (active, hidden, text, coins, prizes, state, screen, idle, saved, running, texts fit, opened, player, reel, noted)"},
        {"expect coins > 3", "line 1: usage: coins N, or coins >= N"},
        {"expect coins many", "line 1: the coins must be a whole number, not \"many\""},
        {"expect prizes 3", "line 1: usage: prizes >= N"},
        {"expect text A", "line 1: usage: text PATH \"TEXT\""},
        {"expect idle now", "line 1: usage: idle"},
        {"grab twice", "line 1: usage: grab"},
        {"note coins", "line 1: usage: note"},
        {"expect noted 3", "line 1: usage: noted"},
        {"repeat -2\nend", "line 1: a repeat count cannot be negative"},
        {"start\nrepeat 3\n  run 1\n", "line 2: \"repeat 3\" has no \"end\""},
        {"if idle\n  repeat 2\n  end\n", "line 1: \"if idle\" has no \"end\""},
        {"run 1\nend", "line 2: \"end\" without an \"if\" or \"repeat\""},
        {"end now", "line 1: usage: end"},
        {"break if idle", "line 1: \"break if\" outside a \"repeat\""},
        {"repeat 2\n  if idle\n    break idle\n  end\nend", "line 3: usage: break if CONDITION"},
        {"press \"unclosed", "line 1: a quote is not closed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePlayScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

TEST(PlayScriptKeys, NamesInAnyCase) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    // Case does not matter, and "RightArrow" shows that an arrow key may also go by its longer
    // name.
    for (Case c : {Case{"Escape", KeyCode::Escape}, Case{"escape", KeyCode::Escape}, Case{"LEFT", KeyCode::LeftArrow},
                   Case{"RightArrow", KeyCode::RightArrow}, Case{"up", KeyCode::UpArrow}, Case{"Down", KeyCode::DownArrow},
                   Case{"w", KeyCode::W}, Case{"A", KeyCode::A}, Case{"s", KeyCode::S}, Case{"D", KeyCode::D},
                   Case{"Return", KeyCode::Return}, Case{"Space", KeyCode::Space}}) {
        auto key = ScriptKeyCode(c.name);
        ASSERT_TRUE(key) << c.name;
        EXPECT_EQ(*key, c.key) << c.name;
    }
    // Names have to match in full: "Esc" is not taken as short for Escape, and a blank inside
    // "Left Arrow" makes it unknown.
    for (const char* bad : {"", "Esc", "q", "Left Arrow", "F1"}) EXPECT_FALSE(ScriptKeyCode(bad)) << bad;
}

}  // namespace
}  // namespace Nabtopia::Game::Testing

namespace Nabtopia::Game::Testing {
namespace {

// Each scripted test must leave the game ready for the player: no flow may end stuck.
TEST(PlayScriptFiles, EveryScriptedTestParsesAndEndsWithExpectIdle) {
    // Counts the scripts found, because the loop would pass without checking anything if the
    // folder held none.
    int scripts = 0;
    // The iterator does not go into subfolders, so only scripts lying directly in tests/e2e are
    // checked. NAB_SOURCE_DIR must be a string literal, as it is joined to the one after it.
    for (const auto& entry : std::filesystem::directory_iterator(NAB_SOURCE_DIR "/tests/e2e")) {
        if (entry.path().extension() != ".play") continue;
        ++scripts;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto script = ParsePlayScript(text.str(), error);
        ASSERT_TRUE(script) << entry.path().filename() << ":" << error;
        // This has to stop the test, since back() on an empty list is undefined.
        ASSERT_FALSE(script->steps.empty()) << entry.path().filename();
        const PlayStep& last = script->steps.back();
        // Only the last step at the top level counts. A script that ends with a repeat or an if
        // fails even when "expect idle" is the last line inside that block, and "expect not idle"
        // fails too.
        EXPECT_TRUE(last.kind == StepKind::Expect && last.condition.kind == ConditionKind::Idle && !last.condition.negated)
            << entry.path().filename() << " ends with \"" << last.source << "\"";
    }
    EXPECT_GT(scripts, 0);
}

}  // namespace
}  // namespace Nabtopia::Game::Testing
