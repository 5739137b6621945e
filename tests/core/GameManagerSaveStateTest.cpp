// Per-machine player state against the machines' catalogue tables: creation, upgrade of
// an older save, the first-play defaults, the fixed starting unlocks and applying the
// saved choices to the machines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>

#include "core/DateTimeText.h"
#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "platform/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

// Builds one table item with only its unlock flag set. A Prize carries the flag itself, the other
// item types keep it in propInfo; if constexpr drops the branch that does not fit T, so neither
// type needs the other's member.
template <class T>
T Owned(bool unlock) {
    T item;
    if constexpr (std::is_same_v<T, Prize>)
        item.unlock = unlock;
    else
        item.propInfo.unlock = unlock;
    return item;
}

// Catalogue of one machine: configured unlock flags per item.
struct Catalogue {
    // The order matters: SetUp fills this struct by position, as prizes, claws, claw boxes,
    // colours.
    std::vector<bool> prizes, claws, clawBoxes, colors;
};

// Sets one locale variable for a test and puts the old value back after it.
class ScopedEnv {
public:
    // A null value removes the variable for the length of the test instead of setting it.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old text is copied before the variable changes, because the pointer from getenv may
        // become invalid with the next setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    // Without a value the variable did not exist before, and the destructor removes it again
    // rather than leaving an empty one behind.
    std::optional<std::string> old_;
};

// A game manager with three machines whose tables differ in size and flags, and the
// interface manager whose lobby badge an upgrade switches on.
class MachineDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        ui = GameObject::Create("Ui")->AddComponent<UiManager>();
        // The prize counts are 4, 5 and 3, so the length of a saved prize list tells which machine
        // an entry was made from. Several tests rely on that.
        AddMachine({{true, false, true, false}, {true, false, true}, {true, false}, {true, false, false}});
        AddMachine({{false, true, false, false, true}, {true, true}, {true}, {true, true}});
        AddMachine({{true, true, false}, {false, true, false, true}, {true, false, true}, {false}});
    }
    void TearDown() override { Log::SetQuiet(false); }

    ClawMachine* AddMachine(const Catalogue& c) {
        // Read before the push_back below, so it is the position the machine will get; object
        // name, machineId and index in gm->machines then agree.
        const size_t index = gm->machines.size();
        GameObject* object = GameObject::Create("Machine" + std::to_string(index));
        ClawMachine* m = object->AddComponent<ClawMachine>();
        m->machineInfo.machineId = static_cast<int>(index);
        for (bool u : c.prizes) m->prizes.push_back(Owned<Prize>(u));
        for (bool u : c.claws) m->claws.push_back(Owned<Claws>(u));
        for (bool u : c.clawBoxes) m->clawBoxes.push_back(Owned<ClawBox>(u));
        for (bool u : c.colors) m->colors.push_back(Owned<Mcolor>(u));
        ClawMachineInfo info;
        info.clawMachine = m;
        gm->machines.push_back(info);
        return m;
    }
    ClawMachine& Machine(size_t i) { return *gm->machines[i].clawMachine; }
    // Creation appends, so going through the machines in order from an empty list puts the data of
    // machine i at entry i. The upgrade and apply tests count on this match.
    void CreateAll() {
        for (size_t i = 0; i < gm->machines.size(); ++i) gm->CreateMachineData(static_cast<int>(i));
    }

    // Built with the fixture, so it exists before SetUp creates the first object.
    Engine engine;
    GameManager* gm = nullptr;
    UiManager* ui = nullptr;
};

// The parentheses pick the constructor that takes a count and a value; braces would mean a list of
// elements.
std::vector<bool> Flags(size_t n, bool value) { return std::vector<bool>(n, value); }

