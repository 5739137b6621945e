// Saved-game slots end to end against the desktop's game service: saving gives the file's
// bytes to the slot, loading checks a slot whole before anything is replaced, and every
// path ends in its result dialog.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "core/GameManager.h"
#include "core/UserCodec.h"
#include "localization/ServiceTexts.h"
#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/anim/Routine.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "platform/services/ServicesTestSupport.h"
#include "support/HeadlessScene.h"
#include "ui/SavedGamesScreen.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
namespace fs = std::filesystem;

// One frame lasts one step of the physics rate of 50 that the fixture sets, so frames and fixed
// steps go together.
constexpr double kStep = 1.0 / 50.0;

// A missing file reads as no bytes, so two missing files would compare equal. Check that the file
// exists where that matters.
std::vector<uint8_t> FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the file anew, with its folders; an empty list of bytes leaves an empty file, which one
// of the refused slots relies on.
void PutFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What a cabinet shows of the state: equipment, what hangs and lies in it, its pools.
struct CabinetLook {
    int claw, box, color, attached;
    std::vector<bool> boxesActive;
    size_t live;
    // Compared by address, so a pool rebuilt with the same prizes still counts as a change. That
    // is how a refused slot is shown to have left the cabinets alone.
    std::vector<const GameObject*> pooled;
    bool operator==(const CabinetLook&) const = default;
};

// Two test cabinets in the lobby, a data folder with player.dat, the desktop game service
// on that folder, and the interface parts the install calls.
class CloudFixture : public ::testing::Test {
protected:
    // The order matters: the cabinets finish their setup first, then the user state is filled and
    // applied to them, then the game service goes in, and the save comes last so that player.dat
    // holds exactly this state.
    CloudFixture() {
        Log::SetQuiet(true);
        Log::SetCapture(true);
        Testing::RegisterAllTypes();
        gm = Testing::CreateGameManager([](GameManager& g) { g.physicsRate = 50; });
        shell = Testing::CreateMachineShell(*gm);
        GameObject* popupObject = GameObject::Create("SubPopup");
        popup = popupObject->AddComponent<SubPopupMaker>();
        // Hidden from the start, so that an open dialog in a test was opened by the flow under
        // test.
        popupObject->SetActive(false);
        gm->machines.resize(2);
        for (int i = 0; i < 2; ++i) {
            ClawMachine* m = Testing::PlaceCabinet(engine, "Prefabs/TestCabinet", i, 1);
            gm->machines[static_cast<size_t>(i)].clawMachine = m;
            // Each setup routine runs to its end before the next cabinet is placed, within two
            // seconds or 100 frames.
            RoutineHandle h = Routines::Start(m->SetupRoutine(), Phase::Fixed);
            RunUntil([&] { return !h.IsRunning(); }, 2.0);
        }
        // Comes before the assignments below, since the defaults would otherwise overwrite them.
        gm->ApplyFirstPlayDefaults();
        gm->user.secondPlay = true;
        gm->user.coin = 300;
        gm->user.score = 12;
        gm->user.tutorial = true;
        gm->user.noAds = true;
        gm->user.freeRewardLastTime = "12/30/2026 10:00:00";
        for (size_t i = 0; i < 2; ++i) {
            SaveMachineData& d = gm->user.myMachineData[i];
            d.unLock = true;
            d.initMission = true;
            for (int k = 0; k < 3; ++k) d.currentMission[static_cast<size_t>(k)].prizeIndex = k;
        }
        gm->ApplyMachineData();
        // A prize lying in machine 0, from its pool, as the lobby keeps it.
        ClawMachine& m0 = Machine(0);
        m0.pooledPrizeIndex = {0, 1, 2};
        for (int k = 0; k < 3; ++k) m0.RebuildPool(k);
        m0.TakePrizeFromPool(0, 1, Vector3{0, 1, 0}, Quaternion::Identity());
        // Screen 0 is the lobby, where loading a slot is allowed.
        gm->gameScreen = 0;
        auto service = std::make_unique<LocalGameService>(Services::Of(engine), scratch.path(),
                                                         (dir / "slots").string());
        // The service reads the fixture's clock, so the time it sees stands still unless a test
        // changes it.
        service->now = [this] { return clock; };
        // The plain pointer is taken before ownership moves to the service registry, and is valid
        // only as long as the service stays installed.
        games = service.get();
        Services::Of(engine).InstallGameService(std::move(service));
        EXPECT_TRUE(gm->SaveUser(false));
    }

