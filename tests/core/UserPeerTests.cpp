// The save file against the runtime's own BinaryFormatter (Mono), live.
#include "core/UserCodec.h"
#include "core/UserTestData.h"
#include "nrbf/MonoPeer.h"

#include <gtest/gtest.h>

namespace {

using namespace NabTest;
using namespace Nabtopia::Game;

// Our file is read by the runtime field by field as we meant it, and the runtime's own
// writing of what it read is our file again.
TEST(UserPeer, RuntimeReadsOurFileAndRewritesItIdentically) {
    NAB_REQUIRE_MONO();
    fs::path dir = MonoPeer::WorkDir("user-ours");
    const User rich = RichUser();
    std::vector<uint8_t> ours = EncodeUser(rich);
    WriteBytes(dir / "ours.bin", ours);
    MonoPeer::Call({"user-roundtrip", (dir / "ours.bin").string(), (dir / "again.bin").string(), (dir / "dump.txt").string()});
    EXPECT_EQ(ReadText(dir / "dump.txt"), DumpUser(rich));
    EXPECT_EQ(ReadBytes(dir / "again.bin"), ours);
}

// Each scenario written by the runtime: we read every value, and writing what we read
// gives its file back byte for byte (records written without types come back typed).
TEST(UserPeer, WeReadWhatTheRuntimeWrites) {
    NAB_REQUIRE_MONO();
    fs::path dir = MonoPeer::WorkDir("user-theirs");
    for (std::string scenario :
         {"fresh", "start", "shared", "older", "full", "capacities", "nulls", "full-untyped", "bench"}) {
        fs::path bin = dir / (scenario + ".bin");
        fs::path dump = dir / (scenario + ".txt");
        MonoPeer::Call({"user-sample", scenario, bin.string(), dump.string()});
        auto user = DecodeUser(ReadBytes(bin));
        ASSERT_TRUE(user.ok()) << scenario << ": " << user.error().message;
        EXPECT_EQ(FirstDifference(ReadText(dump), DumpUser(user.value())), "") << scenario;
        if (scenario != "full-untyped") {
            EXPECT_EQ(EncodeUser(user.value()), ReadBytes(bin)) << scenario;
        }
    }
}

// The same states made by the game and by the runtime are the same file; the runtime
// reads ours value by value, shared texts and list shapes included.
TEST(UserPeer, TheGamesStatesAreTheRuntimesFiles) {
    NAB_REQUIRE_MONO();
    fs::path dir = MonoPeer::WorkDir("user-twins");
    for (std::string scenario : {"fresh", "start", "shared", "older"}) {
        const User ours = ScenarioUser(scenario);
        const std::vector<uint8_t> bytes = EncodeUser(ours);
        WriteBytes(dir / (scenario + "-ours.bin"), bytes);
        MonoPeer::Call({"user-sample", scenario, (dir / (scenario + ".bin")).string(), (dir / (scenario + ".txt")).string()});
        EXPECT_EQ(bytes, ReadBytes(dir / (scenario + ".bin"))) << scenario;
        MonoPeer::Call({"user-roundtrip", (dir / (scenario + "-ours.bin")).string(), (dir / (scenario + "-again.bin")).string(),
                        (dir / (scenario + "-dump.txt")).string()});
        EXPECT_EQ(FirstDifference(DumpUser(ours), ReadText(dir / (scenario + "-dump.txt"))), "") << scenario;
        EXPECT_EQ(ReadBytes(dir / (scenario + "-again.bin")), bytes) << scenario;
    }
}

}  // namespace
