#pragma once
// Runs the runtime's own BinaryFormatter (Mono) as a peer for the save-format tests. The
// peer program is compiled once from tests/fixtures/nrbf/peer and cached by its sources.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace NabTest {

namespace fs = std::filesystem;

inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string ReadText(const fs::path& path) {
    std::vector<uint8_t> b = ReadBytes(path);
    return {b.begin(), b.end()};
}

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

inline std::optional<fs::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

inline bool MonoInstalled() { return FindProgram("mcs") && FindProgram("mono"); }

struct RunOutput {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs a program directly (no shell), its output collected in a file.
inline RunOutput Run(const std::vector<std::string>& args, const fs::path& logFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunOutput result;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.output = "cannot start " + args[0];
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = ReadText(logFile);
    return result;
}

class MonoPeer {
public:
    // A fresh folder for one test's files.
    static fs::path WorkDir(const std::string& name) {
        // One folder per test process, removed when the process ends.
        struct Scratch {
            fs::path root = fs::temp_directory_path() / ("nabtopia-peer-" + std::to_string(::getpid()));
            ~Scratch() {
                std::error_code ignored;
                fs::remove_all(root, ignored);
            }
        };
        static const Scratch scratch;
        fs::path dir = scratch.root / name;
        fs::create_directories(dir);
        return dir;
    }

    static const fs::path& Exe() {
        static const fs::path exe = Build();
        return exe;
    }

    // Runs the peer with the given arguments; fails the test with its output on error.
    static RunOutput Call(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"mono", Exe().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        RunOutput out = Run(argv, WorkDir("log") / "peer.log");
        EXPECT_EQ(out.status, 0) << out.output;
        return out;
    }

private:
    static fs::path Build() {
        fs::path sourceDir = fs::path(NAB_FIXTURES_DIR) / "nrbf" / "peer";
        std::vector<fs::path> sources;
        std::string all;
        for (const auto& entry : fs::directory_iterator(sourceDir)) {
            if (entry.path().extension() == ".cs") {
                sources.push_back(entry.path());
            }
        }
        std::sort(sources.begin(), sources.end());
        for (const fs::path& s : sources) {
            all += ReadText(s);
        }
        // The assembly's name is the game's library name, so the type names match.
        fs::path dir = fs::temp_directory_path() /
                       ("nabtopia-peer-build-" + std::to_string(std::hash<std::string>{}(all)));
        fs::create_directories(dir);
        fs::path exe = dir / "Assembly-CSharp.exe";
        if (fs::exists(exe)) {
            return exe;
        }
        fs::path staging = dir / ("staging-" + std::to_string(::getpid()));
        fs::create_directories(staging);
        std::vector<std::string> argv = {"mcs", "-nologo", "-out:" + (staging / "Assembly-CSharp.exe").string()};
        for (const fs::path& s : sources) {
            argv.push_back(s.string());
        }
        RunOutput out = Run(argv, staging / "mcs.log");
        if (out.status != 0) {
            throw std::runtime_error("mcs failed: " + out.output);
        }
        fs::rename(staging / "Assembly-CSharp.exe", exe);  // atomic: parallel tests share it
        fs::remove_all(staging);
        return exe;
    }
};

}  // namespace NabTest

// Tests that need the peer skip only where Mono is not installed at all; CI installs
// it, so there a missing peer is a failure, not a skip.
#define NAB_REQUIRE_MONO()                                                  \
    do {                                                                    \
        if (!NabTest::MonoInstalled()) {                                    \
            if (std::getenv("CI")) FAIL() << "mcs and mono are missing in CI"; \
            GTEST_SKIP() << "mcs and mono are not installed";               \
        }                                                                   \
    } while (0)
