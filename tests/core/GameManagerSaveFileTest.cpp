// The save file: where it lives, writing it (whole or not at all), reading it back, and
// what a missing, empty or damaged file leaves the player with.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/DateTimeText.h"
#include "core/GameManager.h"
#include "core/SaveFile.h"
#include "core/UserCodec.h"
#include "machine/ClawMachine.h"
#include "platform/Log.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
namespace fs = std::filesystem;

// Owns a fresh folder for one test and deletes it with all its contents on destruction, so no test
// sees files left by another.
struct TempDir {
    TempDir() {
        // mkdtemp overwrites the six X characters in this buffer with the name it chose, so the
        // string must be writable and path may be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "nab-save-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which matters in a destructor;
        // a folder that cannot be removed is ignored.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A file that cannot be opened yields an empty vector, not an error. A comparison with non-empty
// bytes therefore also proves that the file exists.
std::vector<uint8_t> FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Replaces whatever the file held. An empty vector leaves a file of zero length, which the
// empty-save case relies on.
void PutFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// Builds a cabinet prize that can be told from others by its index and x alone; the remaining
// values are fixed.
CurrentPrizeInfo Recorded(int index, float x) {
    CurrentPrizeInfo p;
    p.index = index;
    p.missionId = 1;
    p.position = {x, 0.5f, -0.25f};
    p.rotation = {0, 0, 0, 1};
    return p;
}

// A game manager on an engine whose data folder is a fresh temporary folder, with three
// machine entries that each hold one recorded cabinet prize.
class SaveFileTest : public ::testing::Test {
protected:
    // Gives machine i one recorded prize with index i at x = i, so a cabinet written to the wrong
    // entry shows up in a comparison.
    void SetUp() override {
        Log::SetQuiet(true);
        Log::SetCapture(true);
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        for (int i = 0; i < 3; ++i) {
            ClawMachine* m = GameObject::Create("Machine" + std::to_string(i))->AddComponent<ClawMachine>();
            m->machineInfo.machineId = i;
            ClawMachineInfo info;
            info.clawMachine = m;
            gm->machines.push_back(info);
            // Must come before the next line, which puts the prize into the entry this call has
            // just appended to myMachineData.
            gm->CreateMachineData(i);
            gm->user.myMachineData.back().currentPrize.push_back(Recorded(i, static_cast<float>(i)));
        }
        gm->user.coin = 1234;
        gm->user.secondPlay = true;
    }
    void TearDown() override {
        Log::SetCapture(false);
        Log::SetQuiet(false);
    }

    fs::path SavePath() const { return dir.path / "player.dat"; }
    // Decodes the file on disk without going through the game manager's own loading, so saving is
    // checked separately from it. A file that does not decode is recorded as a test failure and
    // gives a default User, so the caller never reads the value of a failed result.
    User SavedUser() const {
        std::vector<uint8_t> bytes = FileBytes(SavePath());
        Nrbf::Result<User> decoded = DecodeUser(bytes);
        EXPECT_TRUE(decoded.ok()) << (decoded.ok() ? "" : decoded.error().message);
        return decoded.ok() ? decoded.value() : User{};
    }
    // Places machine 1 as the current machine with two prizes lying in its cabinet.
    void EnterMachineOneWithTwoPrizes() {
        // The live cabinet differs from the recorded one on purpose: two prizes with indexes 4 and
        // 5 lie in the machine, while the saved entry still holds the single prize with index 1.
        // The size alone then tells which of them a save took.
        ClawMachine& m = *gm->machines[1].clawMachine;
        for (int i = 0; i < 2; ++i) {
            GameObject* prize = GameObject::Create("Prize" + std::to_string(i));
            prize->transform().SetPosition({0.1f * static_cast<float>(i + 1), 0.2f, 0.3f});
            CurrPrizeInfo live;
            live.prizeT = &prize->transform();
            live.index = 4 + i;
            live.missionIndex = i;
            m.livePrizes.push_back(live);
        }
        gm->user.currMachineId = 1;
        gm->currentMachine = &m;
        // Screen 2 is play inside a machine. The lobby tests set it back to 0 afterwards but leave
        // currentMachine and its live prizes in place.
        gm->gameScreen = 2;
    }
    // Runs the load routine to its end; returns the fixed steps it took after the start.
    int LoadAndCountSteps() {
        // Start already runs the routine up to its first wait, so the loop counts only the frames
        // after that. The limit of 10 turns a routine that never ends into a wrong count instead
        // of a hang.
        RoutineHandle h = Routines::Start(gm->LoadUserRoutine(), Phase::Fixed);
        int steps = 0;
        while (h.IsRunning() && steps < 10) {
            engine.RunFrame(Time::fixedDeltaTime());
            ++steps;
        }
        return steps;
    }

    // Must stay declared before engine: the engine's initializer reads dir.path, and destruction
    // in reverse order takes the engine down before the folder is removed.
    TempDir dir;
    Engine engine{EngineOptions{.dataDir = dir.path.string()}};
    GameManager* gm = nullptr;
};

// Android and Desktop append the file name to the folder, and a trailing slash is not doubled. IOS
// drops the last two parts, so ".../AB12/Nabtopia.app/Data" becomes ".../AB12" and then gains
// "Documents". Other drops one part, so "/opt/nabtopia/Nabtopia_Data" gives
// "/opt/nabtopia/player.dat".
TEST(SavePath, EachPlatformBranch) {
    struct Case {
        SavePlatform platform;
        const char* folder;
        const char* expected;
    };
    for (const Case& c : {
             Case{SavePlatform::Android, "/storage/emulated/0/Android/data/com.nabtopia/files",
                  "/storage/emulated/0/Android/data/com.nabtopia/files/player.dat"},
             Case{SavePlatform::Desktop, "/home/ann/.local/share/nabtopia", "/home/ann/.local/share/nabtopia/player.dat"},
             Case{SavePlatform::Desktop, "/home/ann/.local/share/nabtopia/", "/home/ann/.local/share/nabtopia/player.dat"},
             Case{SavePlatform::IOS, "/var/containers/Bundle/Application/AB12/Nabtopia.app/Data",
                  "/var/containers/Bundle/Application/AB12/Documents/player.dat"},
             Case{SavePlatform::Other, "/opt/nabtopia/Nabtopia_Data", "/opt/nabtopia/player.dat"},
         }) {
        EXPECT_EQ(SavePathFor(c.platform, c.folder, "player.dat"), c.expected) << c.folder;
    }
}

TEST_F(SaveFileTest, DesktopSaveLivesDirectlyInTheDataFolder) {
    EXPECT_EQ(gm->GetSavePath("player.dat"), SavePath().string());
}

TEST_F(SaveFileTest, SaveWritesTheWholeStateWithTheSaveTimeAndLoadReadsItBack) {
    // Taken before the save so that the stored time can be bracketed between this and a second
    // reading. The text must keep the precision of LocalNow, or the parsed time could fall before
    // this one.
    const LocalDateTime before = LocalNow();
    ASSERT_TRUE(gm->SaveUser(false));
    User saved = SavedUser();
    EXPECT_EQ(saved, gm->user);
    std::optional<LocalDateTime> at = ParseDateTimeText(saved.saveLastTime);
    ASSERT_TRUE(at.has_value()) << saved.saveLastTime;
    EXPECT_GE(*at, before);
    EXPECT_LE(*at, LocalNow());
    EXPECT_FALSE(fs::exists(dir.path / "player.dat.tmp"));

    const User expected = gm->user;
    gm->user = User{};  // the configured starting state
    RoutineHandle h = Routines::Start(gm->LoadUserRoutine(), Phase::Fixed);
    // No frame has run yet, so this holds only if the routine reads the file before its first
    // wait. Code that starts the routine can use the loaded state at once.
    EXPECT_EQ(gm->user, expected) << "read in the routine's first step";
    EXPECT_TRUE(h.IsRunning());
    engine.RunFrame(Time::fixedDeltaTime());
    EXPECT_FALSE(h.IsRunning()) << "ends one step later";
}

// The current machine still has two live prizes here, but with the lobby screen showing they must
// not replace its recorded cabinet.
TEST_F(SaveFileTest, SavingFromTheLobbyKeepsEveryRecordedCabinet) {
    EnterMachineOneWithTwoPrizes();
    gm->gameScreen = 0;
    const User before = gm->user;
    ASSERT_TRUE(gm->SaveUser(false));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(SavedUser().myMachineData[i].currentPrize, before.myMachineData[i].currentPrize);
}

TEST_F(SaveFileTest, SavingFromInsideAMachineReplacesOnlyItsCabinet) {
    EnterMachineOneWithTwoPrizes();
    const User before = gm->user;
    ASSERT_TRUE(gm->SaveUser(true));
    User saved = SavedUser();
    // Compared with the copy taken before the save, so a change made to the other cabinets in
    // memory as well as in the file would still be noticed.
    EXPECT_EQ(saved.myMachineData[0].currentPrize, before.myMachineData[0].currentPrize);
    EXPECT_EQ(saved.myMachineData[2].currentPrize, before.myMachineData[2].currentPrize);
    const std::vector<CurrentPrizeInfo>& cabinet = saved.myMachineData[1].currentPrize;
    ASSERT_EQ(cabinet.size(), 2u);
    // The prizes keep their order in the machine, and each live missionIndex is stored as
    // missionId: the second prize has index 5, mission 1 and x = 0.1 * 2 = 0.2.
    EXPECT_EQ(cabinet[0].index, 4);
    EXPECT_EQ(cabinet[1].index, 5);
    EXPECT_EQ(cabinet[1].missionId, 1);
    EXPECT_FLOAT_EQ(cabinet[1].position.x, 0.2f);
}

TEST_F(SaveFileTest, QuitFromAMachineRecordsTheCabinetFirst) {
    EnterMachineOneWithTwoPrizes();
    // SaveAndQuit takes no argument, so the screen decides: on screen 2 the two live prizes are
    // recorded before writing, while on screen 0 the single recorded prize stays, as the next test
    // shows.
    gm->SaveAndQuit();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(SavedUser().myMachineData[1].currentPrize.size(), 2u);
}

TEST_F(SaveFileTest, QuitFromTheLobbyLeavesTheCabinetsAsRecorded) {
    EnterMachineOneWithTwoPrizes();
    gm->gameScreen = 0;
    gm->SaveAndQuit();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(SavedUser().myMachineData[1].currentPrize, gm->user.myMachineData[1].currentPrize);
    // The state in memory must be untouched too; comparing it with the file alone would miss a
    // change made to both.
    EXPECT_EQ(gm->user.myMachineData[1].currentPrize.size(), 1u);
}

TEST_F(SaveFileTest, SaveRoutineWritesAtOnceThenWaitsForTheDelay) {
    RoutineHandle h = Routines::Start(gm->SaveUserRoutine(false, 0.5f), Phase::Fixed);
    EXPECT_TRUE(fs::exists(SavePath())) << "written inside the start";
    // The two runs add up to 0.6 s around the 0.5 s delay, leaving 0.1 s on each side so that the
    // rounding to fixed steps does not matter.
    engine.RunFor(0.4);
    EXPECT_TRUE(h.IsRunning());
    engine.RunFor(0.2);
    EXPECT_FALSE(h.IsRunning());
}

// A missing file and an empty one are both treated as a first start: the state is kept, nothing
// about the file is logged, and the empty file is neither moved nor deleted.
TEST_F(SaveFileTest, MissingOrEmptyFileKeepsTheStartingState) {
    const User configured = gm->user;
    EXPECT_EQ(LoadAndCountSteps(), 1);
    EXPECT_EQ(gm->user, configured);

    PutFile(SavePath(), {});
    EXPECT_EQ(LoadAndCountSteps(), 1);
    EXPECT_EQ(gm->user, configured);
    EXPECT_TRUE(fs::exists(SavePath()));
    EXPECT_FALSE(fs::exists(dir.path / "player.dat.damaged"));
    EXPECT_EQ(Log::Captured().find("player.dat"), std::string::npos) << Log::Captured();
}

// The damaged file is renamed, not copied: its old path must be free afterwards, and the bytes
// under the new name must match exactly. The halved real save covers data that begins correctly
// and fails only part way through.
TEST_F(SaveFileTest, UndecodableFileIsKeptAsideLoggedAndNotOverwritten) {
    ASSERT_TRUE(gm->SaveUser(false));
    const std::vector<uint8_t> valid = FileBytes(SavePath());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {Case{"not the format", {'h', 'e', 'l', 'l', 'o', '\n'}},
                          Case{"cut short", std::vector<uint8_t>(valid.begin(), valid.begin() + valid.size() / 2)}}) {
        SCOPED_TRACE(c.what);
        Log::SetCapture(true);
        // With the copy from the previous round still there, this round's file would be given the
        // next free name and the byte comparison below would read the old one.
        fs::remove(dir.path / "player.dat.damaged");
        PutFile(SavePath(), c.bytes);
        User configured;
        // A recognisable balance: finding 50 in the next save shows that it was written from the
        // state kept after the failed load.
        configured.coin = 50;
        gm->user = configured;

        EXPECT_EQ(LoadAndCountSteps(), 1) << "the start-up goes on";
        EXPECT_EQ(gm->user, configured);
        EXPECT_FALSE(fs::exists(SavePath()));
        EXPECT_EQ(FileBytes(dir.path / "player.dat.damaged"), c.bytes);
        const std::string log = Log::Captured();
        EXPECT_NE(log.find("player.dat.damaged"), std::string::npos) << log;
        EXPECT_NE(log.find("offset"), std::string::npos) << log;

        // The next save starts a new file; the damaged copy stays.
        ASSERT_TRUE(gm->SaveUser(false));
        EXPECT_EQ(SavedUser().coin, 50);
        EXPECT_EQ(FileBytes(dir.path / "player.dat.damaged"), c.bytes);
    }
}

// Kept copies are named ".damaged", then ".damaged.2", ".damaged.3" and so on, and a taken name is
// skipped, never reused. With everything up to 1000 taken, the next copy becomes ".damaged.1001".
TEST_F(SaveFileTest, ALaterDamagedFileDoesNotReplaceTheKeptCopy) {
    const std::vector<uint8_t> first = {'o', 'n', 'e'}, second = {'t', 'w', 'o'};
    PutFile(SavePath(), first);
    LoadAndCountSteps();
    PutFile(SavePath(), second);
    LoadAndCountSteps();
    EXPECT_EQ(FileBytes(dir.path / "player.dat.damaged"), first);
    EXPECT_EQ(FileBytes(dir.path / "player.dat.damaged.2"), second);
    EXPECT_FALSE(fs::exists(SavePath()));

    // However many were kept before, the next one takes a new name.
    for (int n = 3; n <= 1000; ++n) PutFile(dir.path / ("player.dat.damaged." + std::to_string(n)), {uint8_t(n)});
    PutFile(SavePath(), {'l', 'a', 't', 'e'});
    LoadAndCountSteps();
    // The cast keeps the low eight bits, so 999 is stored as 231 and 1000 as 232. The neighbouring
    // copies differ, and overwriting either would be seen.
    EXPECT_EQ(FileBytes(dir.path / "player.dat.damaged.999"), std::vector<uint8_t>{uint8_t(999)});
    EXPECT_EQ(FileBytes(dir.path / "player.dat.damaged.1000"), std::vector<uint8_t>{uint8_t(1000)});
    EXPECT_EQ(FileBytes(dir.path / "player.dat.damaged.1001"), (std::vector<uint8_t>{'l', 'a', 't', 'e'}));
    // A damaged file that was moved aside does not block saving; this flag is for a file that had
    // to stay where it is.
    EXPECT_FALSE(gm->saveUnreadable);
}

// Something named player.dat that cannot be read is not a damaged save: it stays where
// it is, the player is told, and no save replaces it in this run. A pipe must not hang
// the start-up.
TEST_F(SaveFileTest, UnreadableSaveIsLeftInPlaceAndNeverSavedOver) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to a pipe", [](const fs::path& p) {
             // The link's target is a bare name, resolved relative to the link's own folder, so
             // the pipe has to be created beside it.
             ASSERT_EQ(::mkfifo((p.string() + ".pipe").c_str(), 0600), 0);
             fs::create_symlink(p.filename().string() + ".pipe", p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(SavePath());
        c.make(SavePath());
        // Loading sets this flag, so without the reset the check after the load would pass in
        // later rounds on the value left by the first.
        gm->saveUnreadable = false;
        const User configured = gm->user;
        Log::SetCapture(true);
        EXPECT_EQ(LoadAndCountSteps(), 1) << "the start-up goes on at once";
        EXPECT_TRUE(gm->saveUnreadable);
        EXPECT_EQ(gm->user, configured);
        // symlink_status looks at the link itself, so for the third case this proves that the link
        // is still there, not merely the pipe behind it.
        EXPECT_TRUE(fs::exists(fs::symlink_status(SavePath())));
        EXPECT_FALSE(fs::exists(dir.path / "player.dat.damaged"));
        EXPECT_NE(Log::Captured().find("left as it is"), std::string::npos) << Log::Captured();

        EXPECT_FALSE(gm->SaveUser(false));
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(SavePath()))) << "nothing was written over it";
        EXPECT_FALSE(fs::exists(dir.path / "player.dat.tmp"));
    }
    // Here quitting goes ahead although SaveUser returns false, because saveUnreadable is set. An
    // ordinary failed write holds the quit back, as FailedWriteLeavesThePreviousSaveWhole checks.
    gm->SaveAndQuit();
    EXPECT_TRUE(engine.quitRequested()) << "nothing can be saved in this run; quitting loses nothing more";
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(SavePath())));
    gm->user.language = 2;
    EXPECT_NE(gm->SaveUnreadableMessage().find("セーブデータ"), std::string::npos);
    gm->user.language = 77;  // not a language: English
    EXPECT_NE(gm->SaveUnreadableMessage().find("could not be read"), std::string::npos);
}

