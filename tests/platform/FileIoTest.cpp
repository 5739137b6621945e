/*
 * Exercises bounded reading, atomic replacement and create-only writing against real files in a
 * temporary directory. Each test makes its own Folder, builds the paths with its slash operator,
 * and loses the directory and its contents when the Folder goes out of scope. Results are read
 * back through ReadFileBounded, so the write tests rely on the read path as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/FileIo.h"

namespace Nabtopia::Platform {
namespace {

struct Folder {
    std::filesystem::path path;
    Folder() {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/nab-fileio-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string operator/(const char* name) const { return (path / name).string(); }
};

TEST(FileIoTest, BoundedReadsRefuseWhatIsNotASmallRegularFileWithoutBlocking) {
    Folder dir;
    std::ofstream(dir / "small") << "12345";
    // Nothing ever opens the write end, so a plain blocking open for reading would hang the test
    // here instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        std::string path;
        bool readable;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "small", true, ""},
        {dir / "missing", false, "cannot open"},
        {dir / "fifo", false, "not a regular file"},
        {dir / "folder", false, "not a regular file"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The limit is inclusive: "12345" is exactly 5 bytes and passes, while the limit of 4
        // below refuses it.
        auto bytes = ReadFileBounded(c.path, 5, &error);
        EXPECT_EQ(bytes.has_value(), c.readable) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(ReadFileBounded(dir / "small", 4, &error));
    EXPECT_NE(error.find("larger than 4 bytes"), std::string::npos);
}

TEST(FileIoTest, AnAtomicWriteReplacesWholeOrLeavesTheOldFile) {
    Folder dir;
    std::string path = dir / "slot.dat";
    ASSERT_TRUE(WriteFileAtomically(path, std::string("first")));
    ASSERT_TRUE(WriteFileAtomically(path, std::string("second")));
    auto bytes = ReadFileBounded(path, 100);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
    // The temporary sibling, the path plus ".tmp", must be gone once the write has succeeded.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir / "no-folder/slot.dat", std::string("x"), &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
}

TEST(FileIoTest, ANewFileNeverReplacesAnExistingOne) {
    Folder dir;
    std::vector<uint8_t> a = {1}, b = {2};
    EXPECT_EQ(WriteNewFile(dir / "p.png", a), NewFileResult::Written);
    EXPECT_EQ(WriteNewFile(dir / "p.png", b), NewFileResult::Exists);
    EXPECT_EQ(*ReadFileBounded(dir / "p.png", 10), a);
    EXPECT_EQ(WriteNewFile(dir / "none/p.png", a), NewFileResult::Failed);
}

}  // namespace
}  // namespace Nabtopia::Platform
