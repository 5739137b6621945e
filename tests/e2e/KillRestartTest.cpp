// The real game, headless on one data folder, asked to quit (SIGTERM starts its
// save-and-quit) and killed with SIGKILL at random moments of that save, then started
// again, many times over. Whatever the moment, player.dat is the previous whole file or
// the new whole file, it decodes, a killed copy's lock does not keep the next one out,
// and a temporary file left by a killed write is never taken for the save.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/SaveFile.h"
#include "core/UserCodec.h"

#ifndef KILL_RESTART_CYCLES
#define KILL_RESTART_CYCLES 200
#endif

namespace Nabtopia::Game {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool Exists(const fs::path& p) {
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0;
}

// What a file is now: a write that reopens it changes its time or size.
struct Stamp {
    bool exists = false;
    ino_t inode = 0;
    int64_t modified = 0;
    off_t size = 0;
    static Stamp Of(const fs::path& p) {
        struct stat st{};
        if (::stat(p.c_str(), &st) != 0) return {};
        return {true, st.st_ino, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, st.st_size};
    }
    bool operator==(const Stamp&) const = default;
};

std::vector<uint8_t> Bytes(const fs::path& p) {
    std::optional<std::vector<uint8_t>> b = ReadWholeFile(p.string());
    return b ? *b : std::vector<uint8_t>{};
}

// The game as its own process, its output kept in the data folder's side.
pid_t StartGame(const fs::path& dataDir, const fs::path& out) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
#ifdef NABTOPIA_WRAPPER
        // Sanitizer builds start it as their other programs, with the leak checker's set-up.
        ::execl(NABTOPIA_WRAPPER, NABTOPIA_WRAPPER, NABTOPIA_PROGRAM, "--headless", "--assets", NAB_ASSETS_DIR,
                "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
#else
        ::execl(NABTOPIA_PROGRAM, NABTOPIA_PROGRAM, "--headless", "--assets", NAB_ASSETS_DIR, "--data-dir",
                dataDir.c_str(), static_cast<char*>(nullptr));
#endif
        ::_exit(127);
    }
    return pid;
}

// The exit status, or -signal when killed; waits at most `seconds`, then kills.
int Reap(pid_t pid, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1000;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// How many times the game's log says that a start-up has given the player the screen
// (its save loaded, so that a quit request saves).
int ReadyCount(const fs::path& log) {
    std::ifstream in(log);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(" takes input ") != std::string::npos) ++n;
    return n;
}

bool WaitUntilReady(const fs::path& log, int before, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (ReadyCount(log) <= before) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A whole file of the game's format: it decodes, and writing the decoded state again
// gives the same bytes (a file cut short or spliced would not).
::testing::AssertionResult WholeSave(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return ::testing::AssertionFailure() << "player.dat is empty or unreadable";
    Nrbf::Result<User> user = DecodeUser(bytes);
    if (!user) return ::testing::AssertionFailure() << "player.dat does not decode: " << user.error().message;
    if (EncodeUser(user.value()) != bytes)
        return ::testing::AssertionFailure() << "player.dat decodes but is not what the encoder writes for it";
    return ::testing::AssertionSuccess();
}

TEST(KillRestart, AKillAtAnyMomentOfTheSaveLeavesThePreviousOrTheNewWholeFile) {
    char pattern[] = "/tmp/nabtopia-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path data = dir / "data", out = dir / "output.txt";
    const fs::path save = data / "player.dat", temp = data / "player.dat.tmp", damaged = data / "player.dat.damaged";
    std::mt19937 random(20261230u);

    const fs::path log = data / "nabtopia.log";
    // A first run makes the first save and quits through it.
    pid_t pid = StartGame(data, out);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntilReady(log, 0, 60)) << "see " << out;
    for (int i = 0; i < 6000 && !Exists(save); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(pid, SIGTERM);
    ASSERT_EQ(Reap(pid, 30), 0) << "see " << out;
    ASSERT_TRUE(WholeSave(Bytes(save)));
    std::vector<uint8_t> previous = Bytes(save);

    int killedWhileWriting = 0, changed = 0, quitCleanly = 0;
    for (int cycle = 0; cycle < KILL_RESTART_CYCLES; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle) + ", output in " + out.string());
        const Stamp before = Stamp::Of(temp);
        const int ready = ReadyCount(log);
        pid = StartGame(data, out);
        ASSERT_GT(pid, 0);
        const int mode = cycle % 10;
        if (mode == 7) {
            // Any moment of the start-up, when a quit request may find no save loaded yet.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 600)(random)));
        } else {
            // Once the save is loaded the quit request saves; however slow the build is.
            EXPECT_TRUE(WaitUntilReady(log, ready, 60));
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 100)(random)));
        }
        ::kill(pid, SIGTERM);
        int status = 0;
        if (mode == 9) {
            // Now and then a quit that is let through: it ends well and leaves no temporary file.
            status = Reap(pid, 30);
            EXPECT_EQ(status, 0);
            EXPECT_FALSE(Exists(temp)) << "a finished save left its temporary file";
            ++quitCleanly;
        } else {
            if (mode % 2 == 0) {
                // The moment this run's temporary file appears (one left by an earlier kill
                // is written over), and a random moment of its writing.
                const auto end = Clock::now() + std::chrono::seconds(5);
                while (Stamp::Of(temp) == before && Clock::now() < end && ::waitpid(pid, &status, WNOHANG) == 0) {
                }
                std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(random)));
            } else {
                // Any moment of the save-and-quit.
                std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
            }
            if (Stamp::Of(temp) != before && Exists(temp)) ++killedWhileWriting;
            ::kill(pid, SIGKILL);
            status = Reap(pid, 30);
            // Refused because of a stale lock would be status 3.
            EXPECT_NE(status, 3) << "the game refused to start: a killed copy's lock kept it out";
        }
        const std::vector<uint8_t> now = Bytes(save);
        ASSERT_TRUE(WholeSave(now));
        if (now != previous) ++changed;
        previous = now;
        EXPECT_FALSE(Exists(damaged)) << "a start found player.dat damaged";
    }
    // A last run on what the kills left: it loads the save (not a temporary file), saves
    // again and tidies up.
    const int ready = ReadyCount(log);
    pid = StartGame(data, out);
    EXPECT_TRUE(WaitUntilReady(log, ready, 60));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(Reap(pid, 30), 0);
    EXPECT_TRUE(WholeSave(Bytes(save)));
    EXPECT_FALSE(Exists(temp));
    EXPECT_FALSE(Exists(damaged));

    std::printf("%d cycles: %d killed while the temporary file was there, %d changed the save, %d quit cleanly\n",
                KILL_RESTART_CYCLES, killedWhileWriting, changed, quitCleanly);
    // The kills must have reached the writing itself, or this proved nothing about it.
    EXPECT_GT(killedWhileWriting, 0);
    EXPECT_GT(changed, 0);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace Nabtopia::Game
