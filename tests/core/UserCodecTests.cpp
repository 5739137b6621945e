#include "core/UserCodec.h"
#include "core/UserTestData.h"
#include "nrbf/GraphTestSupport.h"
#include "nrbf/MonoPeer.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace NabTest;
using namespace Nabtopia::Game;
namespace Nrbf = Nabtopia::Nrbf;

fs::path Fixtures() { return fs::path(NAB_FIXTURES_DIR) / "nrbf"; }

User Decode(const std::vector<uint8_t>& bytes) {
    auto user = DecodeUser(bytes);
    if (!user.ok()) {
        throw std::runtime_error(user.error().message);
    }
    return user.value();
}

const char* const kScenarios[] = {"fresh", "start", "shared", "older", "full", "capacities", "nulls", "full-untyped", "bench"};
// The runtime's own writing of each scenario, as written with full member types.
const char* const kTypedScenarios[] = {"fresh", "start", "shared", "older", "full", "capacities", "nulls", "bench"};
// The scenarios the game can build the same way (UserTestData.h).
const char* const kTwinScenarios[] = {"fresh", "start", "shared", "older"};

// Files the runtime wrote: fresh and starting states, a text in two fields, an older
// file, played states, odd capacities, null texts and lists, and records written
// without member types. Every value comes out, null apart from "", shared texts shared,
// and each list's capacity and change count.
TEST(UserCodec, ReadsTheRuntimesFiles) {
    for (const char* name : kScenarios) {
        std::vector<uint8_t> bytes = ReadBytes(Fixtures() / "corpus" / ("user-" + std::string(name) + ".bin"));
        auto user = DecodeUser(bytes);
        ASSERT_TRUE(user.ok()) << name << ": " << user.error().message;
        const std::string expected = ReadText(Fixtures() / ("user-" + std::string(name) + ".txt"));
        EXPECT_EQ(FirstDifference(expected, DumpUser(user.value())), "") << name;
    }
}

// Reading and writing again gives the runtime's file back byte for byte, whatever
// capacities, change counts, nulls and shared texts it holds.
TEST(UserCodec, ReadThenWriteGivesTheRuntimesFileBack) {
    for (const char* name : kTypedScenarios) {
        std::vector<uint8_t> bytes = ReadBytes(Fixtures() / "corpus" / ("user-" + std::string(name) + ".bin"));
        EXPECT_EQ(EncodeUser(Decode(bytes)), bytes) << name;
    }
}

// The same state made by the game (lists grown one item at a time, "" as the one empty
// literal, a text assigned from another field) is written as the runtime writes it.
TEST(UserCodec, WritesWhatTheRuntimeWrites) {
    for (const char* name : kTwinScenarios) {
        const User ours = ScenarioUser(name);
        EXPECT_EQ(FirstDifference(ReadText(Fixtures() / ("user-" + std::string(name) + ".txt")), DumpUser(ours)), "")
            << name;
        EXPECT_EQ(EncodeUser(ours), ReadBytes(Fixtures() / "corpus" / ("user-" + std::string(name) + ".bin"))) << name;
    }
}

TEST(UserCodec, KeepsNullApartFromEmptyAndSharedTextsShared) {
    User u = ScenarioUser("older");
    u.saveLastTime = "";
    Nrbf::Graph g = Nrbf::Read(EncodeUser(u)).value();
    EXPECT_EQ(Text(g, Member(g, g.root, "saveLastTime")), "");
    EXPECT_TRUE(Member(g, g.root, "freeRewardLastTime").IsNull());

    User back = Decode(EncodeUser(ScenarioUser("shared")));
    EXPECT_EQ(back.saveLastTime.Identity(), back.freeRewardLastTime.Identity());
    back.freeRewardLastTime = "12/30/2026 06:05:09";  // the same text, another object
    EXPECT_NE(back.saveLastTime.Identity(), back.freeRewardLastTime.Identity());
    g = Nrbf::Read(EncodeUser(back)).value();
    EXPECT_NE(Ref(Member(g, g.root, "saveLastTime")), Ref(Member(g, g.root, "freeRewardLastTime")));
}

