/*
 * Checks that the NRBF writer reproduces the runtime's own streams byte for byte and turns away
 * graphs it cannot encode. Some tests push existing bytes through Read and Write and compare the
 * two ends; others build a Graph by hand, write it, and then look at single bytes or read the
 * stream back for ids and counts. Read and Write return either a value or an error, so ok() is
 * tested before value() is taken.
 */
#include "nrbf/GraphTestSupport.h"
#include "nrbf/MonoPeer.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

#include <gtest/gtest.h>

namespace {

using namespace NabTest;
using namespace Nabtopia::Nrbf;

fs::path CorpusDir() { return fs::path(NAB_FIXTURES_DIR) / "nrbf" / "corpus"; }

// Throws with the reader's or writer's message, so a failure ends the calling test with its cause
// and is not mistaken for a difference in bytes.
std::vector<uint8_t> Rewrite(const std::vector<uint8_t>& bytes) {
    auto read = Read(bytes);
    if (!read.ok()) {
        throw std::runtime_error(read.error().message);
    }
    auto written = Write(read.value());
    if (!written.ok()) {
        throw std::runtime_error(written.error().message);
    }
    return written.value();
}

TEST(NrbfWriter, RewritesThePeersFilesByteForByte) {
    for (const char* name : {"general.bin", "user-fresh.bin", "user-full.bin", "user-capacities.bin", "user-nulls.bin"}) {
        std::vector<uint8_t> bytes = ReadBytes(CorpusDir() / name);
        EXPECT_EQ(Rewrite(bytes), bytes) << name;
    }
}

std::shared_ptr<ClassLayout> Holder(std::vector<std::string> members, const TypeRef& type) {
    auto layout = std::make_shared<ClassLayout>();
    layout->name = "Game.Holder";
    layout->library = "Game";
    layout->memberNames = std::move(members);
    // Sized from the layout's own list, because members has already been moved from.
    layout->memberTypes.assign(layout->memberNames.size(), type);
    return layout;
}

// Each lookup of a referenced object advances the id counter, except a repeat of the one
// just before; libraries take ids from the same counter.
TEST(NrbfWriter, NumbersObjectsAsTheFormatterDoes) {
    Graph g;
    auto leaf = std::make_shared<ClassLayout>();
    // Having no members gives this class's repeat records a fixed size, and having no library
    // leaves "Game" as the one library that takes an id.
    leaf->name = "System.Leaf";
    NodeIndex x = g.AddClass(leaf, {});
    NodeIndex y = g.AddClass(leaf, {});
    NodeIndex z = g.AddClass(leaf, {});
    g.root = g.AddClass(Holder({"a", "b", "c", "d", "e"}, TypeRef::SystemClass("System.Leaf")),
                        {Value::Ref(x), Value::Ref(x), Value::Ref(y), Value::Ref(x), Value::Ref(z)});
    auto bytes = Write(g);
    ASSERT_TRUE(bytes.ok());
    auto back = Read(bytes.value());
    ASSERT_TRUE(back.ok()) << back.error().message;
    const Graph& r = back.value();
    std::vector<int32_t> ids;
    for (const char* m : {"a", "c", "e"}) {
        ids.push_back(r.At(Ref(Member(r, r.root, m))).streamId);
    }
    // "a" gives x id 3, "b" repeats x and costs nothing, "c" gives y id 4, "d" finds x again after
    // y and uses up 5, so "e" gives z id 6.
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 4, 6}));  // 1 root, 2 library, 5 spent on "d"
    EXPECT_EQ(r.At(r.root).streamId, 1);
    // Later objects of a class reuse the first one's description.
    EXPECT_EQ(bytes.value()[bytes.value().size() - 10], static_cast<uint8_t>(RecordType::ClassWithId));
}

