// The start-up's layout rules (camera distance by screen shape, sky by hour) and pausing.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "core/FreeRewardTimer.h"
#include "core/GameManager.h"
#include "core/UserCodec.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/PlayDriver.h"
#include "ui/SubPopupMaker.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

TEST(GameManagerStartup, CameraDistanceFollowsTheScreenShape) {
    struct Case {
        float width, height;
        int machine;
        float expected;
    };
    // The distance passed in comes back unchanged when no rule fits, so it differs from all the
    // special distances.
    const float configured = -3.1f;
    // The shape is height divided by width: 2280 / 1080 is about 2.11 and gets a distance per
    // machine, while 1920 / 1080, about 1.78, and 1850 / 1000, 1.85, keep the configured one.
    // Machine 3 has no distance of its own even on the tall screen.
    for (Case c : {Case{1080, 2280, 0, -2.57f}, Case{1080, 2280, 1, -1.96f}, Case{1080, 2280, 2, -2.0f},
                   Case{1080, 2280, 3, configured}, Case{1080, 1920, 0, configured}, Case{1000, 1850, 1, configured}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " machine " << c.machine);
        EXPECT_FLOAT_EQ(GameManager::CameraDistanceForAspect(c.machine, c.height / c.width, configured), c.expected);
    }
}

TEST(GameManagerStartup, NightSkyFrom19To7) {
    struct Case {
        int hour;
        const char* suffix;
    };
    // The night runs across midnight, so hours 19 to 23 and 0 to 6 give "_02". The cases sit on
    // both edges: 19 is already night and 7 is already day.
    for (Case c : {Case{18, "_01"}, Case{19, "_02"}, Case{6, "_02"}, Case{7, "_01"}, Case{0, "_02"}, Case{12, "_01"}})
        EXPECT_STREQ(GameManager::SkySuffixForHour(c.hour), c.suffix) << c.hour;
}

TEST(GameManagerStartup, PauseIsIgnoredWhileStartingAndResumeNeedsAPause) {
    Engine engine;
    GameObject* go = GameObject::Create("GameManager");
    FreeRewardTimer* timer = go->AddComponent<FreeRewardTimer>();
    GameManager* gm = go->AddComponent<GameManager>();
    gm->freeRewardTimer = timer;
    // An hour of waiting counted from now, so the countdown cannot run out while the test is going
    // on.
    gm->gameStatus.rewardCoolDownSecond = 3600;
    gm->user.freeRewardLastTime = SharedText(FormatDateTimeText(LocalNow()));
    timer->StartTimer();
    ASSERT_TRUE(timer->IsCounting());

    // During the start-up the timer goes on.
    gm->starting = true;
    gm->OnApplicationPause(true);
    EXPECT_FALSE(gm->paused);
    EXPECT_TRUE(timer->IsCounting());

    gm->starting = false;
    gm->OnApplicationPause(true);
    EXPECT_TRUE(gm->paused);
    EXPECT_FALSE(timer->IsCounting());
    gm->OnApplicationPause(false);
    EXPECT_FALSE(gm->paused);
    EXPECT_TRUE(timer->IsCounting());

    // A resume without a pause before it starts nothing.
    timer->StopTimer();
    // The resume above has cleared paused, so this one finds nothing to undo and leaves the
    // stopped timer alone.
    gm->OnApplicationPause(false);
    EXPECT_FALSE(timer->IsCounting());
    engine.DestroyAll();
}

// A save that decodes but holds values out of range: the start-up repairs them before
// anything indexes with them and reaches the lobby.
TEST(GameManagerStartup, ALoadedSaveOutOfRangeIsRepairedBeforeUse) {
    Log::SetQuiet(true);
    User user;
    // Makes this a later play, so the saved values are used and the welcome is not shown.
    user.secondPlay = true;
    user.checkPrize = true;
    user.coin = INT_MAX;
    user.currMachineId = 9;
    user.language = 17;
    user.myMachineData.resize(3);
    // One choice below the range and two above it, on every machine, so both ends are covered.
    for (SaveMachineData& d : user.myMachineData) {
        d.currentClaw = 40;
        d.currentClawBox = -3;
        d.currentColor = 99;
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "nabtopia-out-of-range.dat";
    {
        const std::vector<uint8_t> bytes = EncodeUser(user);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the driver opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Testing::PlayDriver driver;
    Testing::PlayStartOptions options;
    options.saveFile = file.string();
    ASSERT_TRUE(driver.Start(options));
    GameManager* gm = GameManager::Instance();
    // The repairs belong to the start-up, so the values are read only once it has finished.
    ASSERT_TRUE(driver.RunUntil([&] { return !gm->starting; }, 60.0));
    // The balance is cut to the cap of 99999, not reset to zero.
    EXPECT_EQ(gm->user.coin, 99999);
    // Entry 9 does not exist; any index inside the table is accepted here, and the current machine
    // below must be the one it names.
    EXPECT_GE(gm->user.currMachineId, 0);
    EXPECT_LT(gm->user.currMachineId, static_cast<int>(gm->machines.size()));
    // An unknown language falls back to 1, the value first play gives for English.
    EXPECT_EQ(gm->user.language, 1);
    EXPECT_EQ(gm->currentMachine.get(), gm->machines[static_cast<size_t>(gm->user.currMachineId)].clawMachine.get());
    // A later play: no welcome.
    SubPopupMaker* popup = SubPopupMaker::Instance();
    // The popup maker may be absent, which counts as no welcome too.
    EXPECT_FALSE(popup && popup->IsOpen());
    // Adding to the repaired balance cannot overflow.
    gm->AddCoin(INT_MAX);
    // 99999 + INT_MAX does not fit an int, so the result shows that the cap holds without the sum
    // wrapping round to a negative balance.
    EXPECT_EQ(gm->user.coin, 99999);
    EXPECT_TRUE(driver.Idle()) << driver.Idle().reason;
    std::filesystem::remove(file);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace Nabtopia::Game
