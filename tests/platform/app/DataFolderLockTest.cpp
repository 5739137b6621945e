// One copy per data folder; the start-up's files: a second copy refuses before it
// writes anything, a log file that cannot be opened is said on the terminal.

#include "platform/app/DataFolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "AppTestUtil.h"

namespace Nabtopia::Platform {
namespace {

namespace fs = std::filesystem;

// Both locks live in this one process, so the refusal has to work between two objects and not just
// between two processes.
TEST(DataFolderLock, OneHolderAtATimeAndFreeAgainWhenReleased) {
    Testing::AppFolder folder("nab_lock_test");
    // AppFolder does not create the data folder, and the lock file needs a place to go.
    fs::create_directories(folder.data());
    DataFolderLock first, second;
    std::string detail;
    ASSERT_EQ(first.Acquire(folder.data().string(), detail), DataFolderLock::Result::Locked) << detail;
    EXPECT_EQ(second.Acquire(folder.data().string(), detail), DataFolderLock::Result::HeldByAnother);
    // On HeldByAnother, detail carries the holder's process id, which here is our own because
    // first belongs to this process.
    EXPECT_EQ(detail, std::to_string(::getpid()));
    first.Release();
    EXPECT_EQ(second.Acquire(folder.data().string(), detail), DataFolderLock::Result::Locked) << detail;
}

// A symbolic link sits where the lock file belongs. Acquire has to give NotLockable instead of
// opening through it, as anything written that way would land in precious.txt; the content check
// at the end shows the target is untouched.
TEST(DataFolderLock, APlantedLinkIsNotFollowed) {
    Testing::AppFolder folder("nab_lock_link_test");
    fs::create_directories(folder.data());
    const fs::path target = folder.data() / "precious.txt";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, folder.data() / DataFolderLock::kFileName);
    DataFolderLock lock;
    std::string detail;
    EXPECT_EQ(lock.Acquire(folder.data().string(), detail), DataFolderLock::Result::NotLockable);
    std::ifstream in(target);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "keep me");
}

// The test plays the first copy by holding the lock itself, then starts the application on the
// same folder. The refusal has its own exit code, and the missing log file shows that it came
// before any logging to the folder.
TEST(Application, ASecondCopyOnTheSameFolderRefusesBeforeWritingAnything) {
    Testing::AppFolder folder("nab_second_copy_test");
    fs::create_directories(folder.data());
    DataFolderLock running;  // the first copy
    std::string detail;
    ASSERT_EQ(running.Acquire(folder.data().string(), detail), DataFolderLock::Result::Locked);

    AppTexts texts;
    std::string askedFor;
    // Stands in for the game's translated text and records the folder it was asked about. The
    // refusal must show this text as well as the English line with the holder's process id.
    texts.alreadyRunning = [&](const std::string& dir) {
        askedFor = dir;
        return "DEJA EN COURS: " + dir;
    };
    testing::internal::CaptureStderr();
    const int code = RunApplication(folder.Options(5), nullptr, texts);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, kExitAlreadyRunning);
    EXPECT_EQ(askedFor, folder.data().string());
    EXPECT_NE(err.find("DEJA EN COURS: " + folder.data().string()), std::string::npos) << err;
    EXPECT_NE(err.find("another copy of the game (process " + std::to_string(::getpid()) + ")"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(folder.data() / "nabtopia.log")) << "the first copy's log was written to";

    // The same options now succeed, so the lock alone caused the refusal.
    running.Release();
    EXPECT_EQ(RunApplication(folder.Options(5), nullptr, texts), 0);
    EXPECT_TRUE(fs::exists(folder.data() / "nabtopia.log"));
    // Without the game's texts the refusal is in English.
    EXPECT_NE(DefaultAlreadyRunningText("/d").find("already running"), std::string::npos);
}

TEST(Application, ALogFileThatCannotBeOpenedIsSaidOnTheTerminal) {
    Testing::AppFolder folder("nab_log_file_test");
    // Opening a directory for writing fails for every user, root included, which a permission
    // change would not guarantee.
    fs::create_directories(folder.data() / "nabtopia.log");  // a folder where the file should be
    testing::internal::CaptureStderr();
    const int code = RunApplication(folder.Options(2), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << "the game runs on, logging to the terminal";
    EXPECT_NE(err.find("cannot open the log file \"" + (folder.data() / "nabtopia.log").string() + "\""), std::string::npos)
        << err;
}

}  // namespace
}  // namespace Nabtopia::Platform
