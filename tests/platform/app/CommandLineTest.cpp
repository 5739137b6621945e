/*
 * Checks which argument lists ParseCommandLine takes or refuses, where DefaultDataDir points, and
 * what RunApplication returns for a good and a broken scene. The argument lists are rows of a
 * table fed through one parameterised test. The application test builds its own temp folder and
 * runs twice in it, swapping the scene file in between.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app/Application.h"

namespace Nabtopia::Platform {
namespace {

struct ArgsCase {
    std::vector<std::string> args;
    bool ok;
    // Text the refusal message has to contain, usually the offending argument; it is not looked at
    // when ok is true.
    const char* errorMentions;
};

class CommandLineTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLineTest, Parses) {
    std::string err;
    auto o = ParseCommandLine(GetParam().args, err);
    EXPECT_EQ(o.has_value(), GetParam().ok) << err;
    if (!GetParam().ok) {
        EXPECT_NE(err.find(GetParam().errorMentions), std::string::npos) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Args, CommandLineTest,
    ::testing::Values(ArgsCase{{"nabtopia", "--headless", "--frames", "600", "--data-dir", "/tmp/x"}, true, ""},
                      ArgsCase{{"nabtopia", "--frames"}, false, "--frames"},
                      ArgsCase{{"nabtopia", "--frames", "ten"}, false, "ten"},
                      ArgsCase{{"nabtopia", "--frames", "-3"}, false, "-3"},
                      ArgsCase{{"nabtopia", "--fly"}, false, "--fly"},
                      // An unset shell variable must not silently pick the default folder.
                      ArgsCase{{"nabtopia", "--data-dir", ""}, false, "empty"},
                      ArgsCase{{"nabtopia", "--data-dir"}, false, "--data-dir"}));

TEST(CommandLine, DataFolderFollowsXdg) {
    std::string err;
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(DefaultDataDir(), "/tmp/xdg-test/nabtopia");
    // The XDG rules allow only absolute paths here, so a relative value is ignored and the folder
    // falls back to .local/share under HOME.
    setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(DefaultDataDir(), "/home/player/.local/share/nabtopia");
    unsetenv("XDG_DATA_HOME");
    // A folder given by hand is used exactly as written, without the nabtopia subfolder that the
    // default adds.
    auto o = ParseCommandLine({"nabtopia", "--headless", "--frames", "5", "--data-dir", "/tmp/d"}, err);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 5);
    EXPECT_EQ(o->dataDir, "/tmp/d");
}

}  // namespace
}  // namespace Nabtopia::Platform

namespace Nabtopia::Platform {
namespace {

TEST(Application, RunsAHeadlessSceneAndFailsOnABrokenOne) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "nab_app_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "scenes");
    // The unnamed stream closes at the end of this statement, so the scene is fully on disk before
    // the run reads it.
    std::ofstream(dir / "assets" / "scenes" / "Main.json") << R"({"objects": [{"name": "A"}]})";
    AppOptions o;
    o.headless = true;
    o.frames = 30;
    o.assetsDir = (dir / "assets").string();
    o.dataDir = (dir / "data").string();
    EXPECT_EQ(RunApplication(o, nullptr), 0);
    EXPECT_TRUE(fs::exists(dir / "data" / "nabtopia.log"));

    // Overwrites the same scene with a component type that nothing registers; the run must return
    // 1 and log both the file and the object at fault.
    std::ofstream(dir / "assets" / "scenes" / "Main.json") << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    EXPECT_EQ(RunApplication(o, nullptr), 1);
    std::ifstream log(dir / "data" / "nabtopia.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("scenes/Main.json: object \"A\""), std::string::npos) << text;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Nabtopia::Platform
