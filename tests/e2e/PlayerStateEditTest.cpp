/*
 * Applies "field=value" lines to a saved player state, first to a small User in memory and then
 * through a booted game. Apply returns an empty string on success, or one message with the line
 * number and the reason, and a driver start that fails carries that message in its own reason. The
 * booted test makes three starts on one driver and one data folder, and their order matters: the
 * second builds on the save left by the first.
 */
#include "support/PlayerStateEdit.h"

#include <fstream>

#include "core/GameManager.h"
#include "platform/Log.h"
#include "support/PlayDriver.h"

#include <gtest/gtest.h>

namespace Nabtopia::Game {
namespace {

// The list sizes set the bounds the tests rely on: machine entries 0 and 1 exist and 2 is the
// first one out of range, and each machine has three missions, counts and flags to address by
// index.
User TwoMachines() {
    User u;
    u.myMachineData.resize(2);
    for (SaveMachineData& m : u.myMachineData) {
        m.currentMission.assign(3, MissionInfo{});
        m.collectionCount = {0, 0, 0};
        m.prizeUnlock = {false, false, false};
    }
    return u;
}

TEST(PlayerStateEditTest, SetsEveryKindOfField) {
    User u = TwoMachines();
    // Lines apply from top to bottom, so an indexed edit refines the whole list set before it:
    // 4,0,2 becomes 4,9,2, and flags 101 become 111. currentPrize is given length 1 before its
    // entry 0 is filled, because an index past the end is an error.
    const std::string error = NabTest::PlayerStateEdit::Apply(u, R"(
# a comment, then a blank line

coin = 5000
secondPlay=1
saveLastTime="2026-01-02 03:04:05"
freeRewardLastTime=null
myMachineData[1].collectionCount=4,0,2
myMachineData[0].prizeUnlock=101
myMachineData[0].prizeUnlock[1]=1
myMachineData[1].collectionCount[1]=9
myMachineData[0].currentMission[2]=5,1,3,0
myMachineData[1].currentMission[0].countMax=7
myMachineData[1].currentPrize=1
myMachineData[1].currentPrize[0]=2,0,0,0,0,1,0.5,1.25,-2
)");
    ASSERT_EQ(error, "");
    EXPECT_EQ(u.coin, 5000);
    EXPECT_TRUE(u.secondPlay);
    EXPECT_EQ(u.saveLastTime.str(), "2026-01-02 03:04:05");
    EXPECT_TRUE(u.freeRewardLastTime.IsNull());
    EXPECT_EQ(u.myMachineData[1].collectionCount, (StoredList<int32_t>{4, 9, 2}));
    EXPECT_EQ(u.myMachineData[0].prizeUnlock, (StoredList<bool>{true, true, true}));
    // Comma-separated values fill the entry's fields in a fixed order: 5,1,3,0 gives prizeIndex 5,
    // count 1, countMax 3 and complete false.
    const MissionInfo& m = u.myMachineData[0].currentMission[2];
    EXPECT_EQ(m.prizeIndex, 5);
    EXPECT_EQ(m.count, 1);
    EXPECT_EQ(m.countMax, 3);
    EXPECT_FALSE(m.complete);
    EXPECT_EQ(u.myMachineData[1].currentMission[0].countMax, 7);
    // Stops the test if the length is wrong, before the lines below index into the list.
    ASSERT_EQ(u.myMachineData[1].currentPrize.size(), 1u);
    EXPECT_EQ(u.myMachineData[1].currentPrize[0].index, 2);
    EXPECT_FLOAT_EQ(u.myMachineData[1].currentPrize[0].position.z, -2.0f);
}

TEST(PlayerStateEditTest, NamesTheLineThatCannotApply) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"coin=1\ncoinz=3", "line 2: the player state has no field \"coinz\""},
        {"coin", "line 1: no '=' in \"coin\""},
        {"coin=12x", "line 1: coin: \"12x\" is not a whole number"},
        {"secondPlay=yes", "line 1: secondPlay: \"yes\" is not 0 or 1"},
        {"saveLastTime=bare", "line 1: saveLastTime: a text is \"quoted\" or null"},
        {"myMachineData[2].coin=1", "line 1: myMachineData[2].coin: entry 2 is past the list's 2 entries (set the list's length first)"},
        {"myMachineData[0].currentMission[0]=1,2", "line 1: myMachineData[0].currentMission[0]: expected 4 comma-separated values"},
        {"myMachineData[0].prizeUnlock=012", "line 1: myMachineData[0].prizeUnlock: a list of flags is written as 0s and 1s"},
        {"myMachineData=-1", "line 1: myMachineData: a length cannot be negative"},
        {"myMachineData[0]=1", "line 1: myMachineData[0]: an entry of a class list is set field by field"},
        {"myMachineData[0].nothing=1", "line 1: the player state has no field \"myMachineData[0].nothing\""},
    };
    for (const auto& c : cases) {
        // A new User for each case keeps an edit that did apply, such as coin=1, out of the next
        // one.
        User u = TwoMachines();
        EXPECT_EQ(NabTest::PlayerStateEdit::Apply(u, c.text), c.error) << c.text;
    }
}

// The real game, booted by the driver with a state file.
TEST(PlayerStateFileTest, IsLaidOverAFirstPlayOrTheSaveInTheFolder) {
    Platform::Log::SetQuiet(true);
    Testing::PlayDriver driver;
    const auto state = driver.dataDir() / "state.txt";
    std::ofstream(state) << "coin=4321\nmyMachineData[1].collectionCount[0]=6\n";
    ASSERT_TRUE(driver.Start({1, "", state.string()}));
    // Waits up to 30 seconds for the game to settle before its state is read.
    ASSERT_TRUE(driver.RunUntil([&] { return static_cast<bool>(driver.Idle()); }, 30)) << driver.Idle().reason;
    EXPECT_EQ(driver.Coins(), 4321);
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    // The base was a whole first play: no welcome again, every machine's entry there.
    EXPECT_TRUE(gm->user.secondPlay);
    // Has to hold before entry 1 is read below.
    ASSERT_EQ(gm->user.myMachineData.size(), gm->machines.size());
    EXPECT_EQ(gm->user.myMachineData[1].collectionCount[0], 6);
    driver.Stop();

    // Over a save already in the folder, only the named fields change.
    std::ofstream(state, std::ios::trunc) << "coin=77\n";
    // The state file now names coin alone, so the 6 checked below can come only from the save of
    // the first run. Instance() is asked again there because gm was fetched during that earlier
    // run.
    ASSERT_TRUE(driver.Start({1, "", state.string()}));
    ASSERT_TRUE(driver.RunUntil([&] { return static_cast<bool>(driver.Idle()); }, 30)) << driver.Idle().reason;
    EXPECT_EQ(driver.Coins(), 77);
    EXPECT_EQ(GameManager::Instance()->user.myMachineData[1].collectionCount[0], 6);
    driver.Stop();

    std::ofstream(state, std::ios::trunc) << "coins=1\n";
    // An edit that can't be applied makes the start itself fail. The message is searched for
    // within the reason, which leaves room for other text around it.
    Testing::PlayCheck bad = driver.Start({1, "", state.string()});
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.reason.find("line 1: the player state has no field \"coins\""), std::string::npos) << bad.reason;
    Platform::Log::SetQuiet(false);
}

}  // namespace
}  // namespace Nabtopia::Game
