/*
 * Tests the stream reader from several sides: stored streams read into a graph with known values,
 * hand-built faulty streams with a fixed error text and byte offset, and mass damage where only
 * the kind of outcome is checked. GeneralGraph reads one stored stream anew for each test, which
 * then walks it with Member, Ref, Text and Items. BadStreams supplies the table that
 * ReportsWhatIsWrongAndWhere runs through. The other tests cover nesting depth, member types
 * supplied by the caller, memory limits and a stream freshly written by Mono.
 */
#include "nrbf/GraphTestSupport.h"
#include "nrbf/MonoPeer.h"
#include "nrbf/Reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace NabTest;
using namespace Nabtopia::Nrbf;

std::vector<uint8_t> Corpus(const std::string& name) {
    return ReadBytes(fs::path(NAB_FIXTURES_DIR) / "nrbf" / "corpus" / name);
}

// The peer's graph of every record kind and primitive type, as the runtime wrote it.
class GeneralGraph : public ::testing::Test {
protected:
    void SetUp() override {
        auto read = Read(Corpus("general.bin"));
        // A fatal failure in SetUp keeps the test body from running, so no test walks an empty
        // graph.
        ASSERT_TRUE(read.ok()) << read.error().message;
        g = std::move(read.value());
    }
    const Value& M(const std::string& name) { return Member(g, g.root, name); }
    Graph g;
};

