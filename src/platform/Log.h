#pragma once
// Engine log: stderr and, once a data folder is known, a log file in it.

#include <sstream>
#include <string>
#include <string_view>

namespace Nabtopia::Platform {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Write(LogLevel level, std::string_view message);
// Also writes to this file from now on ("" stops). False when the file cannot be
// opened for appending; the log then goes to stderr only.
bool SetFile(const std::string& path);
// Tests silence the stderr copy; the file and the capture still get everything.
void SetQuiet(bool quiet);
// Keeps the last lines in memory, for tests that assert what was logged.
void SetCapture(bool capture);
std::string Captured();

template <class... Args>
std::string Concat(Args&&... args) {
    std::ostringstream s;
    (s << ... << args);
    return s.str();
}
template <class... Args>
void Info(Args&&... args) { Write(LogLevel::Info, Concat(std::forward<Args>(args)...)); }
template <class... Args>
void Warning(Args&&... args) { Write(LogLevel::Warning, Concat(std::forward<Args>(args)...)); }
template <class... Args>
void Error(Args&&... args) { Write(LogLevel::Error, Concat(std::forward<Args>(args)...)); }
}  // namespace Log

}  // namespace Nabtopia::Platform
