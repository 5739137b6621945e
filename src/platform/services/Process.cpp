/*
 * Starts child programs with posix_spawnp and collects their exit status. SpawnProgram hands the
 * child's id to the caller, who has to call PollExit until it gives a value, or the ended child
 * stays a zombie. RunAndCapture blocks instead, reading a pipe to its end and then reaping the
 * child itself.
 */
#include "platform/services/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Nabtopia::Platform {

namespace {

std::optional<pid_t> Spawn(const std::vector<std::string>& argv, int stdoutFd) {
    if (argv.empty()) return std::nullopt;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers refer to the strings in `argv`, which have to outlive the spawn call; the null
    // after them ends the list.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The duplicate does not inherit close-on-exec, so the child keeps its standard output while
    // the pipe's original descriptors close.
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return std::nullopt;
    return pid;
}

}  // namespace

std::optional<pid_t> SpawnProgram(const std::vector<std::string>& argv) { return Spawn(argv, -1); }

std::optional<int> PollExit(pid_t child) {
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(child, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return std::nullopt;
    if (r < 0) return -1;  // already reaped or not ours
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::string> RunAndCapture(const std::vector<std::string>& argv, size_t maxBytes) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    // The parent closes its own write end right after this, since read would otherwise never see
    // the end.
    auto pid = Spawn(argv, fds[1]);
    ::close(fds[1]);
    if (!pid) {
        ::close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    char buf[512];
    for (;;) {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Reading goes on past the limit so the child cannot block on a full pipe. With maxBytes
        // 700, full reads add 512, then 188, then nothing.
        if (out.size() < maxBytes) out.append(buf, static_cast<size_t>(n) < maxBytes - out.size() ? n : maxBytes - out.size());
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

}  // namespace Nabtopia::Platform