TEST_F(GeneralGraph, ReadsEveryPrimitiveType) {
    EXPECT_EQ(g.At(g.root).AsClass()->layout->name, "Nabtopia.NrbfPeer.Everything");
    EXPECT_EQ(g.At(g.root).AsClass()->layout->library,
              "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_TRUE(M("b").IsPrimitive(PrimitiveType::Boolean) && M("b").AsBool());
    EXPECT_EQ(M("by").bits, 200u);
    // The cast keeps the low 8 bits and gives them their sign back: 0xFB becomes -5.
    EXPECT_EQ(static_cast<int8_t>(M("sb").bits), -5);
    // A Char has no fixed size in the stream: U+00E9 takes C3 A9 and U+D55C takes ED 95 9C, while
    // bits holds the decoded code unit.
    EXPECT_EQ(M("ch").bits, 0xE9u);    // two UTF-8 bytes
    EXPECT_EQ(M("ch3").bits, 0xD55Cu);  // three UTF-8 bytes
    EXPECT_EQ(static_cast<int16_t>(M("i16").bits), -12345);
    EXPECT_EQ(M("u16").bits, 54321u);
    EXPECT_EQ(M("i32").AsInt32(), -123456789);
    EXPECT_EQ(M("u32").bits, 3000000000u);
    EXPECT_EQ(M("i64").AsInt64(), -1234567890123);
    EXPECT_EQ(M("u64").bits, 18000000000000000000u);
    EXPECT_EQ(M("f").AsSingle(), 1.5f);
    EXPECT_EQ(M("d").AsDouble(), -2.25);
    EXPECT_TRUE(M("dec").IsPrimitive(PrimitiveType::Decimal));
    EXPECT_EQ(g.DecimalText(M("dec")), "123.456");
    EXPECT_EQ(M("dt").bits, (uint64_t{1} << 62) | 639342075090000000u);  // kind Utc in the top bits
    EXPECT_EQ(M("ts").AsInt64(), 900000000);
    // An enum is a value type whose one member is its number.
    EXPECT_TRUE(g.At(Ref(M("mood"))).AsClass()->valueType);
    EXPECT_EQ(Member(g, Ref(M("mood")), "value__").AsInt32(), 7);
}

TEST_F(GeneralGraph, ReadsStringsNullsAndBoxedValues) {
    EXPECT_EQ(Text(g, M("s1")), "shared");
    EXPECT_EQ(Ref(M("s1")), Ref(M("s2")));  // the second use is a reference to the first
    EXPECT_TRUE(M("nul").IsNull());
    EXPECT_EQ(Text(g, M("uni")), "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88");
    // 300 is over 127, so the length is split into 7-bit groups: the low group 44 with its
    // continue bit gives 0xAC, then 300 / 128 = 2 gives 0x02.
    EXPECT_EQ(Text(g, M("longText")), std::string(300, 'x'));  // two-byte length
    EXPECT_TRUE(M("nint").IsPrimitive(PrimitiveType::Int32));  // typed primitive in a class slot
    EXPECT_EQ(M("nint").AsInt32(), 5);
    EXPECT_TRUE(M("nnull").IsNull());
    EXPECT_EQ(M("boxedInt").AsInt32(), 42);
    EXPECT_EQ(Text(g, M("boxedText")), "boxed");
    const Node& pair = g.At(Ref(M("boxedPair")));
    EXPECT_FALSE(pair.AsClass()->valueType);  // boxed: a referenced object of its own
    EXPECT_EQ(Member(g, Ref(M("boxedPair")), "a").AsInt32(), 9);
}

TEST_F(GeneralGraph, ReadsEveryArrayKind) {
    const ArrayObject& objs = Items(g, M("objs"));
    ASSERT_EQ(objs.items.size(), 10u);
    EXPECT_EQ(objs.items[0].AsInt32(), 1);
    EXPECT_EQ(Text(g, objs.items[1]), "two");
    EXPECT_TRUE(objs.items[2].IsNull() && objs.items[3].IsNull());
    EXPECT_EQ(objs.items[4].AsDouble(), 3.0);
    EXPECT_EQ(Ref(objs.items[7]), Ref(M("s1")));
    EXPECT_EQ(objs.items[8].bits, static_cast<uint64_t>('c'));
    EXPECT_TRUE(objs.items[9].IsPrimitive(PrimitiveType::Boolean));

    const ArrayObject& strs = Items(g, M("strs"));
    EXPECT_EQ(strs.element.kind, BinaryType::String);
    EXPECT_EQ(Ref(strs.items[0]), Ref(strs.items[2]));
    EXPECT_TRUE(strs.items[1].IsNull());

    const ArrayObject& jag = Items(g, M("jag"));
    EXPECT_EQ(jag.shape, BinaryArrayType::Jagged);
    EXPECT_EQ(jag.element, TypeRef::PrimitiveArray(PrimitiveType::Int32));
    EXPECT_EQ(Items(g, jag.items[0]).items[1].AsInt32(), 2);
    EXPECT_TRUE(jag.items[1].IsNull());
    EXPECT_TRUE(Items(g, jag.items[2]).items.empty());

    const ArrayObject& rect = Items(g, M("rect"));
    EXPECT_EQ(rect.shape, BinaryArrayType::Rectangular);
    EXPECT_EQ(rect.lengths, (std::vector<int32_t>{2, 3}));
    ASSERT_EQ(rect.items.size(), 6u);
    // The last dimension runs fastest: index [1,2] of this 2 by 3 array lands at 1 * 3 + 2 = 5.
    EXPECT_EQ(rect.items[5].AsInt32(), 6);  // row-major

    const ArrayObject& rectLinks = Items(g, M("rectLinks"));
    EXPECT_TRUE(rectLinks.items[0].IsNull() && rectLinks.items[1].IsNull() && rectLinks.items[3].IsNull());
    EXPECT_EQ(Text(g, Member(g, Ref(rectLinks.items[2]), "name")), "b");

    const ArrayObject& offset = Items(g, M("offset"));
    EXPECT_EQ(offset.shape, BinaryArrayType::SingleOffset);
    EXPECT_EQ(offset.lowerBounds, std::vector<int32_t>{5});
    // items counts from zero whatever the lower bound: with bound 5, items[2] is the element C#
    // code reaches as index 7.
    EXPECT_EQ(offset.items[2].AsInt32(), 13);

    const ArrayObject& pairs = Items(g, M("pairs"));
    ASSERT_EQ(pairs.items.size(), 3u);
    EXPECT_TRUE(g.At(Ref(pairs.items[1])).AsClass()->valueType);  // structs inline
    EXPECT_EQ(Member(g, Ref(pairs.items[1]), "a").AsInt32(), 5);
    EXPECT_EQ(Ref(Member(g, Ref(pairs.items[1]), "s")), Ref(M("s1")));

    const ArrayObject& links = Items(g, M("links"));
    // The second run covers indexes 4 to 298, 295 nulls. A one-byte count stops at 255, so this
    // run needs the record with a four-byte count, while the first run of 3 fits in one byte.
    ASSERT_EQ(links.items.size(), 300u);  // null runs of 3, 295: both null record kinds
    EXPECT_EQ(Ref(links.items[3]), Ref(M("ring")));
    EXPECT_EQ(Text(g, Member(g, Ref(links.items[299]), "name")), "last");
    // These are the edges of both null runs, where an off-by-one in expanding a run would show.
    for (size_t i : {0u, 2u, 4u, 298u}) {
        EXPECT_TRUE(links.items[i].IsNull()) << i;
    }

    EXPECT_EQ(Items(g, M("chars")).items[2].bits, 0xD55Cu);
    EXPECT_EQ(Items(g, M("doubles")).items[1].AsDouble(), -1e300);
    EXPECT_EQ(Items(g, M("dates")).items[1].bits, (uint64_t{2} << 62) | 639158688000000000u);
    EXPECT_EQ(g.DecimalText(Items(g, M("decimals")).items[1]), "-0.001");
    EXPECT_EQ(Items(g, M("bytes")).items[2].bits, 3u);
}

TEST_F(GeneralGraph, ResolvesCyclesAndSystemClasses) {
    NodeIndex a = Ref(M("ring"));
    NodeIndex b = Ref(Member(g, a, "next"));
    // The ring has two links, so the second must lead back to the very node it started from, not
    // to a copy.
    EXPECT_EQ(Ref(Member(g, b, "next")), a);
    EXPECT_EQ(Member(g, a, "boxed").AsDouble(), 3.5);
    EXPECT_EQ(Member(g, Ref(Member(g, b, "boxed")), "value__").AsInt32(), 1);  // boxed enum
    const ClassObject* names = g.At(Ref(M("names"))).AsClass();
    EXPECT_TRUE(names->layout->library.empty());
    // rfind with start 0 can match only at the front, which makes this a prefix test and leaves
    // the rest of the generic name, such as the library version, open.
    EXPECT_EQ(names->layout->name.rfind("System.Collections.Generic.List`1[[System.String, mscorlib", 0), 0u);
    EXPECT_EQ(Text(g, Items(g, Member(g, Ref(M("names")), "_items")).items[2]), "z");
    EXPECT_EQ(g.At(Ref(M("table"))).AsClass()->layout->name.rfind("System.Collections.Generic.Dictionary`2", 0), 0u);
}

// One faulty stream and the error it must give. The offset is often the start of the record or
// field at fault, so reporting merely where reading stopped would not pass.
struct BadStream {
    const char* name;
    Stream stream;
    const char* message;  // expected part of the error
    size_t offset;
};

// Offsets: the header takes bytes 0..16.
std::vector<BadStream> BadStreams() {
    using BT = BinaryType;
    using RT = RecordType;
    // Positions that recur below: a record type at 17, its object id at 18 to 21, further fields
    // from 22. With classOf(1, "C", "m", ...) the class name is at 22, the member count at 24, the
    // member name at 28 and its type at 30, so the member's value starts at 31.
    std::vector<BadStream> cases;
    cases.push_back({"empty", Stream{}, "the stream is empty", 0});
    cases.push_back({"no header", Stream{}.end(), "does not start with a SerializedStreamHeader", 0});
    cases.push_back({"truncated header", Stream{}.record(RT::SerializedStreamHeader).i32(1), "stream ends inside the header", 5});
    // The major version follows the type byte, root id and header id: 1 + 4 + 4 = 9.
    cases.push_back({"version", Stream{}.record(RT::SerializedStreamHeader).i32(1).i32(-1).i32(2).i32(0).end(),
                     "unsupported format version 2.0", 9});
    cases.push_back({"unknown record", Stream{}.header().u8(99), "record type 99 cannot stand at the top level", 17});
    cases.push_back({"no end", Stream{}.header().record(RT::BinaryObjectString).i32(1).text("x"), "stream ends inside a record", 24});
    cases.push_back({"string past the end", Stream{}.header().record(RT::BinaryObjectString).i32(1).u8(100).u8('x'),
                     "length 100 of a string is larger than the 1 bytes left", 22});
    // A 32-bit length fits in five 7-bit groups, so a fifth byte with its continue bit still set
    // is out of range.
    cases.push_back({"long length prefix",
                     Stream{}.header().record(RT::BinaryObjectString).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(1),
                     "length of a string is out of range", 22});
    // 1000 Int32 values need 4000 bytes, but after the type code at 26 only one Int32 and the end
    // record remain, 4 + 1 = 5.
    cases.push_back({"array past the end",
                     Stream{}.header().record(RT::ArraySinglePrimitive).i32(1).i32(1000).u8(8).i32(0).end(),
                     "array of 1000 Int32 values is larger than the 5 bytes left", 17});
    cases.push_back({"negative length", Stream{}.header().record(RT::ArraySingleObject).i32(1).i32(-3).end(),
                     "array length is negative (-3)", 22});
    cases.push_back({"negative member count",
                     Stream{}.header().record(RT::SystemClassWithMembersAndTypes).i32(1).text("C").i32(-1).end(),
                     "member count is negative", 24});
    cases.push_back({"member count past the end",
                     Stream{}.header().record(RT::SystemClassWithMembersAndTypes).i32(1).text("C").i32(50).end(),
                     "member count 50 is larger than the 1 bytes left", 24});
    // A run stands for several array slots, which a single member cannot hold even when its type
    // is Object.
    cases.push_back({"null run as a member",
                     Stream{}.header().classOf(1, "C", "m", BT::Object).record(RT::ObjectNullMultiple256).u8(3).end(),
                     "ObjectNullMultiple256 is only allowed inside arrays", 31});
    cases.push_back({"null run past its array",
                     Stream{}.header().record(RT::ArraySingleObject).i32(1).i32(2).record(RT::ObjectNullMultiple256).u8(5).end(),
                     "a run of 5 nulls goes past the end of its array", 26});
    cases.push_back({"missing object",
                     Stream{}.header().classOf(1, "C", "m", BT::Object).record(RT::MemberReference).i32(9).end(),
                     "reference to object 9, which the stream does not define", 31});
    // Object 2 is defined after the reference to it, so its kind is known only later. The error
    // must still point back to the reference at 31, not to the array at 36.
    cases.push_back({"wrongly typed reference",
                     Stream{}.header().classOf(1, "C", "m", BT::String).record(RT::MemberReference).i32(2)
                         .record(RT::ArraySingleObject).i32(2).i32(0).end(),
                     "object 1 (C) member 'm': expected String, found array 2 (Object)", 31});
    cases.push_back({"primitive for a string",
                     Stream{}.header().classOf(1, "C", "m", BT::String).record(RT::MemberPrimitiveTyped).u8(8).i32(4).end(),
                     "member 'm': expected String, found a Int32 value", 31});
    cases.push_back({"bad primitive code",
                     Stream{}.header().record(RT::MemberPrimitiveTyped).u8(4).end(), "cannot stand at the top level", 17});
    cases.push_back({"bad member type",
                     Stream{}.header().record(RT::SystemClassWithMembersAndTypes).i32(1).text("C").i32(1).text("m").u8(9).end(),
                     "a member type has no such binary type: 9", 30});
    cases.push_back({"unknown metadata", Stream{}.header().record(RT::ClassWithId).i32(1).i32(5).end(),
                     "ClassWithId refers to metadata 5, which no earlier class record defines", 22});
    cases.push_back({"unknown library",
                     Stream{}.header().record(RT::ClassWithMembersAndTypes).i32(1).text("C").i32(0).i32(7).end(),
                     "library id 7 is not defined before its use", 28});
    cases.push_back({"duplicate library", Stream{}.header().library(2).library(2).end(), "library id 2 is defined twice", 26});
    cases.push_back({"duplicate object",
                     Stream{}.header().record(RT::BinaryObjectString).i32(1).text("a").record(RT::BinaryObjectString).i32(1).text("b").end(),
                     "object id 1 is defined twice", 24});
    // A later record could still define the root, so this shows only once the stream has been
    // read; no single record is at fault, and the offset is 0.
    cases.push_back({"no root", Stream{}.header(4).record(RT::BinaryObjectString).i32(1).text("a").end(),
                     "the root object 4 is not in the stream", 0});
    // 0xC3 announces a two-byte character, but 0x41 is no continuation byte. The offset is the
    // character's own, after the record type at 31 and the primitive code at 32.
    cases.push_back({"bad char",
                     Stream{}.header().classOf(1, "C", "m", BT::Object).record(RT::MemberPrimitiveTyped).u8(3).u8(0xC3).u8(0x41).end(),
                     "a Char is not valid UTF-8", 33});
    // The inner object has a negative id, marking a value held directly in its owner, and its own
    // member refers to that id, so the value would contain itself. Its class record takes 17 bytes
    // from 31, which puts the reference at 48.
    cases.push_back({"shared inline value",
                     Stream{}.header().classOf(1, "C", "m", BT::Object).record(RT::SystemClassWithMembersAndTypes).i32(-5)
                         .text("S").i32(1).text("self").u8(static_cast<uint8_t>(BT::Object)).record(RT::MemberReference).i32(-5).end(),
                     "reference to object -5, a value written inline, which cannot be shared", 48});
    // Five bytes claiming two billion nulls.
    cases.push_back({"huge null run",
                     Stream{}.header().record(RT::ArraySingleObject).i32(1).i32(0x7FFFFFFF).record(RT::ObjectNullMultiple).i32(0x7FFFFFFF).end(),
                     "array of 2147483647 items is more than the", 17});
    // The end record is at 24, so the surplus starts at 25. Data after a finished graph is
    // refused, not ignored.
    cases.push_back({"bytes after the end",
                     Stream{}.header().record(RT::BinaryObjectString).i32(1).text("a").end().u8(0).u8(0),
                     "2 bytes follow the end of the stream", 25});
    return cases;
}

TEST(NrbfReader, ReportsWhatIsWrongAndWhere) {
    for (const BadStream& c : BadStreams()) {
        auto read = Read(c.stream.bytes);
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_NE(read.error().message.find(c.message), std::string::npos) << c.name << ": " << read.error().message;
        EXPECT_EQ(read.error().offset, c.offset) << c.name << ": " << read.error().message;
        EXPECT_EQ(read.error().message.rfind("offset " + std::to_string(c.offset) + ": ", 0), 0u) << c.name;
    }
}

TEST(NrbfReader, LimitsNestingOfInlineValues) {
    // Each record's single member is the next record, so 200 levels pass the limit of 64 long
    // before the data runs out. There is no end record, so the depth error has to come first. The
    // records are built by hand because the member type SystemClass is followed by a class name,
    // which classOf does not write.
    Stream s;
    s.header();
    const int depth = 200;
    for (int i = 0; i < depth; ++i) {
        s.record(RecordType::SystemClassWithMembersAndTypes).i32(-(i + 1)).text("N").i32(1).text("n").u8(static_cast<uint8_t>(BinaryType::SystemClass)).text("N");
    }
    auto read = Read(s.bytes);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().message.find("values nest deeper than 64 levels"), std::string::npos) << read.error().message;
}

