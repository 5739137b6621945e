// Repair of a loaded state: each out-of-range value comes back to a safe one, and what
// was already valid is left alone.
#include "core/UserValidation.h"
#include "core/UserTestData.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Nabtopia::Game;

// One row per machine, in the order prizes, claws, claw boxes, colours. Each number is a count, so
// the first bad index equals it: in row 0, prize 18, claw 6 and colour 3 are already out of range.
const MachineTables kTables[] = {{18, 6, 10, 3}, {18, 6, 10, 3}, {33, 8, 10, 4}};

TEST(ValidateUser, LeavesAValidStateAlone) {
    User rich = NabTest::RichUser();
    // Puts two values on their upper edge: 5 is the last of six claws, and 3 the last of machine
    // 2's four colours.
    rich.myMachineData[0].currentClaw = 5;
    rich.myMachineData[2].currentColor = 3;
    const User before = rich;
    EXPECT_TRUE(ValidateUser(rich, kTables).empty());
    // An empty report alone would miss a change made without being reported, so the whole state is
    // compared too.
    EXPECT_EQ(rich, before);
}

TEST(ValidateUser, RepairsEveryValueOutOfRange) {
    // Each case breaks one field, checks its repaired value and gives the exact report line
    // expected.
    struct Case {
        const char* what;
        std::function<void(User&)> damage;
        std::function<bool(const User&)> repaired;
        const char* reported;
    };
    const std::vector<Case> cases = {
        {"coins over", [](User& u) { u.coin = 100000; }, [](const User& u) { return u.coin == 99999; }, "coin 100000 -> 99999"},
        {"coins under", [](User& u) { u.coin = -4; }, [](const User& u) { return u.coin == 0; }, "coin -4 -> 0"},
        {"language 7", [](User& u) { u.language = 7; }, [](const User& u) { return u.language == 1; }, "language 7 -> 1"},
        {"language -1", [](User& u) { u.language = -1; }, [](const User& u) { return u.language == 1; }, "language -1 -> 1"},
        {"machine 3", [](User& u) { u.currMachineId = 3; }, [](const User& u) { return u.currMachineId == 0; },
         "currMachineId 3 -> 0"},
        {"claw", [](User& u) { u.myMachineData[1].currentClaw = 6; },
         [](const User& u) { return u.myMachineData[1].currentClaw == 0; }, "myMachineData[1].currentClaw 6 -> 0"},
        {"claw box", [](User& u) { u.myMachineData[2].currentClawBox = -2; },
         [](const User& u) { return u.myMachineData[2].currentClawBox == 0; }, "myMachineData[2].currentClawBox -2 -> 0"},
        {"colour", [](User& u) { u.myMachineData[0].currentColor = 3; },
         [](const User& u) { return u.myMachineData[0].currentColor == 0; }, "myMachineData[0].currentColor 3 -> 0"},
        {"mission prize", [](User& u) { u.myMachineData[0].currentMission[2].prizeIndex = 18; },
         [](const User& u) { return u.myMachineData[0].currentMission[2].prizeIndex == 0; },
         "myMachineData[0].currentMission[2].prizeIndex 18 -> 0"},
    };
    for (const Case& c : cases) {
        // A fresh state per case, so damage from one cannot add to the next one's report.
        User u = NabTest::RichUser();
        c.damage(u);
        const std::vector<std::string> repaired = ValidateUser(u, kTables);
        EXPECT_TRUE(c.repaired(u)) << c.what;
        // Exactly one line shows that nothing else was touched, and stopping here keeps the index
        // below from reading an empty list.
        ASSERT_EQ(repaired.size(), 1u) << c.what;
        EXPECT_EQ(repaired[0], c.reported) << c.what;
    }
}

// Entries past the machines, and a file with fewer entries than machines, are for the
// upgrade to grow; validation only reads what is there.
TEST(ValidateUser, OnlyLooksAtEntriesThatHaveAMachine) {
    User u = NabTest::RichUser();
    u.myMachineData[2].currentClaw = 99;
    // RichUser selects machine 2, which two tables do not cover; left so, it would be reported and
    // hide what is tested, that claw 99 in the third entry is ignored.
    u.currMachineId = 1;
    EXPECT_TRUE(ValidateUser(u, std::span(kTables, 2)).empty());
    u.myMachineData.resize(1);
    // Machine 2 passes with one entry left, since the selection is checked against the three
    // tables, not the entries.
    u.currMachineId = 2;
    EXPECT_TRUE(ValidateUser(u, kTables).empty());
}

}  // namespace