// A list the game changed after reading goes on from the shape it had: it grows by
// doubling from its stored capacity and counts the items added.
TEST(UserCodec, ChangedListsGoOnFromTheirStoredShape) {
    User u = Decode(ReadBytes(Fixtures() / "corpus" / "user-capacities.bin"));
    StoredList<bool>& unlock = u.myMachineData[0].prizeUnlock;  // capacity 10, 3 items
    ASSERT_EQ(unlock.Capacity(), 10);
    const int32_t version = unlock.Version();
    for (int i = 0; i < 8; ++i) unlock.push_back(true);
    EXPECT_EQ(unlock.Capacity(), 20);
    EXPECT_EQ(unlock.Version(), version + 8);
    StoredList<CurrentPrizeInfo>& cabinet = u.myMachineData[0].currentPrize;  // capacity 16, 1 item
    const int32_t cabinetVersion = cabinet.Version();
    cabinet.clear();
    EXPECT_EQ(cabinet.Capacity(), 16);
    EXPECT_EQ(cabinet.Version(), cabinetVersion + 1);
    User again = Decode(EncodeUser(u));
    EXPECT_EQ(again, u);
    EXPECT_EQ(DumpUser(again), DumpUser(u));
}

TEST(UserCodec, RoundTripsEveryField) {
    User rich = RichUser();
    EXPECT_EQ(Decode(EncodeUser(rich)), rich);
    EXPECT_EQ(DumpUser(Decode(EncodeUser(rich))), DumpUser(rich));
}

TEST(UserCodec, WritesUnsetTextsAndMissionsAsNull) {
    User u;
    u.myMachineData.emplace_back();  // a machine entry not yet set up: no missions
    u.freeRewardLastTime = "12/30/2026 06:05:09";
    auto graph = Nrbf::Read(EncodeUser(u));
    ASSERT_TRUE(graph.ok());
    const Nrbf::Graph& g = graph.value();
    EXPECT_TRUE(Member(g, g.root, "saveLastTime").IsNull());
    EXPECT_EQ(Text(g, Member(g, g.root, "freeRewardLastTime")), "12/30/2026 06:05:09");
    NodeIndex machines = Ref(Member(g, Ref(Member(g, g.root, "myMachineData")), "_items"));
    EXPECT_TRUE(Member(g, Ref(g.At(machines).AsArray()->items[0]), "currentMission").IsNull());
}

// A damaged save: take a real one, change one thing, and the error names it and where.
struct Damage {
    const char* name;
    std::function<void(Nrbf::Graph&)> apply;
    const char* message;
};

Nrbf::ClassLayout& OwnLayout(Nrbf::Graph& g, NodeIndex node) {
    Nrbf::ClassObject& c = *g.nodes[node].AsClass();
    auto copy = std::make_shared<Nrbf::ClassLayout>(*c.layout);
    c.layout = copy;
    return *copy;
}

NodeIndex FirstMachine(const Nrbf::Graph& g) {
    NodeIndex items = Ref(Member(g, Ref(Member(g, g.root, "myMachineData")), "_items"));
    return Ref(g.At(items).AsArray()->items[0]);
}

Nrbf::Value& MemberRef(Nrbf::Graph& g, NodeIndex node, const std::string& name) {
    auto& c = *g.nodes[node].AsClass();
    return c.members[static_cast<size_t>(c.layout->IndexOf(name))];
}

