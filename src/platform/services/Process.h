#pragma once
// Child programs started with an argument list, never through a shell, so no text that
// reaches them can become a command.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Nabtopia::Platform {

// Starts `argv[0]` (looked up on PATH) with its standard input on /dev/null. Returns the
// child's id, or nothing when it could not be started.
std::optional<pid_t> SpawnProgram(const std::vector<std::string>& argv);

// Without waiting: nothing while the child runs, else its exit status (-1 when it did not
// exit normally).
std::optional<int> PollExit(pid_t child);

// Runs a short helper program to its end and returns what it printed on its standard
// output (at most `maxBytes`), or nothing when it failed to start or exited non-zero.
std::optional<std::string> RunAndCapture(const std::vector<std::string>& argv, size_t maxBytes = 4096);

}  // namespace Nabtopia::Platform