// A file far larger than any save is refused unread, as a damaged one.
TEST_F(SaveFileTest, AFileFarLargerThanAnySaveIsKeptAsideUnread) {
    {
        std::ofstream out(SavePath(), std::ios::binary);
    }
    // One byte over the limit is the smallest size that must be refused. The stream above only
    // creates the file, since resize_file needs an existing one.
    fs::resize_file(SavePath(), kMaxSaveFileBytes + 1);  // sparse: no disk taken
    const User configured = gm->user;
    EXPECT_EQ(LoadAndCountSteps(), 1);
    EXPECT_EQ(gm->user, configured);
    EXPECT_EQ(fs::file_size(dir.path / "player.dat.damaged"), kMaxSaveFileBytes + 1);
    EXPECT_NE(Log::Captured().find("larger than"), std::string::npos) << Log::Captured();
    EXPECT_FALSE(gm->saveUnreadable);
}

// A save that is a link stays a link; the file it points to gets the new state.
TEST_F(SaveFileTest, ASymlinkedSaveWritesThroughToItsTarget) {
    fs::create_directory(dir.path / "elsewhere");
    // The target does not exist yet, so the first save has to create it through a dangling link
    // and the second has to replace it. The relative target counts from the link's folder.
    fs::create_symlink("elsewhere/real.dat", SavePath());
    ASSERT_TRUE(gm->SaveUser(false));
    EXPECT_TRUE(fs::is_symlink(SavePath()));
    EXPECT_EQ(SavedUser(), gm->user);
    gm->user.coin = 77;
    ASSERT_TRUE(gm->SaveUser(false));
    EXPECT_TRUE(fs::is_symlink(SavePath()));
    // Reads the target by its own path, so a save that had replaced the link with a regular file
    // could not pass.
    EXPECT_EQ(DecodeUser(FileBytes(dir.path / "elsewhere" / "real.dat")).value().coin, 77);
    EXPECT_FALSE(fs::exists(dir.path / "elsewhere" / "real.dat.tmp"));
}

