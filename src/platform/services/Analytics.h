#pragma once
// Analytics custom events. Nothing leaves the computer: the desktop writes them to the
// game's log.

#include <map>
#include <string>

namespace Nabtopia::Platform {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void CustomEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
};

class LogAnalytics final : public Analytics {
public:
    void CustomEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
};

}  // namespace Nabtopia::Platform