    ClawMachine& Machine(int i) { return *gm->machines[static_cast<size_t>(i)].clawMachine; }
    fs::path SavePath() const { return dir / "player.dat"; }
    fs::path SlotPath() const { return dir / "slots" / "NabTopia.dat"; }

    CabinetLook Look(int i) {
        ClawMachine& m = Machine(i);
        CabinetLook look{m.machineInfo.currentClawid, m.machineInfo.currentClawBoxId, m.machineInfo.currentColorId,
                         m.attachedClawId, {}, m.livePrizes.size(), {}};
        // A claw box without an object counts as not shown, so the list keeps one entry for each
        // box.
        for (const ClawBox& b : m.clawBoxes) look.boxesActive.push_back(b.clawBoxGo && b.clawBoxGo->activeSelf());
        for (const Prize& p : m.prizes)
            for (const PrizesPool& e : p.prizesPool) look.pooled.push_back(e.prize.get());
        return look;
    }

    void Step() { engine.RunFrame(kStep); }
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds) {
        // Adding a half rounds to the nearest frame, so that a quotient such as 49.999 does not
        // lose a step.
        const int steps = static_cast<int>(maxSeconds / kStep + 0.5);
        for (int i = 0; i < steps; ++i) {
            // Tested before each step and once more after the last. A condition that already holds
            // costs no frame, and one met in the final frame still counts.
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    void Run(double seconds) { RunUntil([] { return false; }, seconds); }

    // The result dialog the flow ends in; 0 when none came within the time.
    int ResultDialog(double maxSeconds = 5.0) {
        RunUntil(
            [&] {
                // Watched in each frame of the wait, because the state at the end would not show a
                // short moment of input during the install. Once set, the flag stays set for the
                // cases that follow.
                if (gm->cloudInstall.IsRunning() && shell.ui->inputEnabled) inputDuringInstall = true;
                // Kind 26 is the confirmation, which turns into the loading status and stays open
                // while the load runs, so it is not yet a result.
                return popup->IsOpen() && popup->kind != 26;
            },
            maxSeconds);
        return popup->IsOpen() ? popup->kind : 0;
    }

    // OK on the result dialog. The fixture's dialog has no widgets to slide, so it is put
    // away as the end of its motion would.
    void DismissResult() {
        popup->gameObject().SetActive(false);
        shell.ui->inputEnabled = true;
    }

    // Picks the slot as the list does, confirms dialog 26 as its Yes button does and
    // returns the result dialog.
    int LoadSlot() {
        SavedGameMetadata slot;
        slot.name = "NabTopia";
        // The confirmation is opened some frames later, not within this call, which is why the
        // helper first checks that input is off and then waits.
        gm->OnSavedGameSelected(true, slot);
        EXPECT_FALSE(shell.ui->inputEnabled) << "input stays off until the confirmation is up";
        // A return of 0 means no confirmation came; it matches no result kind, so the caller's
        // expectation fails.
        if (!RunUntil([&] { return popup->IsOpen(); }, 1.0)) return 0;
        EXPECT_EQ(popup->kind, 26);
        popup->OnButtonPressed();  // Yes: the dialog turns into the loading status
        // The chosen name is used up as the load starts, so pressing again finds nothing to load.
        EXPECT_TRUE(gm->selectedSaveName.empty());
        return ResultDialog();
    }

    // Members are built in this order and destroyed in reverse. The folder path and the engine
    // both need the scratch folder, and the engine must be gone before the folder object is.
    Platform::Testing::ScratchFolder scratch;
    fs::path dir = scratch.path();
    Engine engine{EngineOptions{NAB_FIXTURES_DIR "/machine", scratch.path(), true}};
    GameManager* gm = nullptr;
    Testing::MachineShell shell;
    SubPopupMaker* popup = nullptr;
    LocalGameService* games = nullptr;
    std::string clock = "2026-12-30T12:00:00";
    bool inputDuringInstall = false;
};

// ---- saving ----

TEST_F(CloudFixture, SaveGivesTheSlotTheSaveFileBytesAndItsDetails) {
    gm->user.coin = 777;
    // The stored lock flag says nothing: a first play leaves it clear on every machine.
    for (SaveMachineData& d : gm->user.myMachineData) d.unLock = false;
    // The fixture saved with 300 coins, and 777 was set only in memory. Finding 777 in the slot
    // shows that saving to the slot first writes the file and then sends those bytes, not the
    // older ones.
    gm->CloudSave();
    EXPECT_EQ(ResultDialog(), 22);
    ASSERT_TRUE(fs::exists(SlotPath()));
    EXPECT_EQ(FileBytes(SlotPath()), FileBytes(SavePath()));
    Nrbf::Result<User> slot = DecodeUser(FileBytes(SlotPath()));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot.value().coin, 777);

    std::vector<SavedGameMetadata> listed;
    games->ListSavedGames(5, [&](ServiceStatus, const std::vector<SavedGameMetadata>& s) { listed = s; });
    // The listing is delivered during a frame, so the vector stays empty until the engine has run
    // one.
    Step();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].details.at("coins"), 777);
    EXPECT_EQ(listed[0].details.at("score"), 12);
    // Both machines are counted although their lock flags were cleared above.
    EXPECT_EQ(listed[0].details.at("machines"), 2);
    // A search that may only match at position 0, hence a test of how the text begins; the rest
    // holds the time and varies.
    EXPECT_EQ(listed[0].description.rfind("Saved game at ", 0), 0u) << listed[0].description;
    EXPECT_GE(listed[0].playedTime, 0);
    // The played time is in units of 100 nanoseconds, ten million to the second, so the bound is
    // one day or 864,000,000,000 units. A value given in another unit or taken from a wrong start
    // time would likely fall outside.
    EXPECT_LT(listed[0].playedTime, int64_t{24} * 3600 * 10'000'000);
}