TEST(UserCodec, NamesWhatIsWrongInADamagedSave) {
    using Nrbf::PrimitiveType;
    using Nrbf::TypeRef;
    const std::vector<Damage> damages = {
        {"missing member", [](Nrbf::Graph& g) { OwnLayout(g, g.root).memberNames[3] = "coins"; },
         "User: member 'coin' is missing"},
        {"wrong member type",
         [](Nrbf::Graph& g) {
             OwnLayout(g, g.root).memberTypes[0] = TypeRef::Primitive(PrimitiveType::Int64);
             MemberRef(g, g.root, "score") = Nrbf::Value::Int64(5);
         },
         "User.score: expected Int32, found a Int64 value"},
        {"wrong root class", [](Nrbf::Graph& g) { OwnLayout(g, g.root).name = "Nabtopia.Game.Player"; },
         "User: expected Nabtopia.Game.User, found object 1 (Nabtopia.Game.Player)"},
        {"text of wrong type",
         [](Nrbf::Graph& g) {
             OwnLayout(g, g.root).memberTypes[20] = TypeRef::Object();
             MemberRef(g, g.root, "saveLastTime") = MemberRef(g, g.root, "myMachineData");
         },
         "User.saveLastTime: expected String, found object"},
        {"list size past its items",
         [](Nrbf::Graph& g) { MemberRef(g, Ref(MemberRef(g, FirstMachine(g), "prizeUnlock")), "_size") = Nrbf::Value::Int32(99); },
         "User.myMachineData[0].prizeUnlock._size: 99 is outside 0..32"},
        {"negative list size",
         [](Nrbf::Graph& g) { MemberRef(g, Ref(MemberRef(g, FirstMachine(g), "collectionCount")), "_size") = Nrbf::Value::Int32(-1); },
         "User.myMachineData[0].collectionCount._size: -1 is outside 0..32"},
        {"null machine",
         [](Nrbf::Graph& g) {
             NodeIndex items = Ref(Member(g, Ref(Member(g, g.root, "myMachineData")), "_items"));
             g.nodes[items].AsArray()->items[1] = Nrbf::Value::Null();
         },
         "User.myMachineData[1]: expected Nabtopia.Game.SaveMachineData, found null"},
        {"list of the wrong items",
         [](Nrbf::Graph& g) {
             MemberRef(g, FirstMachine(g), "newPrize") = MemberRef(g, FirstMachine(g), "collectionCount");
         },
         "User.myMachineData[0].newPrize: expected a list of System.Boolean, found object"},
        {"prize rotation of the wrong class",
         [](Nrbf::Graph& g) {
             NodeIndex prizes = Ref(Member(g, Ref(MemberRef(g, FirstMachine(g), "currentPrize")), "_items"));
             NodeIndex prize = Ref(g.At(prizes).AsArray()->items[0]);
             OwnLayout(g, Ref(Member(g, prize, "rotation"))).name = "Nabtopia.Game.Vector3Serializer";
         },
         "User.myMachineData[0].currentPrize[0].rotation: expected Nabtopia.Game.QuaternionSerializer"},
    };
    const std::vector<uint8_t> good = ReadBytes(Fixtures() / "corpus" / "user-full.bin");
    for (const Damage& d : damages) {
        Nrbf::Graph g = Nrbf::Read(good).value();
        d.apply(g);
        auto bytes = Nrbf::Write(g);
        ASSERT_TRUE(bytes.ok()) << d.name << ": " << bytes.error().message;
        auto user = DecodeUser(bytes.value());
        ASSERT_FALSE(user.ok()) << d.name;
        EXPECT_NE(user.error().message.find(d.message), std::string::npos) << d.name << ": " << user.error().message;
        EXPECT_GT(user.error().offset, 0u) << d.name;
        EXPECT_LT(user.error().offset, bytes.value().size()) << d.name;
        EXPECT_EQ(user.error().message.rfind("offset " + std::to_string(user.error().offset) + ": ", 0), 0u);
    }
}

// One machine entry referenced from thousands of list slots would multiply into
// gigabytes if each reference were copied without limit.
TEST(UserCodec, SharedEntriesCannotMultiplyMemory) {
    Nrbf::Graph g = Nrbf::Read(EncodeUser(User{})).value();
    User big;
    big.myMachineData.resize(1);
    big.myMachineData[0].prizeUnlock.assign(20000, true);
    Nrbf::Graph one = Nrbf::Read(EncodeUser(big)).value();
    NodeIndex listNode = Ref(Member(one, one.root, "myMachineData"));
    NodeIndex items = Ref(Member(one, listNode, "_items"));
    Nrbf::Value entry = one.nodes[items].AsArray()->items[0];
    one.nodes[items].AsArray()->items.assign(4096, entry);
    one.nodes[items].AsArray()->lengths = {4096};
    MemberRef(one, listNode, "_size") = Nrbf::Value::Int32(4096);
    auto bytes = Nrbf::Write(one);
    ASSERT_TRUE(bytes.ok());
    ASSERT_LT(bytes.value().size(), 60000u);
    auto user = DecodeUser(bytes.value());
    ASSERT_FALSE(user.ok());
    EXPECT_NE(user.error().message.find("more items than a stream of this size can describe"), std::string::npos)
        << user.error().message;
}

TEST(UserCodec, ConversionsGiveTheStoredValues) {
    Vector3Serializer v{1.5f, -2.f, 3.25f};
    QuaternionSerializer q{0.f, 0.f, 2.f, 2.f};  // not normalised on the way out
    EXPECT_EQ(v.V3().x, 1.5f);
    EXPECT_EQ(v.V3().y, -2.f);
    EXPECT_EQ(v.V3().z, 3.25f);
    EXPECT_EQ(q.Q().z, 2.f);
    EXPECT_EQ(q.Q().w, 2.f);
}

}  // namespace
