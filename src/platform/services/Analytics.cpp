#include "platform/services/Analytics.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace Nabtopia::Platform {

void LogAnalytics::CustomEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    // JSON keeps names and values with quotes or line breaks on one readable line.
    Log::Info("analytics event ", nlohmann::json(name).dump(), " ", nlohmann::json(values).dump());
}

}  // namespace Nabtopia::Platform