TEST_F(SaveFileTest, FailedWriteLeavesThePreviousSaveWhole) {
    ASSERT_TRUE(gm->SaveUser(false));
    const std::vector<uint8_t> previous = FileBytes(SavePath());
    gm->user.coin = 99;
    // The temporary file cannot be created.
    fs::create_directory(dir.path / "player.dat.tmp");
    EXPECT_FALSE(gm->SaveUser(false));
    EXPECT_EQ(FileBytes(SavePath()), previous);
    EXPECT_NE(Log::Captured().find("cannot be saved"), std::string::npos) << Log::Captured();

    // The routine ends inside Start, without waiting out its delay, when the write fails.
    RoutineHandle h = Routines::Start(gm->SaveUserRoutine(false, 0.5f), Phase::Fixed);
    EXPECT_FALSE(h.IsRunning()) << "a failed write ends the routine";

    gm->SaveAndQuit();
    EXPECT_FALSE(engine.quitRequested()) << "quitting now would lose the unsaved progress";
    EXPECT_EQ(FileBytes(SavePath()), previous);
}

TEST_F(SaveFileTest, WriteCutOffPartWayLeavesThePreviousSaveWhole) {
    ASSERT_TRUE(gm->SaveUser(false));
    const std::vector<uint8_t> previous = FileBytes(SavePath());
    for (int i = 0; i < 40; ++i) gm->user.myMachineData[0].currentPrize.push_back(Recorded(i, 1.0f));
    // Guards the setup: the new state has to encode to more bytes than the old one, so that the
    // lowered size limit interrupts a longer write.
    ASSERT_GT(EncodeUser(gm->user).size(), previous.size());

    // The disk fills up after a few hundred bytes of the new file.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going past the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error that SaveUser can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 300;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and handler are restored, because both
    // apply to the whole process and would affect any later file writing.
    const bool saved = gm->SaveUser(false);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_NE(Log::Captured().find("cannot write"), std::string::npos) << Log::Captured();
    EXPECT_EQ(FileBytes(SavePath()), previous);
    // The partly written temporary file must be removed as well, not left beside the intact save.
    EXPECT_FALSE(fs::exists(dir.path / "player.dat.tmp"));
}