TEST(NrbfReader, EveryTruncationIsAnError) {
    for (const char* name : {"general.bin", "user-full.bin", "user-full-untyped.bin"}) {
        std::vector<uint8_t> bytes = Corpus(name);
        // n runs from the empty prefix to one byte short of the whole stream. The span passes each
        // prefix without copying it.
        for (size_t n = 0; n < bytes.size(); ++n) {
            auto read = Read(std::span(bytes.data(), n));
            ASSERT_FALSE(read.ok()) << name << " cut at " << n;
            EXPECT_LE(read.error().offset, n) << name;
        }
    }
}

// Damage anywhere gives a result or an error, never a crash (the sanitizer build checks
// the memory side).
TEST(NrbfReader, DamagedBytesNeverCrash) {
    std::vector<uint8_t> bytes = Corpus("general.bin");
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all bits. Each read gets a fresh
        // copy, so exactly one byte differs from the stored stream.
        for (uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> damaged = bytes;
            damaged[i] ^= mask;
            auto read = Read(damaged);
            // A change may leave a readable stream, for instance by altering just a number, so
            // success is accepted too.
            if (!read.ok()) {
                EXPECT_LE(read.error().offset, damaged.size());
                EXPECT_EQ(read.error().message.rfind("offset ", 0), 0u);
            }
        }
    }
}

