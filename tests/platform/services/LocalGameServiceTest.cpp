/*
 * Runs a LocalGameService against a throwaway folder and checks both its answers and the files it
 * leaves behind. The fixture owns the folder, the engine and the time stamp that serves as the
 * service's clock, and opening a second service on the same fixture stands for a new run of the
 * game. Slot requests answer through callbacks, so a test must run a frame after a request before
 * it looks at the result. Achievements and leaderboards are reported and read directly, with no
 * frame in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/ServicesTestSupport.h"

namespace Nabtopia::Platform {
namespace {

using Testing::ScratchFolder;

// Member order matters: services is bound from engine, so engine must be declared first, and dir
// is destroyed last, once the engine is gone. The service's clock keeps a pointer to this fixture,
// so the fixture must stay in place and outlive each service it opens.
struct Fixture {
    ScratchFolder dir;
    Engine engine;
    Services& services = Services::Of(engine);
    std::unique_ptr<LocalGameService> Open() {
        auto s = std::make_unique<LocalGameService>(services, dir.path(), dir / "slots");
        // The stamp is read when the service asks for the time, so changing f.stamp dates later
        // saves without reopening the service.
        s->now = [this] { return stamp; };
        return s;
    }
    std::string stamp = "2026-12-30T12:00:00";
};

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Sends one commit, checks that the callback did not run inside the call, then runs a single frame
// and returns the metadata that came with the answer. The callback writes to locals by reference,
// so the answer has to arrive within that frame.
SavedGameMetadata Commit(Fixture& f, LocalGameService& s, const std::string& name, std::vector<uint8_t> bytes,
                         ServiceStatus expect = ServiceStatus::Success) {
    SavedGameMetadata slot;
    slot.name = name;
    slot.description = "Saved game at " + f.stamp;
    slot.playedTime = 42;
    slot.details = {{"coins", 120}, {"score", 7}, {"machines", 3}};
    SavedGameMetadata out;
    // NotFound is a status that no caller expects here, so a missing answer cannot pass for the
    // right one.
    ServiceStatus status = ServiceStatus::NotFound;
    bool called = false;
    s.CommitSavedGame(slot, bytes, [&](ServiceStatus st, const SavedGameMetadata& m) {
        status = st;
        out = m;
        called = true;
    });
    EXPECT_FALSE(called) << "answers come on a later frame";
    f.engine.RunFrames(1);
    EXPECT_TRUE(called);
    EXPECT_EQ(status, expect) << ToString(status);
    return out;
}

TEST(LocalGameServiceTest, ACommittedSlotReadsBackItsExactBytesAndDetailsInANewRun) {
    Fixture f;
    // The zeros in the middle and the 255 would expose text handling that stops at a null byte or
    // alters high values.
    std::vector<uint8_t> save = {0, 1, 2, 255, 0, 7};
    {
        // The inner scope destroys the first service before the second one opens the same folder.
        auto s = f.Open();
        Commit(f, *s, "NabTopia", save);
        EXPECT_EQ(Testing::ReadText(f.dir / "slots/NabTopia.dat"), std::string(save.begin(), save.end()));
    }
    auto s = f.Open();
    SavedGameMetadata opened;
    s->OpenSavedGame("NabTopia", [&](ServiceStatus st, const SavedGameMetadata& m) {
        EXPECT_EQ(st, ServiceStatus::Success);
        opened = m;
    });
    f.engine.RunFrames(1);
    EXPECT_TRUE(opened.exists);
    EXPECT_EQ(opened.savedAt, "2026-12-30T12:00:00");
    EXPECT_EQ(opened.playedTime, 42);
    EXPECT_EQ(opened.details.at("coins"), 120);
    EXPECT_EQ(opened.sizeBytes, 6);
    std::vector<uint8_t> read;
    s->ReadSavedGame(opened, [&](ServiceStatus st, const std::vector<uint8_t>& b) {
        EXPECT_EQ(st, ServiceStatus::Success);
        read = b;
    });
    f.engine.RunFrames(1);
    EXPECT_EQ(read, save);
}

TEST(LocalGameServiceTest, TheListIsNewestFirstLimitedAndDeleteRemovesASlot) {
    Fixture f;
    auto s = f.Open();
    // The stamps are out of order on purpose: c is committed last but is the oldest. Newest first
    // gives b, a, c, and the limit of 2 leaves b, a.
    const char* stamps[] = {"2026-01-02T10:00:00", "2026-03-01T09:00:00", "2025-12-31T23:59:59"};
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        f.stamp = stamps[i];
        Commit(f, *s, names[i], Bytes("x"));
    }
    std::vector<std::string> listed;
    s->ListSavedGames(2, [&](ServiceStatus, const std::vector<SavedGameMetadata>& slots) {
        for (auto& m : slots) listed.push_back(m.name);
    });
    f.engine.RunFrames(1);
    EXPECT_EQ(listed, (std::vector<std::string>{"b", "a"}));

    // Both start at DataError, which neither delete should give. The two requests are queued
    // before the same frame, so the first must have removed the slot by the time the second is
    // answered.
    ServiceStatus deleted = ServiceStatus::DataError, again = ServiceStatus::DataError;
    s->DeleteSavedGame("b", [&](ServiceStatus st) { deleted = st; });
    s->DeleteSavedGame("b", [&](ServiceStatus st) { again = st; });
    f.engine.RunFrames(1);
    EXPECT_EQ(deleted, ServiceStatus::Success);
    EXPECT_EQ(again, ServiceStatus::NotFound);
    EXPECT_FALSE(std::filesystem::exists(f.dir / "slots/b.json"));
}

TEST(LocalGameServiceTest, RefusedRequestsTouchNoFile) {
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        ServiceStatus expect;
    };
    // All but the last case have a name that is refused as BadRequest. The last has a good name
    // but no bytes, which is a DataError instead.
    const Case cases[] = {
        {"../player", Bytes("x"), ServiceStatus::BadRequest},
        {"a/b", Bytes("x"), ServiceStatus::BadRequest},
        {".hidden", Bytes("x"), ServiceStatus::BadRequest},
        {"", Bytes("x"), ServiceStatus::BadRequest},
        {std::string(65, 'n'), Bytes("x"), ServiceStatus::BadRequest},
        {"slot name", Bytes("x"), ServiceStatus::BadRequest},
        {"NabTopia", {}, ServiceStatus::DataError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's files from hiding or causing another's
        // failure.
        Fixture f;
        auto s = f.Open();
        Commit(f, *s, c.name, c.bytes, c.expect);
        EXPECT_FALSE(std::filesystem::exists(f.dir / "slots"));
        // From inside slots, "../player" would land here, one level up.
        EXPECT_FALSE(std::filesystem::exists(f.dir / "player.dat"));
    }
}

TEST(LocalGameServiceTest, AFolderThatCannotBeWrittenGivesAStorageErrorAndMissingSlotsAreNotFound) {
    Log::SetQuiet(true);
    Fixture f;
    // A plain file takes the name of the slots folder, so the folder cannot be created. The
    // temporary stream closes at the end of this statement, before the service opens.
    std::ofstream(f.dir / "slots") << "a file where the folder should be";
    auto s = f.Open();
    Commit(f, *s, "NabTopia", Bytes("save"), ServiceStatus::StorageError);

    SavedGameMetadata missing;
    missing.name = "gone";
    // Starts at Success so that a read that never answers fails the check below.
    ServiceStatus status = ServiceStatus::Success;
    s->ReadSavedGame(missing, [&](ServiceStatus st, const std::vector<uint8_t>&) { status = st; });
    f.engine.RunFrames(1);
    EXPECT_EQ(status, ServiceStatus::NotFound);
    Log::SetQuiet(false);
}

TEST(LocalGameServiceTest, AchievementsCompleteAtOneHundredAndKeepTheirFirstDateAcrossRuns) {
    Fixture f;
    {
        auto s = f.Open();
        s->ReportAchievementProgress("m0_p3", 99);
        s->ReportAchievementProgress("m0_p4", 100);
        // The second report of 100 comes under a later date, which must not replace the first one.
        f.stamp = "2027-01-01T00:00:00";
        s->ReportAchievementProgress("m0_p4", 100);
    }
    auto s = f.Open();
    // An unknown id still gets an entry, locked, and the states come back in the order of the ids
    // asked for.
    auto states = s->Achievements({"m0_p3", "m0_p4", "unknown"});
    ASSERT_EQ(states.size(), 3u);
    EXPECT_FALSE(states[0].unlocked);
    EXPECT_TRUE(states[1].unlocked);
    EXPECT_EQ(states[1].unlockedAt, "2026-12-30T12:00:00");
    EXPECT_FALSE(states[2].unlocked);
}

TEST(LocalGameServiceTest, BoardsKeepTheBestDistinctValuesHighestFirst) {
    Fixture f;
    {
        auto s = f.Open();
        // Thirteen reports with 30 given twice make twelve distinct values. The board keeps ten,
        // so 1 and 0 drop off the end.
        for (int v : {5, 30, 12, 30, 1, 2, 3, 4, 6, 7, 8, 9, 0}) s->ReportScore("score", v);
        s->ReportScore("combo", 4);
    }
    auto s = f.Open();
    std::vector<int64_t> values;
    for (auto& e : s->Leaderboard("score")) values.push_back(e.value);
    EXPECT_EQ(values, (std::vector<int64_t>{30, 12, 9, 8, 7, 6, 5, 4, 3, 2}));
    ASSERT_EQ(s->Leaderboard("combo").size(), 1u);
    EXPECT_EQ(s->Leaderboard("combo")[0].reachedAt, "2026-12-30T12:00:00");
    EXPECT_TRUE(s->Leaderboard("none").empty());
}

TEST(LocalGameServiceTest, ADamagedProfileStartsAfreshInsteadOfFailing) {
    Log::SetQuiet(true);
    Fixture f;
    std::ofstream(f.dir / "achievements.json") << "{not json";
    // This file parses but holds wrong types: the entry with a text value is dropped, while its
    // neighbour with 3 is kept.
    std::ofstream(f.dir / "leaderboards.json") << R"({"score": [{"value": "high"}, {"value": 3}], "x": 5})";
    auto s = f.Open();
    EXPECT_FALSE(s->Achievements({"a"})[0].unlocked);
    ASSERT_EQ(s->Leaderboard("score").size(), 1u);
    EXPECT_EQ(s->Leaderboard("score")[0].value, 3);
    // A new report must still reach the file after the damaged one was read, and it does so
    // without a frame or a closed service.
    s->ReportAchievementProgress("a", 100);
    EXPECT_NE(Testing::ReadText(f.dir / "achievements.json").find("\"a\""), std::string::npos);
    Log::SetQuiet(false);
}

TEST(LocalGameServiceTest, WithoutADataFolderSlotsLiveInMemory) {
    Fixture f;
    LocalGameService s(f.services, "", "");
    s.now = [] { return std::string("2026-12-30T12:00:00"); };
    Commit(f, s, "NabTopia", Bytes("mem"));
    std::vector<uint8_t> read;
    SavedGameMetadata m;
    // The name alone is enough to find the slot for reading.
    m.name = "NabTopia";
    s.ReadSavedGame(m, [&](ServiceStatus, const std::vector<uint8_t>& b) { read = b; });
    f.engine.RunFrames(1);
    EXPECT_EQ(read, Bytes("mem"));
    EXPECT_TRUE(std::filesystem::is_empty(f.dir.path()));
}

}  // namespace
}  // namespace Nabtopia::Platform
