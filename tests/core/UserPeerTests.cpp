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

TEST(UserPeer, WeReadWhatTheRuntimeWrites) {
    NAB_REQUIRE_MONO();
    fs::path dir = MonoPeer::WorkDir("user-theirs");
    for (const char* scenario : {"fresh", "full", "capacities", "nulls", "full-untyped", "bench"}) {
        fs::path bin = dir / (std::string(scenario) + ".bin");
        fs::path dump = dir / (std::string(scenario) + ".txt");
        MonoPeer::Call({"user-sample", scenario, bin.string(), dump.string()});
        auto user = DecodeUser(ReadBytes(bin));
        ASSERT_TRUE(user.ok()) << scenario << ": " << user.error().message;
        EXPECT_EQ(DumpUser(user.value()), ReadText(dump)) << scenario;
        if (std::string(scenario) == "full" || std::string(scenario) == "bench") {
            EXPECT_EQ(EncodeUser(user.value()), ReadBytes(bin)) << scenario;
        }
    }
}

}  // namespace