TEST(NrbfReader, UntypedRecordsNeedTheirMemberTypes) {
    // A class record without member types holds its Int32 member raw.
    Stream s;
    // The four bytes of 77 follow the library id with no record type before them, so nothing in
    // the stream says that they are an Int32.
    s.header().library(2).record(RecordType::ClassWithMembers).i32(1).text("Game.Score").i32(2).text("points").text("name").i32(2)
        .i32(77).record(RecordType::BinaryObjectString).i32(3).text("ace").end();
    auto blind = Read(s.bytes);
    EXPECT_FALSE(blind.ok());

    ReaderOptions options;
    // Returns one type per member in the order of the names, points and then name; for another
    // class it returns an empty list.
    options.untypedMembers = [](const ClassLayout& c) {
        return c.name == "Game.Score" ? std::vector<TypeRef>{TypeRef::Primitive(PrimitiveType::Int32), TypeRef::String()}
                                      : std::vector<TypeRef>{};
    };
    auto read = Read(s.bytes, options);
    ASSERT_TRUE(read.ok()) << read.error().message;
    const Graph& g = read.value();
    // Types supplied by the caller do not alter the layout's note that the stream itself had none.
    EXPECT_FALSE(g.At(g.root).AsClass()->layout->hasTypes);
    EXPECT_EQ(Member(g, g.root, "points").AsInt32(), 77);
    EXPECT_EQ(Text(g, Member(g, g.root, "name")), "ace");
    EXPECT_EQ(g.At(g.root).AsClass()->layout->library, "Lib");
}