TEST_F(CloudFixture, FailedSavesEndInDialog23) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
    };
    // One case fails at the end of the path, when the slot is stored, and one at its beginning,
    // when the local file is written. Both must reach the same dialog.
    const Case cases[] = {
        // The slot folder is a file: the commit cannot store the slot.
        {"slot store fails", [&] { PutFile(dir / "slots", {1}); }},
        // The save file cannot be written: no slot of a state that is not on disk.
        {"save file fails", [&] { gm->saveUnreadable = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        gm->CloudSave();
        EXPECT_EQ(ResultDialog(), 23);
        Run(1.0);
        // A request still pending would call back into a later case, so the extra second must
        // leave the queue empty.
        EXPECT_EQ(Services::Of(engine).pendingCount(), 0u) << "nothing left waiting";
        DismissResult();
        // Both kinds of damage are undone whichever case ran, so the cases do not depend on their
        // order. A slot folder that is not there is no error here.
        gm->saveUnreadable = false;
        std::error_code ec;
        fs::remove_all(dir / "slots", ec);
    }
}

// ---- loading ----

TEST_F(CloudFixture, InstallTable) {
    // A copy of the state before any case, used to build each slot, to reset between the valid
    // cases and, inside the checks, to tell which values were kept.
    const User current = gm->user;
    struct Case {
        // A case changes the state before it is encoded, or the bytes after, and leaves the other
        // function null. The refused cases have no check of their own, since nothing may change in
        // any of them.
        const char* name;
        std::function<void(User&)> slot;                    // the slot's state, from the current one
        std::function<void(std::vector<uint8_t>&)> bytes;   // or its bytes spoiled
        std::function<void()> check;                        // after a successful install
    };
    // An install merges rather than copies. Coins, score and prizes come from the slot; the
    // current machine, the free gift's time and the removal of ads stay as they are here; a
    // tutorial counts as seen if either side has seen it. Machines the slot lacks are filled in,
    // and the cabinets are then brought to the merged state.
    const Case valid[] = {
        {"another player's state",
         [](User& u) {
             u.coin = 4321;
             u.score = 99;
             u.currMachineId = 1;
             u.noAds = false;
             u.tutorial = false;
             u.control02Tutorial = true;
             u.freeRewardLastTime = "01/01/2020 00:00:00";
             u.myMachineData[0].prizeUnlock[2] = true;
         },
         nullptr,
         [&] {
             EXPECT_EQ(gm->user.coin, 4321);
             EXPECT_EQ(gm->user.score, 99);
             EXPECT_EQ(gm->user.currMachineId, 0) << "this computer's machine";
             EXPECT_TRUE(gm->user.noAds);
             EXPECT_EQ(gm->user.freeRewardLastTime, current.freeRewardLastTime);
             EXPECT_TRUE(gm->user.tutorial) << "seen here";
             EXPECT_TRUE(gm->user.control02Tutorial) << "seen there";
             EXPECT_TRUE(Machine(0).prizes[2].unlock);
         }},
        {"an older slot with fewer machines",
         [](User& u) { u.myMachineData.resize(1); },
         nullptr,
         [&] {
             // The slot held one machine and the game has two, so the second entry is added with
             // its three missions and flagged as new.
             EXPECT_EQ(gm->user.myMachineData.size(), 2u);
             EXPECT_TRUE(gm->newMachine);
             EXPECT_EQ(gm->user.myMachineData[1].currentMission.size(), 3u);
         }},
        {"equal equipment", [](User&) {}, nullptr,
         [&] { EXPECT_EQ(Machine(0).attachedClawId, 77) << "nothing is hung again"; }},
        {"a different claw, claw box and colour",
         [](User& u) {
             u.myMachineData[0].currentClaw = 1;
             u.myMachineData[0].currentClawBox = 1;
             u.myMachineData[0].currentColor = 1;
         },
         nullptr,
         [&] {
             ClawMachine& m = Machine(0);
             EXPECT_EQ(m.machineInfo.currentClawid, 1);
             EXPECT_EQ(m.attachedClawId, 1);
             EXPECT_EQ(m.machineInfo.currentClawBoxId, 1);
             EXPECT_FALSE(m.clawBoxes[0].clawBoxGo->activeSelf()) << "the old claw box is taken off";
             EXPECT_TRUE(m.clawBoxes[1].clawBoxGo->activeSelf());
             EXPECT_EQ(m.machineInfo.currentColorId, 1);
             if (m.claws[0].dummy) {
                 EXPECT_FALSE(m.claws[0].dummy->gameObject().activeSelf());
             }
             EXPECT_EQ(Machine(1).machineInfo.currentClawid, 0);
         }},
        {"a cabinet saved inside the machine shown in the lobby",
         [](User& u) {
             CurrentPrizeInfo p;
             p.index = 2;
             p.position = {0.1f, 1, 0};
             p.rotation = {0, 0, 0, 1};
             u.myMachineData[0].currentPrize.push_back(p);
         },
         nullptr,
         [&] {
             ClawMachine& m = Machine(0);
             EXPECT_TRUE(m.gameObject().activeSelf()) << "the lobby's machine is still shown";
             ASSERT_EQ(m.livePrizes.size(), 1u);
             EXPECT_EQ(m.livePrizes[0].index, 2);
             ASSERT_TRUE(m.livePrizes[0].dummyT);
             EXPECT_TRUE(m.livePrizes[0].dummyT->gameObject().activeInHierarchy()) << "its still copy lies in the cabinet";
             EXPECT_FALSE(Machine(1).gameObject().activeSelf()) << "the other machine stays away";
         }},
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The damage goes from the outside in: bytes that cannot be read, a readable file of another
    // class, and a proper user with values the game cannot use. The last kind passes decoding, so
    // it needs a check of its own before anything is installed.
    const Case invalid[] = {
        {"garbage", nullptr, [](std::vector<uint8_t>& b) { b.assign(64, 0x5a); }, nullptr},
        {"empty", nullptr, [](std::vector<uint8_t>& b) { b.clear(); }, nullptr},
        {"truncated", nullptr, [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, nullptr},
        {"wrong class", nullptr,
         [](std::vector<uint8_t>& b) {
             const std::string name = "Nabtopia.Game.User";
             // Only the last letter of the name changes. The length stays the same, so the file is
             // still well formed and the class name alone is what must be refused.
             auto at = std::search(b.begin(), b.end(), name.begin(), name.end());
             ASSERT_NE(at, b.end());
             *(at + static_cast<std::ptrdiff_t>(name.size()) - 1) = 'X';
         },
         nullptr},
        {"an index out of range", [](User& u) { u.myMachineData[1].currentClaw = 9; }, nullptr, nullptr},
        {"a mission prize out of range", [](User& u) { u.myMachineData[0].currentMission[1].prizeIndex = 40; }, nullptr,
         nullptr},
        {"a null mission list",
         [](User& u) {
             // Clearing the list would only make it empty; the two flags mark it as one that was
             // read as null, which is a different state.
             u.myMachineData[0].currentMission.clear();
             u.myMachineData[0].currentMission.stored.read = true;
             u.myMachineData[0].currentMission.stored.null = true;
         },
         nullptr, nullptr},
        {"NaN positions",
         [&](User& u) {
             CurrentPrizeInfo p;
             p.index = 1;
             // NaN compares false with everything, so a test for values below or above a limit
             // would let it through; it has to be looked for explicitly.
             p.position = {nan, 0, 0};
             p.rotation = {0, 0, 0, 1};
             u.myMachineData[0].currentPrize.push_back(p);
         },
         nullptr, nullptr},
    };

    auto slotBytes = [&](const Case& c) {
        User u = current;
        if (c.slot) c.slot(u);
        std::vector<uint8_t> bytes = EncodeUser(u);
        if (c.bytes) c.bytes(bytes);
        return bytes;
    };

    // These run first, while the cabinets are as the fixture left them. File, user and cabinets
    // are recorded before each load and compared after it, so a partial install shows up whichever
    // part it touched.
    for (const Case& c : invalid) {
        SCOPED_TRACE(c.name);
        PutFile(SlotPath(), slotBytes(c));
        const std::vector<uint8_t> file = FileBytes(SavePath());
        const User before = gm->user;
        const CabinetLook look0 = Look(0), look1 = Look(1);
        EXPECT_EQ(LoadSlot(), 28);
        EXPECT_EQ(FileBytes(SavePath()), file);
        // The backup is made only when the save file is about to be replaced, so a refused slot
        // must not leave one.
        EXPECT_FALSE(fs::exists(dir / "player.dat.before-slot"));
        EXPECT_TRUE(gm->user == before);
        EXPECT_TRUE(Look(0) == look0);
        EXPECT_TRUE(Look(1) == look1);
        DismissResult();
    }

    // The lobby shows machine 0.
    gm->currentMachine = &Machine(0);
    Machine(1).gameObject().SetActive(false);
    for (const Case& c : valid) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state in memory, in the cabinets and on disk; otherwise
        // the merge would work on what the previous case installed.
        gm->user = current;
        gm->newMachine = false;
        gm->ApplyMachineData();
        ASSERT_TRUE(gm->SaveUser(false));
        // A marker that no claw has. It is set after the state is applied, so it survives only if
        // the install hangs no claw; with equal equipment it must still be 77, with claw 1 it must
        // become 1.
        Machine(0).attachedClawId = 77;
        const std::vector<uint8_t> file = FileBytes(SavePath());
        // Addresses only, to be compared and never followed, because the install may destroy these
        // objects.
        const std::vector<const GameObject*> oldPool = Look(0).pooled;
        PutFile(SlotPath(), slotBytes(c));
        EXPECT_EQ(LoadSlot(), 27);
        EXPECT_FALSE(inputDuringInstall) << "interface input was on during the install";
        c.check();
        EXPECT_EQ(FileBytes(dir / "player.dat.before-slot"), file) << "the replaced file is kept";
        // Read back from disk, since the state in memory could be right while the file still held
        // the old one.
        Nrbf::Result<User> saved = DecodeUser(FileBytes(SavePath()));
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved.value() == gm->user) << "the installed state is saved at once";
        for (const GameObject* old : Look(0).pooled)
            EXPECT_EQ(std::count(oldPool.begin(), oldPool.end(), old), 0) << "an old pool object survived";
        DismissResult();
    }
}

TEST_F(CloudFixture, LoadsOnlyInTheLobby) {
    PutFile(SlotPath(), EncodeUser(gm->user));
    const std::vector<uint8_t> file = FileBytes(SavePath());
    // The list with only the line the reason goes to.
    GameObject* list = GameObject::Create("SavedGames");
    // Kept inactive until the message line exists, so that the screen finds its parts in place
    // when it wakes.
    list->SetActive(false);
    SavedGamesScreen* screen = list->AddComponent<SavedGamesScreen>();
    Text* message = GameObject::Create("Message", GameObject::Create("Panel", list))->AddComponent<Text>();
    list->SetActive(true);
    // Closed first, so that finding it open later proves that the refusal opened it.
    screen->Close();
    gm->user.language = 2;
    // Any screen but 0 is outside the lobby, and it stays at 2 for the second half of the test.
    gm->gameScreen = 2;
    SavedGameMetadata slot;
    slot.name = "NabTopia";
    gm->OnSavedGameSelected(true, slot);
    Run(1.0);
    EXPECT_FALSE(popup->IsOpen()) << "no confirmation outside the lobby";
    EXPECT_TRUE(shell.ui->inputEnabled);
    EXPECT_TRUE(gm->selectedSaveName.empty());
    EXPECT_TRUE(screen->IsOpen()) << "the list says why";
    EXPECT_EQ(message->text, ServiceTexts::Text(ServiceTexts::Key::LoadOnlyInLobby, 2));
    // A confirmation that was up when the player left the lobby fails cleanly.
    gm->selectedSaveName = "NabTopia";
    // Called directly, past the dialog, because the lobby check at the pick would stop the flow
    // earlier. The load therefore has to check the screen again for itself.
    gm->OpenSelectedSavedGame();
    EXPECT_EQ(ResultDialog(), 28);
    EXPECT_EQ(FileBytes(SavePath()), file);
}

TEST_F(CloudFixture, MissingSlotOrCancelledPickLeaveEverythingAsItWas) {
    const User before = gm->user;
    // A cancelled pick must end quietly: no dialog, and input on as before.
    gm->OnSavedGameSelected(false, SavedGameMetadata{});
    Run(1.0);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_TRUE(shell.ui->inputEnabled);
    // No slot was ever written here. The confirmation still comes up, and the missing slot is
    // noticed only after Yes, so the flow ends in the same dialog as a damaged one.
    EXPECT_EQ(LoadSlot(), 28) << "no slot of that name";
    EXPECT_TRUE(gm->user == before);
}

}  // namespace
}  // namespace Nabtopia::Game
