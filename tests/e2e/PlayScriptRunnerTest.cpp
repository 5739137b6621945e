// Whole scripts run against the fixture scene with a few buttons: blocks and
// breaks play on as written, and a failing script names its line, what went wrong and
// where the game's data was left.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlayFixture.h"
#include "core/SystemLanguage.h"
#include "support/PlayDriverRunner.h"

namespace Nabtopia::Game::Testing {
namespace {

// Runs script text through RunPlayScript in-process, so a test can compare the exit code and the
// whole printed output. Log messages stay quiet for the lifetime of each test.
class PlayScriptRunnerTest : public ::testing::Test {
protected:
    PlayScriptRunnerTest() { Log::SetQuiet(true); }
    ~PlayScriptRunnerTest() override { Log::SetQuiet(false); }

    // A counting button that shows its count, a button under a cover, two alike.
    struct Result {
        int code;
        std::string output;
    };
    Result Play(const std::string& script) {
        PlayRunOptions options;
        options.scriptName = "test.play";
        options.driver = FixtureSceneOptions();
        // The hook builds the buttons once the engine has booted, and a script's restart needs
        // them built again: a later test taps Button_Count after restarting.
        options.driver.afterBoot = [this](Engine& engine) {
            GameObject* canvas = FixtureCanvas(engine);
            ClickCounter* counter = FixtureButton(canvas, "Button_Count", {200, 1000}, "Count");
            // The count shown on screen belongs to the scene and goes with it, while this pointer
            // reaches the test's own field, which can still be read after RunPlayScript returns.
            counter->tally = &taps;
            Text* count = FixtureElement(canvas, "Text_Count", {200, 800}, {100, 50})->AddComponent<Text>();
            count->text = "0";
            count->raycastTarget = false;
            counter->shown = count;
            FixtureButton(canvas, "Button_Under", {500, 1000});
            // Made after Button_Under, so it lies on top. It spans x 420 to 620 and y 900 to 1100,
            // which takes in the button's 420 to 580 and 960 to 1040, so a tap at the button's
            // centre (500, 1000) hits the cover.
            FixtureElement(canvas, "Cover", {520, 1000}, {200, 200});
            // Creation order fixes the sibling numbers that the ambiguous-path case expects:
            // Button_Count, Text_Count, Button_Under and Cover are 0 to 3, which makes the twins
            // #4 and #5. An element added before them would change that message.
            FixtureElement(canvas, "Twin", {200, 500}, {50, 50});
            FixtureElement(canvas, "Twin", {500, 500}, {50, 50});
            FixtureElement(canvas, "Button_Quit", {600, 250}, {100, 100})->AddComponent<QuitButton>();
        };
        std::ostringstream out;
        const int code = RunPlayScript(script, options, out);
        return {code, out.str()};
    }

    // The folder a failed run kept, read from its last line (and removed).
    static std::string TakeKeptFolder(std::string& output) {
        const std::string marker = "  data folder: ";
        // With no marker the output stays untouched and the result is empty, so a caller looking
        // for the folder's name fails.
        const size_t at = output.rfind(marker);
        if (at == std::string::npos) return {};
        std::string folder = output.substr(at + marker.size());
        if (!folder.empty() && folder.back() == '\n') folder.pop_back();
        // Cutting the output here leaves the failure text alone, which callers can then compare
        // exactly even though the folder's name differs from run to run.
        output.erase(at);
        std::error_code ec;
        // Has to be asked before remove_all, which deletes the folder whether or not the test goes
        // on to pass. The error_code overloads report trouble without throwing.
        const bool existed = std::filesystem::is_directory(folder, ec);
        std::filesystem::remove_all(folder, ec);
        return existed ? folder : "(gone) " + folder;
    }