TEST(NrbfWriter, FoldsNullRunsIntoOneRecord) {
    struct Case {
        size_t nulls;
        std::vector<uint8_t> record;
    };
    // One null is record 10 alone; up to 255 the count fits the single byte after 13; from 256 on,
    // 14 carries four bytes, low byte first, so 70000 = 0x11170 becomes 70 11 01 00.
    const std::vector<Case> cases = {
        {1, {10}},
        {2, {13, 2}},
        {255, {13, 255}},
        {256, {14, 0x00, 0x01, 0x00, 0x00}},
        {70000, {14, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        Graph g;
        std::vector<Value> items(c.nulls);
        items.push_back(Value::Int32(1));
        g.root = g.AddArray(TypeRef::Object(), std::move(items));
        auto bytes = Write(g);
        ASSERT_TRUE(bytes.ok());
        // header 17, ArraySingleObject 9, then the null record and the boxed Int32
        std::vector<uint8_t> expected = c.record;
        // 8, 8 opens a boxed primitive of type Int32, 1 0 0 0 is its value, and 11 ends the
        // message.
        expected.insert(expected.end(), {8, 8, 1, 0, 0, 0, 11});
        EXPECT_EQ(std::vector<uint8_t>(bytes.value().begin() + 26, bytes.value().end()), expected) << c.nulls;
        ReaderOptions roomy;
        roomy.maxMemory = size_t{64} << 20;  // more nulls than a stream this short may hold by default
        auto back = Read(bytes.value(), roomy);
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_EQ(back.value().At(back.value().root).AsArray()->items.size(), c.nulls + 1);
    }
}

TEST(NrbfWriter, RefusesGraphsNoStreamCanHold) {
    auto pointLayout = Holder({"self"}, TypeRef::Class("Game.Point", "Game"));
    {
        Graph g;  // a value type inside itself
        g.root = g.AddClass(pointLayout, {Value::Null()}, true);
        // The node's index is known once AddClass returns, so the member starts as null and is
        // pointed at its own node here.
        g.nodes[g.root].AsClass()->members[0] = Value::Ref(g.root);
        Graph outer;
        outer = g;
        // The copied graph keeps its node indices, so g.root names the same node in outer.
        outer.root = outer.AddClass(pointLayout, {Value::Ref(g.root)});
        auto bytes = Write(outer);
        ASSERT_FALSE(bytes.ok());
        EXPECT_NE(bytes.error().message.find("contains itself"), std::string::npos) << bytes.error().message;
    }
    {
        Graph g;
        g.root = g.AddArray(TypeRef::Primitive(PrimitiveType::Int32), {Value::Int32(1), Value::Bool(true)});
        auto bytes = Write(g);
        ASSERT_FALSE(bytes.ok());
        EXPECT_NE(bytes.error().message.find("item 1 of a Int32 array is not a Int32"), std::string::npos)
            << bytes.error().message;
    }
    {
        Graph g;
        g.root = g.AddClass(Holder({"a"}, TypeRef::Object()), {Value::Ref(42)});
        auto bytes = Write(g);
        ASSERT_FALSE(bytes.ok());
        EXPECT_NE(bytes.error().message.find("node 42 does not exist"), std::string::npos) << bytes.error().message;
    }
}

// The runtime reads what we write and, writing it again, produces the same bytes.
TEST(NrbfWriter, PeerRewritesOurStreamIdentically) {
    NAB_REQUIRE_MONO();
    fs::path dir = MonoPeer::WorkDir("writer-live");
    MonoPeer::Call({"general", (dir / "theirs.bin").string()});
    std::vector<uint8_t> ours = Rewrite(ReadBytes(dir / "theirs.bin"));
    EXPECT_EQ(ours, ReadBytes(dir / "theirs.bin"));
    WriteBytes(dir / "ours.bin", ours);
    MonoPeer::Call({"roundtrip", (dir / "ours.bin").string(), (dir / "again.bin").string()});
    EXPECT_EQ(ReadBytes(dir / "again.bin"), ours);
}

}  // namespace
