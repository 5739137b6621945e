#pragma once
// Opens web and mail addresses with the desktop's opener. Only "https:", "http:" and
// "mailto:" addresses without control characters are opened; the address is
// passed as one argument of the program, never through a shell.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Nabtopia::Platform {

class Services;

bool IsOpenableAddress(std::string_view address);

using OpenerList = std::vector<std::vector<std::string>>;
// The desktop's openers, tried in order.
OpenerList DesktopOpeners();

// Starts each opener with `argument` appended until one exits with 0; `done(opened)` runs
// on a later frame. The caller decides what may be opened.
void LaunchWithOpeners(Services& services, OpenerList openers, std::string argument,
                       std::function<void(bool opened)> done);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // `done(opened)` runs on a later frame; false when refused or no opener succeeded.
    virtual void Open(const std::string& address, std::function<void(bool opened)> done) = 0;
};

class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(Services& services);
    void Open(const std::string& address, std::function<void(bool opened)> done) override;

    // Tried in order until one exits with 0; the address is appended as the last argument.
    OpenerList openers = DesktopOpeners();

private:
    Services& services_;
};

}  // namespace Nabtopia::Platform