TEST_F(SaveFileTest, ReadAndWriteAllBytesReportFailuresByTheirResult) {
    const fs::path file = dir.path / "copy.bin";
    // A hundred old bytes against three new ones: reading back exactly three shows that no tail of
    // the longer file survives.
    PutFile(file, std::vector<uint8_t>(100, 7));
    const std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_TRUE(GameManager::WriteAllBytes(file.string(), bytes));
    EXPECT_EQ(GameManager::ReadAllBytes(file.string()), bytes) << "the longer old file is replaced";

    EXPECT_TRUE(GameManager::WriteAllBytes(file.string(), {}));
    // An empty file gives a result holding an empty vector, whereas a missing file or a folder
    // gives no value. Callers can therefore tell nothing stored from nothing readable.
    EXPECT_EQ(GameManager::ReadAllBytes(file.string()), std::vector<uint8_t>{});

    EXPECT_FALSE(GameManager::ReadAllBytes((dir.path / "missing").string()).has_value());
    EXPECT_FALSE(GameManager::ReadAllBytes(dir.path.string()).has_value());
    EXPECT_FALSE(GameManager::WriteAllBytes((dir.path / "no" / "such" / "folder").string(), bytes));
    EXPECT_FALSE(GameManager::WriteAllBytes(dir.path.string(), bytes));
    EXPECT_TRUE(fs::is_directory(dir.path));
}

// Uses no fixture, because the engine must be built without a data folder. The log settings
// outlive the test and so are put back by hand at the end.
TEST(SaveWithoutDataFolder, FailsAndSaysWhy) {
    Log::SetQuiet(true);
    Log::SetCapture(true);
    Engine engine;
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    EXPECT_EQ(gm->GetSavePath("player.dat"), "");
    EXPECT_FALSE(gm->SaveUser(false));
    EXPECT_NE(Log::Captured().find("no persistent data folder"), std::string::npos);
    Log::SetCapture(false);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace Nabtopia::Game