    // Adds up over every Play call within one test; each test gets a new fixture and starts from 0
    // again.
    int taps = 0;
};

TEST_F(PlayScriptRunnerTest, BlocksPlayOnUntilSomethingHappens) {
    Result r = Play(
        "start\n"
        "repeat 10\n"
        "  tap */Button_Count\n"
        "  break if text */Text_Count \"3\"   # three taps\n"
        "end\n"
        "if coins >= 1\n"
        "  press \"Count\"\n"
        "end\n"
        "if not idle\n"
        "  tap */Nowhere\n"
        "end\n"
        "repeat 0\n"
        "  tap */Nowhere\n"
        "end\n"
        "expect text */Text_Count \"4\"\n"
        "expect idle\n");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(taps, 4);
    // The 14 counts executed lines without the "end"s: start, the repeat, three taps, three break
    // checks, two ifs, the press, the empty repeat and two expects (1+1+3+3+2+1+1+2).
    EXPECT_EQ(r.output, "test.play: passed (14 steps)\n");
}

TEST_F(PlayScriptRunnerTest, AFailingStepNamesItsLineAndWhy) {
    struct Case {
        std::string script;
        std::string output;  // before the kept data folder
    };
    const std::string fixture = "UiCamera/Canvas/Canvas_Fixture/";
    const Case cases[] = {
        {"start\nrun 0.1\ntap */Button_Under   # the covered one\nexpect idle\n",
         "test.play:3: tap */Button_Under\n  failed: \"" + fixture + "Button_Under\" is covered by \"" + fixture +
             "Cover\" at (500, 1000)\n"},
        {"start\nexpect coins 5\n", "test.play:2: expect coins 5\n  failed: not so: coins: 200\n"},
        {"start\nexpect not coins >= 5\n", "test.play:2: expect not coins >= 5\n  failed: not so: coins: 200\n"},
        {"start\nexpect hidden */Button_Count\n",
         "test.play:2: expect hidden */Button_Count\n  failed: not so: \"" + fixture + "Button_Count\" is active\n"},
        {"start\nexpect text */Button_Count \"Count\"\n",
         "test.play:2: expect text */Button_Count \"Count\"\n  failed: not so: \"" + fixture +
             "Button_Count\" shows no text\n"},
        {"start\nuntil text */Text_Count \"9\" 0.5\n",
         "test.play:2: until text */Text_Count \"9\" 0.5\n  failed: still not so after 0.5 s: it reads \"0\"\n"},
        // An ambiguous path fails whatever the negation says.
        {"start\nexpect not active */Twin\n",
         "test.play:2: expect not active */Twin\n  failed: 2 active objects fit \"*/Twin\": \"" + fixture + "#4\" \"" +
             fixture + "#5\"\n"},
        {"tap */Button_Count\n", "test.play:1: tap */Button_Count\n  failed: the game is not running (start it first)\n"},
        {"run 1\n", "test.play:1: run 1\n  failed: the game is not running (start it first)\n"},
        {"start\nstart\n", "test.play:2: start\n  failed: the game is already running (restart starts it again)\n"},
        {"start\nrepeat 3\n  if idle\n    press \"Nothing\"\n  end\nend\n",
         "test.play:4: press \"Nothing\"\n  failed: no active button reads \"Nothing\"\n"},
        {"start --save missing.dat\n",
         "test.play:1: start --save missing.dat\n  failed: cannot copy \"missing.dat\" to player.dat: No such file or directory\n"},
        {"start\nquit\nexpect idle\n", "test.play:3: expect idle\n  failed: the game is not running (start it first)\n"},
        {"expect saved\n", ""},
    };
    for (const Case& c : cases) {
        Result r = Play(c.script);
        if (c.output.empty()) {
            // Only the start of the reason is fixed: the folder is a fresh one.
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.output.starts_with("test.play:1: expect saved\n  failed: not so: there is no player.dat in "))
                << r.output;
            // Called just to delete the folder the failed run left behind.
            TakeKeptFolder(r.output);
            continue;
        }
        EXPECT_EQ(r.code, 1) << c.script;
        // Must come before the comparison below, since it strips the data folder line from
        // r.output.
        const std::string kept = TakeKeptFolder(r.output);
        EXPECT_EQ(r.output, c.output) << c.script;
        EXPECT_TRUE(kept.find("nabtopia-play-") != std::string::npos) << kept;
    }
}

TEST_F(PlayScriptRunnerTest, AGameThatQuitsByItselfHasEndedAndCanBeStartedAgain) {
    Result r = Play("start\ntap */Button_Quit\nexpect idle\n");
    EXPECT_EQ(r.code, 1);
    TakeKeptFolder(r.output);
    EXPECT_EQ(r.output, "test.play:3: expect idle\n  failed: the game is not running (start it first)\n");
    // "until not running 1" gives the game up to a second to end. Restart then works on a game
    // that has already ended, and the one tap afterwards lands on a newly built button, hence taps
    // == 1.
    r = Play("start\nexpect running\ntap */Button_Quit\nuntil not running 1\nexpect not saved\nrestart\nexpect running\n"
             "tap */Button_Count\nexpect idle\n");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(taps, 1);
}

TEST_F(PlayScriptRunnerTest, AGivenLanguageOverridesEveryStart) {
    std::string error;
    // The script asks for language 1 at its start and names none at the restart. The overrides
    // below leave 1 out, so a start that kept the script's own choice would show up.
    std::optional<PlayScript> script = ParsePlayScript("start --language 1\nrestart\n", error);
    ASSERT_TRUE(script) << error;
    for (int language : {0, 2, 4}) {
        PlayDriver driver(FixtureSceneOptions());
        PlayScriptRunner runner(driver, {});
        runner.OverrideLanguage(language);
        // Run returns the failure, if there is one, so false means that each step passed. The
        // language is read after the restart, the last start in the script.
        ASSERT_FALSE(runner.Run(*script));
        EXPECT_EQ(LanguageIndex(DesktopLanguage()), language);
    }
}

// A drawn run writes a relative shot under the shot folder, an absolute one where it says.
TEST_F(PlayScriptRunnerTest, ShotsGoToTheShotFolder) {
    // The process id keeps test processes running at the same time out of each other's folder; the
    // removal clears leftovers from an earlier process with the same id.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("nabtopia-shots-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string error;
    std::optional<PlayScript> script =
        ParsePlayScript("start\nshot screens/a.png\nshot \"" + (dir / "b.png").string() + "\"\n", error);
    ASSERT_TRUE(script) << error;
    PlayDriverOptions options = FixtureSceneOptions();
    options.render = true;
    PlayDriver driver(options);
    PlayScriptRunner runner(driver, {});
    // Neither this folder nor "screens" below it exists yet, so the test also needs the runner to
    // create the folders a shot goes into.
    runner.SetShotDir(dir / "shots");
    std::optional<PlayFailure> failure = runner.Run(*script);
    if (failure && failure->line == 1) GTEST_SKIP() << failure->reason;
    ASSERT_FALSE(failure) << failure->reason;
    EXPECT_TRUE(std::filesystem::exists(dir / "shots" / "screens" / "a.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "b.png"));
    std::filesystem::remove_all(dir);
}

TEST_F(PlayScriptRunnerTest, AScriptThatCannotBeReadIsNotPlayed) {
    Result r = Play("start\nrepeat 2\n  tap */Button_Count\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.output, "test.play:2: \"repeat 2\" has no \"end\"\n");
    EXPECT_EQ(taps, 0);
    std::ostringstream out;
    EXPECT_EQ(RunPlayScriptFile("/nonexistent/x.play", {}, out), 2);
    EXPECT_EQ(out.str(), "play_script: cannot read \"/nonexistent/x.play\"\n");
}

}  // namespace
}  // namespace Nabtopia::Game::Testing

namespace Nabtopia::Game::Testing {
namespace {

struct ProgramRun {
    // Stays -1 when the program could not be launched, and is -1 as well when it ended by a
    // signal, so neither can pass for a real exit code.
    int code = -1;
    std::string output;
};

// The runner program with these arguments, its standard output and error together.
ProgramRun RunProgram(const std::string& arguments) {
    ProgramRun run;
    // popen captures standard output alone, so the redirect brings in the error text too. A shell
    // splits this string, so the arguments have to be valid shell words already.
    const std::string command = std::string(PLAY_SCRIPT_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose waits for the program and returns a wait status, not the exit code, which is why the
    // macros below unpack it.
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(PlayScriptProgram, ExitsZeroOnlyWhenEveryStepPassed) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("nabtopia-runner-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the program opens them.
    std::ofstream(dir / "good.play") << "start\nrun 0.2\nexpect coins 200\nexpect idle\n";
    std::ofstream(dir / "bad.play") << "start\n\nexpect coins 7   # not the starting coins\nexpect idle\n";
    std::ofstream(dir / "broken.play") << "start\nrepeat\n";
    const std::string assets = std::string("--assets ") + kFixtureAssets + " ";

    ProgramRun good = RunProgram(assets + (dir / "good.play").string());
    EXPECT_EQ(good.code, 0) << good.output;
    EXPECT_EQ(good.output, "good.play: passed (4 steps)\n");

    // A given data folder is the one the game writes into, and it is left as it is.
    ProgramRun bad = RunProgram(assets + "--data-dir " + (dir / "data").string() + " " + (dir / "bad.play").string());
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.output, "bad.play:3: expect coins 7\n  failed: not so: coins: 200\n  data folder: " + (dir / "data").string() + "\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "nabtopia.log"));

    ProgramRun broken = RunProgram(assets + (dir / "broken.play").string());
    EXPECT_EQ(broken.code, 2);
    EXPECT_EQ(broken.output, "broken.play:2: usage: repeat N\n");

    // In turn: no script, an unknown option, two scripts, a language number out of range and one
    // that isn't a number. None of the named scripts exists, so the usage text shows that
    // arguments are checked before a file is read.
    for (const char* args : {"", "--fast x.play", "a.play b.play", "--language 5 x.play", "--language ja x.play"}) {
        ProgramRun usage = RunProgram(std::string(args));
        EXPECT_EQ(usage.code, 2) << args;
        EXPECT_NE(usage.output.find("usage: play_script [--assets DIR] [--data-dir DIR] [--render] [--language N] [--shots DIR] SCRIPT"), std::string::npos)
            << args << ": " << usage.output;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Nabtopia::Game::Testing
