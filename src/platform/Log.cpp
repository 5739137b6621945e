/*
 * Turns each message into one line and passes it to up to three sinks: stderr, an appended file
 * and a memory buffer. All settings sit in one shared State behind one mutex, so lines from
 * different threads do not mix and sinks can be switched while others log.
 */
#include "platform/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace Nabtopia::Platform::Log {

namespace {
struct State {
    std::mutex mutex;  // audio and service callbacks may log from their threads
    std::ofstream file;
    bool quiet = false;
    bool capture = false;
    std::string captured;
};
// Built on first use, so static initialisers can log too.
State& S() {
    static State s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Write(LogLevel level, std::string_view message) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::string line = std::string(LevelName(level)) + ": " + std::string(message) + "\n";
    if (!s.quiet) std::fputs(line.c_str(), stderr);
    if (s.file.is_open()) {
        s.file << line;
        // Flushed line by line, so that earlier lines survive a crash of the process.
        s.file.flush();
    }
    if (s.capture) s.captured += line;
}

bool SetFile(const std::string& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.file.clear();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void SetQuiet(bool quiet) {
    std::lock_guard lock(S().mutex);
    S().quiet = quiet;
}

void SetCapture(bool capture) {
    std::lock_guard lock(S().mutex);
    S().capture = capture;
    // Cleared when switching either way, so Captured() must be read before capture is turned off.
    S().captured.clear();
}

std::string Captured() {
    std::lock_guard lock(S().mutex);
    return S().captured;
}

}  // namespace Nabtopia::Platform::Log