TEST(NrbfReader, ReadsWhatThePeerWritesNow) {
    // This has to stand in the test body itself, because the macro skips or fails by returning
    // from the function it is used in.
    NAB_REQUIRE_MONO();
    fs::path dir = MonoPeer::WorkDir("reader-live");
    MonoPeer::Call({"general", (dir / "general.bin").string()});
    auto read = Read(ReadBytes(dir / "general.bin"));
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(Items(read.value(), Member(read.value(), read.value().root, "links")).items.size(), 300u);
}

}  // namespace

namespace {

// A megabyte of the cheapest records that claim memory: arrays of null runs, two bytes
// for 255 items. The reader gives up at its budget instead of holding gigabytes.
TEST(NrbfReader, MemoryStaysWithinASmallMultipleOfTheStream) {
    Stream s;
    s.header().record(RecordType::ArraySingleObject).i32(1).i32(2);
    s.record(RecordType::MemberReference).i32(2).record(RecordType::MemberReference).i32(3);
    for (int32_t id = 2; s.size() < (size_t{1} << 20); ++id) {
        // Each array takes 1 + 4 + 4 + 64 * 2 = 137 bytes and claims 255 * 64 = 16320 items, so
        // the whole megabyte would unfold to about 125 million items.
        s.record(RecordType::ArraySingleObject).i32(id + 1000000).i32(255 * 64);
        for (int k = 0; k < 64; ++k) s.record(RecordType::ObjectNullMultiple256).u8(255);
    }
    s.end();
    auto read = Read(s.bytes);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().message.find("more than the"), std::string::npos) << read.error().message;
    EXPECT_LE(LastReadMemory(), MemoryBudget(s.size()));
    // The budget has two bounds: at this size it stays within the factor per input byte, and for a
    // gigabyte of input it equals the fixed ceiling kMaxMemory.
    EXPECT_LE(MemoryBudget(s.size()), kBytesPerInputByte * s.size());
    EXPECT_EQ(MemoryBudget(size_t{1} << 30), kMaxMemory);
}

}  // namespace
