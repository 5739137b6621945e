/*
 * Filters addresses by scheme and content, then hands them to desktop programs, one after another,
 * until one succeeds. A launch is a chain: TryOpener starts a program, a polled callback waits for
 * its exit, and a failure calls TryOpener again with the next index. The callbacks keep a
 * reference to the Services object, which must outlive a launch in progress.
 */
#include "platform/services/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/Log.h"
#include "platform/services/Process.h"
#include "platform/services/Services.h"

namespace Nabtopia::Platform {

bool IsOpenableAddress(std::string_view address) {
    static constexpr std::string_view kSchemes[] = {"https://", "http://", "mailto:"};
    bool known = std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](std::string_view s) {
        // An address that is nothing but its scheme, such as "mailto:", is rejected here.
        if (address.size() <= s.size()) return false;
        // Schemes are case-insensitive; "HTTPS://" is as safe as "https://".
        for (size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != s[i]) return false;
        return true;
    });
    if (!known) return false;
    // Control characters (a line break above all) could make the opener read the address
    // as something else; everything else travels as one argument.
    return std::none_of(address.begin(), address.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

OpenerList DesktopOpeners() { return {{"xdg-open"}, {"gio", "open"}}; }

namespace {

// Tries the opener at `index`. The list is shared between the steps of the chain, while the
// argument and `done` are moved from one step to the next.
void TryOpener(Services& services, std::shared_ptr<const OpenerList> openers, size_t index, std::string argument,
               std::function<void(bool)> done) {
    if (index >= openers->size()) {
        Log::Warning("no program could open ", argument);
        // Even this failure goes through Deliver, so `done` isn't called from inside the caller's
        // own call.
        services.Deliver([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    std::vector<std::string> argv = (*openers)[index];
    argv.push_back(argument);
    auto child = SpawnProgram(argv);
    if (!child) {
        // A program that can't be started has no exit to wait for, so the next one is tried at
        // once.
        TryOpener(services, std::move(openers), index + 1, std::move(argument), std::move(done));
        return;
    }
    pid_t pid = *child;
    // Returning false means the child still runs; true ends this poll, whether `done` was called
    // or the next opener took over.
    services.Poll([&services, openers, pid, index, argument = std::move(argument), done = std::move(done)]() mutable {
        auto exit = PollExit(pid);
        if (!exit) return false;
        if (*exit == 0) {
            if (done) done(true);
        } else {
            TryOpener(services, openers, index + 1, std::move(argument), std::move(done));
        }
        return true;
    });
}

}  // namespace

void LaunchWithOpeners(Services& services, OpenerList openers, std::string argument, std::function<void(bool)> done) {
    TryOpener(services, std::make_shared<const OpenerList>(std::move(openers)), 0, std::move(argument), std::move(done));
}

DesktopUrlOpener::DesktopUrlOpener(Services& services) : services_(services) {}

void DesktopUrlOpener::Open(const std::string& address, std::function<void(bool)> done) {
    if (!IsOpenableAddress(address)) {
        Log::Warning("refused to open an address that is not a web or mail address");
        services_.Deliver([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // The list is copied, so a later change to `openers` doesn't affect this launch.
    LaunchWithOpeners(services_, openers, address, std::move(done));
}

}  // namespace Nabtopia::Platform