TEST_F(MachineDataTest, CreatedEntryTakesTheConfiguredUnlocksAndMarksNothingNew) {
    gm->user.myMachineData.emplace_back();  // an existing entry stays in front
    gm->CreateMachineData(0);
    ASSERT_EQ(gm->user.myMachineData.size(), 2u);
    // The blank entry holds index 0, so machine 0's data lands at index 1: entry and machine index
    // match only when creation starts from an empty list.
    const SaveMachineData& d = gm->user.myMachineData[1];
    EXPECT_EQ(d.prizeUnlock, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(d.newPrize, Flags(4, false));
    EXPECT_EQ(d.collection, Flags(4, false));
    EXPECT_EQ(d.newCollection, Flags(4, false));
    // Four zeros, one count per prize. With braces this would be the two elements 4 and 0.
    EXPECT_EQ(d.collectionCount, std::vector<int32_t>(4, 0));
    EXPECT_EQ(d.clawUnlock, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(d.newClaw, Flags(3, false));
    EXPECT_EQ(d.clawBoxUnlock, (std::vector<bool>{true, false}));
    EXPECT_EQ(d.newClawBox, Flags(2, false));
    EXPECT_EQ(d.colorUnlock, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(d.newColor, Flags(3, false));
    ASSERT_EQ(d.currentMission.size(), 3u);
    // The three mission slots exist from the start but still equal a default MissionInfo, in line
    // with initMission being false below.
    for (const MissionInfo& mission : d.currentMission) EXPECT_EQ(mission, MissionInfo{});
    EXPECT_TRUE(d.currentPrize.empty());
    EXPECT_FALSE(d.initMission);
    EXPECT_FALSE(d.unLock);
    EXPECT_EQ(d.currentClaw, 0);
    EXPECT_EQ(d.currentClawBox, 0);
    EXPECT_EQ(d.currentColor, 0);
}

TEST_F(MachineDataTest, UpgradeAddsTheMissingMachineAndOnlyGrowsTheOthers) {
    CreateAll();
    gm->user.myMachineData.pop_back();  // a save from a game with two machines
    // These three values differ from what creation gives, so an upgrade that rebuilt the entries
    // from the tables would fail the comparisons below. Prize 0 of machine 1, for one, is
    // configured as locked.
    gm->user.myMachineData[0].currentClaw = 2;
    gm->user.myMachineData[0].collectionCount[1] = 7;
    gm->user.myMachineData[1].prizeUnlock[0] = true;
    // Copies, not references: the upgrade appends an entry, which may move the whole list and
    // would also leave nothing older to compare with.
    const SaveMachineData before0 = gm->user.myMachineData[0];
    const SaveMachineData before1 = gm->user.myMachineData[1];

    gm->UpgradeMachineData();

    ASSERT_EQ(gm->user.myMachineData.size(), 3u);
    EXPECT_EQ(gm->user.myMachineData[0], before0);  // tables unchanged: nothing to grow
    EXPECT_EQ(gm->user.myMachineData[1], before1);
    const SaveMachineData& added = gm->user.myMachineData[2];
    // A whole new machine takes its configured flags and marks no item as new, unlike items added
    // to a machine the save already knows, which start locked and marked.
    EXPECT_EQ(added.prizeUnlock, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(added.newPrize, Flags(3, false));
    EXPECT_EQ(added.clawUnlock, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(added.newClaw, Flags(4, false));
    EXPECT_TRUE(gm->newMachine);
    EXPECT_EQ(gm->newMachineIndex, 2);
    EXPECT_TRUE(ui->machineNewBadge);
}

TEST_F(MachineDataTest, UpgradeFromOneMachinePointsTheBadgeAtTheLastMachine) {
    gm->CreateMachineData(0);
    gm->UpgradeMachineData();
    EXPECT_EQ(gm->user.myMachineData.size(), 3u);
    // Machines 1 and 2 are both missing and are appended in table order, so entry 1 has machine
    // 1's five prizes. The badge index ends on the later one, 2.
    EXPECT_EQ(gm->user.myMachineData[1].prizeUnlock, (std::vector<bool>{false, true, false, false, true}));
    EXPECT_EQ(gm->newMachineIndex, 2);
}

TEST_F(MachineDataTest, UpgradeWithAllMachinesRepeatsAPendingBadgeOnly) {
    CreateAll();
    gm->UpgradeMachineData();
    // Three entries for three machines: nothing is added, so neither the flag nor the badge comes
    // on.
    EXPECT_FALSE(gm->newMachine);
    EXPECT_FALSE(ui->machineNewBadge);

    gm->newMachine = true;  // added earlier in this run, not visited yet
    gm->newMachineIndex = 1;
    gm->UpgradeMachineData();
    EXPECT_TRUE(ui->machineNewBadge);
    // The index set earlier stays; a repeated badge does not jump to the last machine, 2.
    EXPECT_EQ(gm->newMachineIndex, 1);
}

TEST_F(MachineDataTest, UpgradeAppendsLockedNewItemsWhateverTheirConfiguredFlag) {
    CreateAll();
    // The game has grown since the save: two more claws (configured as owned), one more
    // claw box, colour and prize on machine 0.
    ClawMachine& m = Machine(0);
    m.claws.push_back(Owned<Claws>(true));
    m.claws.push_back(Owned<Claws>(true));
    m.clawBoxes.push_back(Owned<ClawBox>(true));
    m.colors.push_back(Owned<Mcolor>(true));
    m.prizes.push_back(Owned<Prize>(true));
    // Both values differ from a fresh entry, so the checks below show that the player's own
    // progress survives the growth.
    gm->user.myMachineData[0].clawUnlock[1] = true;
    gm->user.myMachineData[0].collection[2] = true;

    gm->UpgradeMachineData();

    const SaveMachineData& d = gm->user.myMachineData[0];
    // Three saved claws against five in the table: two are appended as locked although the table
    // has them as owned. The first three keep their saved values, claw 1 included, and only
    // positions 3 and 4 are marked new.
    EXPECT_EQ(d.clawUnlock, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(d.newClaw, (std::vector<bool>{false, false, false, true, true}));
    EXPECT_EQ(d.clawBoxUnlock, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(d.newClawBox, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(d.colorUnlock, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(d.newColor, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(d.prizeUnlock, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(d.newPrize, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(d.collection, (std::vector<bool>{false, false, true, false, false}));
    // The prize goes on all five prize lists, but only newPrize marks it; newCollection stays
    // false because nothing has been collected.
    EXPECT_EQ(d.newCollection, Flags(5, false));
    EXPECT_EQ(d.collectionCount, std::vector<int32_t>(5, 0));
    // More items on a known machine do not count as a new machine.
    EXPECT_FALSE(gm->newMachine);
}

TEST_F(MachineDataTest, UpgradeGrowsAllFivePrizeListsWhenOnlyTheCollectionIsShort) {
    CreateAll();
    // The reference is held across the upgrade. Every machine has its entry, so nothing is
    // appended to the list that could move this one.
    SaveMachineData& d = gm->user.myMachineData[1];  // 5 prizes
    d.collection.resize(3);
    d.newCollection.resize(3);
    d.collectionCount.resize(3);

    gm->UpgradeMachineData();

    // Two missing by the collection: two items on each list, the full-length ones too.
    EXPECT_EQ(d.prizeUnlock, (std::vector<bool>{false, true, false, false, true, false, false}));
    EXPECT_EQ(d.newPrize, (std::vector<bool>{false, false, false, false, false, true, true}));
    // The shortened lists go from 3 to 5 items, while prizeUnlock and newPrize above go from 5 to
    // 7 by the same step of two.
    EXPECT_EQ(d.collection, Flags(5, false));
    EXPECT_EQ(d.newCollection, Flags(5, false));
    EXPECT_EQ(d.collectionCount, std::vector<int32_t>(5, 0));
}

TEST_F(MachineDataTest, UpgradeLeavesLongerListsAndRepairsListsOutOfStep) {
    CreateAll();
    SaveMachineData& d = gm->user.myMachineData[2];  // 3 prizes, 4 claws, 3 boxes, 1 colour
    d.colorUnlock = {true, true, false};  // longer than the table: left as it is
    d.newColor = {false, false, false};
    d.newClaw.resize(1);            // out of step with clawUnlock (an edited file)
    d.newPrize.clear();
    d.currentMission.clear();       // a file without the mission array

    gm->UpgradeMachineData();

    EXPECT_EQ(d.colorUnlock, (std::vector<bool>{true, true, false}));
    // Neither list is cut back to the single colour in the table, so saved flags beyond it are
    // kept.
    EXPECT_EQ(d.newColor, Flags(3, false));
    EXPECT_EQ(d.clawUnlock, (std::vector<bool>{false, true, false, true}));
    // One mark was left against four claws. The three refilled ones are true even for claws that
    // were already in the save, and clawUnlock itself does not change.
    EXPECT_EQ(d.newClaw, (std::vector<bool>{false, true, true, true}));
    // The same from an empty list: all three prizes come back marked as new.
    EXPECT_EQ(d.newPrize, Flags(3, true));
    // The upgrade restores the three mission slots that a created entry has.
    EXPECT_EQ(d.currentMission.size(), 3u);
}

TEST_F(MachineDataTest, StartingUnlocksApplyOnceUntilCheckPrizeIsSet) {
    // Each machine with 18 prizes, as the game has them.
    for (size_t i = 0; i < 2; ++i) Machine(i).prizes.assign(18, Prize{});
    // Must follow the new prize tables, since the length of each saved list is taken from them.
    CreateAll();
    gm->user.myMachineData[0].prizeUnlock[5] = true;  // bought by the player
    gm->user.myMachineData[0].prizeUnlock[3] = false;

    gm->ApplyStartingPrizeUnlocks();

    std::vector<bool> machine0 = Flags(18, false), machine1 = Flags(18, false);
    // Prizes 3, 12 and 13 are the fixed unlocks of machine 0, and 5 is the bought one, so the step
    // adds unlocks without clearing others. Machine 1 gets 3, 6 and 7.
    for (size_t i : {3, 5, 12, 13}) machine0[i] = true;
    for (size_t i : {3, 6, 7}) machine1[i] = true;
    EXPECT_EQ(gm->user.myMachineData[0].prizeUnlock, machine0);
    EXPECT_EQ(gm->user.myMachineData[1].prizeUnlock, machine1);
    // Machine 2 has no fixed unlocks and keeps its configured flags.
    EXPECT_EQ(gm->user.myMachineData[2].prizeUnlock, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(gm->user.checkPrize);

    // Set: a later start changes nothing.
    gm->user.myMachineData[0].prizeUnlock[12] = false;
    gm->ApplyStartingPrizeUnlocks();
    EXPECT_FALSE(gm->user.myMachineData[0].prizeUnlock[12]);
}

TEST_F(MachineDataTest, StartingUnlocksSkipPrizesTheTablesDoNotHave) {
    CreateAll();  // 4 and 5 prizes: only item 3 of each machine exists
    gm->ApplyStartingPrizeUnlocks();
    // Configured as true, false, true, false: prize 3 is switched on, while 12 and 13 lie past the
    // four prizes and are passed over without growing the list.
    EXPECT_EQ(gm->user.myMachineData[0].prizeUnlock, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(gm->user.myMachineData[1].prizeUnlock, (std::vector<bool>{false, true, false, true, true}));
    // Set even though some unlocks were passed over, so a later start does not try them again.
    EXPECT_TRUE(gm->user.checkPrize);
}

TEST_F(MachineDataTest, FirstPlayAppendsAfterExistingEntriesAndSetsTheLanguage) {
    ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
    // Machine 1 comes first on purpose: its five prizes tell the old entry from the new one for
    // machine 0, which has four.
    gm->CreateMachineData(1);
    gm->user.myMachineData[0].currentClaw = 1;
    // A reward time that is already there must survive the first-play defaults.
    gm->user.freeRewardLastTime = "12/30/2026 06:05:09";
    const LocalDateTime before = LocalNow();

    gm->ApplyFirstPlayDefaults();

    ASSERT_EQ(gm->user.myMachineData.size(), 4u);
    EXPECT_EQ(gm->user.myMachineData[0].currentClaw, 1);  // entry 0 is still the old one
    EXPECT_EQ(gm->user.myMachineData[0].prizeUnlock.size(), 5u);
    EXPECT_EQ(gm->user.myMachineData[1].prizeUnlock.size(), 4u);  // the new set: machines 0, 1, 2
    EXPECT_EQ(gm->user.myMachineData[3].prizeUnlock.size(), 3u);
    EXPECT_EQ(gm->user.language, 2);
    EXPECT_EQ(gm->user.freeRewardLastTime, "12/30/2026 06:05:09");
    std::optional<LocalDateTime> saved = ParseDateTimeText(gm->user.saveLastTime);
    ASSERT_TRUE(saved.has_value()) << gm->user.saveLastTime;
    // The saved time must lie between the clock readings taken before and after the call.
    EXPECT_GE(*saved, before);
    EXPECT_LE(*saved, LocalNow());
}

TEST_F(MachineDataTest, FirstPlayWithAnotherLanguageGivesEnglish) {
    ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
    // Starts from another value, so the 1 below has to come from the call.
    gm->user.language = 0;
    gm->ApplyFirstPlayDefaults();
    EXPECT_EQ(gm->user.language, 1);
    // No reward time was set beforehand here, and the call fills one in.
    EXPECT_FALSE(gm->user.freeRewardLastTime.empty());
}

TEST_F(MachineDataTest, ApplyPushesOwnedItemsAndEquipsTheSavedChoices) {
    ClawMachine& m = Machine(0);
    GameObject* boxHolder = GameObject::Create("ClawBox");
    // The height of 2 is checked again on the equipped box, to show that it was moved to the
    // holder.
    boxHolder->transform().SetPosition({1, 2, 3});
    m.clawBoxT = &boxHolder->transform();
    // By reference, so that the objects are stored in the machine's own table and not in copies.
    for (ClawBox& box : m.clawBoxes) {
        box.clawBoxGo = GameObject::Create("Box");
        box.clawBoxGo->SetActive(false);
    }
    m.bodyMaterial = std::make_shared<Material>();
    for (Mcolor& color : m.colors) color.color = Texture::Solid({10, 20, 30, 255});
    CreateAll();
    SaveMachineData& d = gm->user.myMachineData[0];
    d.currentClaw = 2;
    d.currentClawBox = 1;
    d.currentColor = 2;
    d.prizeUnlock = {false, true, false, true, true, true};  // longer than the table
    d.clawUnlock = {false, false, true};
    d.clawBoxUnlock = {false};  // shorter: only the first is copied
    d.colorUnlock = {false, true, true};

    gm->ApplyMachineData();

    EXPECT_EQ(m.machineInfo.currentClawid, 2);
    EXPECT_EQ(m.machineInfo.currentClawBoxId, 1);
    EXPECT_EQ(m.machineInfo.currentColorId, 2);
    std::vector<bool> prizes, claws, boxes, colors;
    for (const Prize& p : m.prizes) prizes.push_back(p.unlock);
    for (const Claws& c : m.claws) claws.push_back(c.propInfo.unlock);
    for (const ClawBox& b : m.clawBoxes) boxes.push_back(b.propInfo.unlock);
    for (const Mcolor& c : m.colors) colors.push_back(c.propInfo.unlock);
    // Only the first four of the six saved flags have a prize to go to; the rest are ignored.
    EXPECT_EQ(prizes, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(claws, (std::vector<bool>{false, false, true}));
    // Box 0 was configured as owned and takes the saved false. Box 1 has no saved flag and keeps
    // its configured false.
    EXPECT_EQ(boxes, (std::vector<bool>{false, false}));
    EXPECT_EQ(colors, (std::vector<bool>{false, true, true}));
    GameObject& equipped = *m.clawBoxes[1].clawBoxGo;
    // Box 1 is equipped although its unlock flag is false: the saved choice is applied without
    // asking whether the item is owned.
    EXPECT_TRUE(equipped.activeSelf());
    EXPECT_EQ(equipped.transform().parent(), m.clawBoxT.get());
    EXPECT_FLOAT_EQ(equipped.transform().position().y, 2.0f);
    EXPECT_FALSE(m.clawBoxes[0].clawBoxGo->activeSelf());
    EXPECT_EQ(m.bodyMaterial->mainTexture(), m.colors[2].color);
    // Applying reads the save and leaves the choices in it as they were.
    EXPECT_EQ(d.currentClawBox, 1);
    EXPECT_EQ(d.currentColor, 2);
}

}  // namespace
}  // namespace Nabtopia::Game
