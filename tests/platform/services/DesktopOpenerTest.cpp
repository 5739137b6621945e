/*
 * Checks the desktop services: which addresses may be opened, how opener programs are tried in
 * turn, how shared texts and pictures reach the clipboard and the pictures folder, and how the
 * system's name and that folder are found. Recorder scripts in a scratch folder take the place of
 * real opener programs, and their logs show what arguments arrived. Opening and sharing report
 * through callbacks, so the tests run engine frames before they read an outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/services/Clipboard.h"
#include "platform/services/Share.h"
#include "platform/services/ServicesTestSupport.h"
#include "platform/services/SystemInfo.h"
#include "platform/services/UrlOpener.h"

namespace Nabtopia::Platform {
namespace {

using Testing::ReadText;
using Testing::RunUntil;
using Testing::ScratchFolder;
using Testing::WriteRecorder;

TEST(UrlOpenerTest, OnlyWebAndMailAddressesWithoutControlCharactersAreOpenable) {
    struct Case {
        const char* address;
        bool openable;
    };
    // The scheme matches in either case and something must follow it. Spaces, quotes and shell
    // characters pass, since the address is handed over as a single argument; a newline or 0x7f is
    // refused, as is anything without a web or mail scheme.
    const Case cases[] = {
        {"https://example.org/app?id=1", true},
        {"HTTP://example.org", true},
        {"mailto:help@example.org?subject=a%20b", true},
        {"https://example.org/a b;$(id)'\"", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https://", false},
        {"mailto:", false},
        {"https://example.org/\nrm -rf", false},
        {"https://example.org/\x7f", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableAddress(c.address), c.openable) << c.address;
}

TEST(UrlOpenerTest, TheAddressReachesTheOpenerAsOneArgumentAndTheNextOpenerIsTriedOnFailure) {
    ScratchFolder dir;
    Engine engine;
    DesktopUrlOpener opener(Services::Of(engine));
    std::string log = dir / "args.log";
    // Both kinds of failure come before the working opener: a program that does not exist, then
    // one that runs but exits with 3. The last entry also has a fixed argument, which must arrive
    // ahead of the address.
    opener.openers = {{dir / "no-such-program"}, {WriteRecorder(dir, "broken-open", 3, dir / "broken.log")},
                      {WriteRecorder(dir, "fake-open", 0, log), "open"}};
    const std::string address = "https://example.org/a b;$(id)`id`'\"&x=1";
    // Empty until the callback runs, so "not answered yet" stays distinct from an answer of false.
    std::optional<bool> opened;
    opener.Open(address, [&](bool ok) { opened = ok; });
    ASSERT_TRUE(RunUntil(engine, [&] { return opened.has_value(); }));
    EXPECT_TRUE(*opened);
    // The recorder writes one argument per line; the address on a single unchanged line shows that
    // no shell split or expanded it.
    EXPECT_EQ(ReadText(log), "open\n" + address + "\n");
    EXPECT_EQ(ReadText(dir / "broken.log"), address + "\n");
}

TEST(UrlOpenerTest, ARefusedAddressStartsNothingAndEveryOpenerFailingReportsFalse) {
    Log::SetQuiet(true);
    ScratchFolder dir;
    Engine engine;
    DesktopUrlOpener opener(Services::Of(engine));
    std::string log = dir / "args.log";
    // The only opener exits with 1, so the list runs out and the result is false.
    opener.openers = {{WriteRecorder(dir, "fake-open", 1, log)}};
    std::optional<bool> refused, failed;
    opener.Open("file:///etc/passwd", [&](bool ok) { refused = ok; });
    opener.Open("https://example.org", [&](bool ok) { failed = ok; });
    ASSERT_TRUE(RunUntil(engine, [&] { return refused && failed; }));
    EXPECT_FALSE(*refused);
    EXPECT_FALSE(*failed);
    // Only the web address is logged: the refused one never reached the program.
    EXPECT_EQ(ReadText(log), "https://example.org\n");
    Log::SetQuiet(false);
}

// Members are built in declaration order and destroyed in reverse: services needs the engine,
// share needs services and dir. Keep this order when adding fields.
struct ShareFixture {
    ScratchFolder dir;
    Engine engine;
    Services& services = Services::Of(engine);
    DesktopShare share{services, dir / "data"};
    ShareFixture() {
        share.picturesFolder = [this] { return dir.path(); };
        // A fixed stamp makes file names predictable and lets two pictures in one test compete for
        // the same name.
        share.stamp = [] { return std::string("20261230-120000"); };
    }
    ShareOutcome Picture(const std::vector<uint8_t>& png) {
        std::optional<ShareOutcome> out;
        share.SharePicture("https://store.example/nabtopia", "Roru Ve Voz", png, [&](const ShareOutcome& o) { out = o; });
        engine.RunFrames(1);
        EXPECT_TRUE(out.has_value());
        // Without a callback this returns a default outcome, so the caller goes on after the
        // failed expectation instead of reading an empty optional.
        return out.value_or(ShareOutcome{});
    }
};

TEST(ShareTest, ATextGoesToTheClipboardWithItsLink) {
    ShareFixture f;
    std::optional<ShareOutcome> out;
    f.share.PostText("https://store.example/nabtopia", "Try it!", [&](const ShareOutcome& o) { out = o; });
    f.engine.RunFrames(1);
    ASSERT_TRUE(out && out->ok);
    EXPECT_EQ(f.services.clipboard().Text(), "Try it!\nhttps://store.example/nabtopia");
    // A link already contained in the text is not appended a second time.
    EXPECT_EQ(ShareText("https://a", "see https://a"), "see https://a");
}

TEST(ShareTest, PicturesGetNewNamesInThePicturesFolderAndTheirTextIsCopied) {
    ShareFixture f;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    ShareOutcome first = f.Picture(png);
    ShareOutcome second = f.Picture(png);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_EQ(first.picturePath, f.dir / "Nabtopia-20261230-120000.png");
    // The stamp is the same as before, so the second picture gets "-2" rather than replacing the
    // first.
    EXPECT_EQ(second.picturePath, f.dir / "Nabtopia-20261230-120000-2.png");
    EXPECT_EQ(ReadText(first.picturePath), std::string(png.begin(), png.end()));
    EXPECT_TRUE(first.copiedToClipboard);
    EXPECT_EQ(f.services.clipboard().Text(), "Roru Ve Voz\nhttps://store.example/nabtopia");
}

TEST(ShareTest, AFailedWriteSaysSoAndLeavesNoFile) {
    Log::SetQuiet(true);
    ShareFixture f;
    // The folder is not created on demand, so opening the file in it fails.
    f.share.picturesFolder = [&] { return f.dir / "missing-folder"; };
    ShareOutcome out = f.Picture({1, 2, 3});
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.error.find("cannot create"), std::string::npos) << out.error;
    f.share.picturesFolder = [] { return std::string(); };
    EXPECT_FALSE(f.Picture({1}).ok);
    f.share.picturesFolder = [&] { return f.dir.path(); };
    // The folder is usable again here; it is the picture without bytes that is refused.
    EXPECT_FALSE(f.Picture({}).ok);
    EXPECT_TRUE(std::filesystem::is_empty(f.dir.path()));
    Log::SetQuiet(false);
}

TEST(SystemInfoTest, TheOperatingSystemNameComesFromOsRelease) {
    ScratchFolder dir;
    struct Case {
        const char* content;
        const char* name;
    };
    // PRETTY_NAME wins over NAME, quotes of either kind are stripped, and escaped quotes inside
    // are restored. With neither key the name is "Linux".
    const Case cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
        {"NAME='Arch Linux'\n", "Arch Linux"},
        {"NAME=Plain\nPRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
        {"ID=x\n", "Linux"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // it is read; each case overwrites the last.
        std::ofstream(dir / "os-release") << c.content;
        EXPECT_EQ(OperatingSystemName(dir / "os-release"), c.name);
    }
    EXPECT_EQ(OperatingSystemName(dir / "missing"), "Linux");
}

// Runs `body` with HOME and PATH pointing into a scratch folder.
template <class F>
void WithEnvironment(const std::string& home, const std::string& path, F body) {
    // Copied into strings because setenv may invalidate the pointer that getenv returned.
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("PATH", path.c_str(), 1);
    body();
    ::setenv("HOME", oldHome.c_str(), 1);
    ::setenv("PATH", oldPath.c_str(), 1);
}

TEST(SystemInfoTest, PicturesGoToTheUsersFolderElseHomePicturesElseTheFallback) {
    ScratchFolder dir;
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "home");
    std::string answer = dir / "home/Bilder";
    {
        // The block closes the script before it is run; Linux refuses to execute a file that is
        // still open for writing.
        std::ofstream script(dir / "bin/xdg-user-dir");
        script << "#!/bin/sh\necho '" << answer << "'\n";
    }
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    std::filesystem::permissions(dir / "bin/xdg-user-dir", std::filesystem::perms::owner_all);
    std::string sh = std::filesystem::path("/bin/sh").parent_path().string();
    // The scratch bin folder comes first in PATH, so its xdg-user-dir is found before any in /bin.
    // The expected path lacks the newline that echo adds.
    WithEnvironment(dir / "home", (dir / "bin") + ":" + sh, [&] { EXPECT_EQ(PicturesFolder(dir / "data"), answer); });
    // No xdg-user-dir: ~/Pictures, created when missing.
    WithEnvironment(dir / "home", dir / "empty", [&] {
        EXPECT_EQ(PicturesFolder(dir / "data"), dir / "home/Pictures");
        EXPECT_TRUE(std::filesystem::is_directory(dir / "home/Pictures"));
    });
    // A home that cannot hold a folder: the fallback.
    std::ofstream(dir / "filehome") << "x";
    // Here HOME is a regular file, so no folder can be made below it, whatever the user's
    // permissions.
    WithEnvironment(dir / "filehome", dir / "empty", [&] { EXPECT_EQ(PicturesFolder(dir / "data"), dir / "data"); });
}

}  // namespace
}  // namespace Nabtopia::Platform
