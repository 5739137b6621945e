#pragma once
// Facts about the computer that the game may show or send: only the operating system's
// name, nothing that identifies the user or the machine.

#include <string>

namespace Nabtopia::Platform {

// PRETTY_NAME of an os-release file ("Debian GNU/Linux 12 (bookworm)"), else NAME, else
// "Linux".
std::string OperatingSystemName(const std::string& osReleasePath = "/etc/os-release");

// Where pictures go: the user's pictures folder (`xdg-user-dir PICTURES`), else
// ~/Pictures, else `fallback`. The folder is created when missing; "" when none works.
std::string PicturesFolder(const std::string& fallback);

}  // namespace Nabtopia::Platform
