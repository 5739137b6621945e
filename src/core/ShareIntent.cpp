/*
 * Passes each share straight to the share service of the current platform services, looked up on
 * every call; the object holds no state of its own.
 */
#include "core/ShareIntent.h"

#include "platform/services/Services.h"

namespace Nabtopia::Game {

void ShareIntent::PostText(const std::string& subject, const std::string& text, Done done) {
    Platform::Services::Current().share().PostText(subject, text, std::move(done));
}

void ShareIntent::SharePicture(const std::string& subject, const std::string& text, const std::vector<uint8_t>& png,
                               Done done) {
    Platform::Services::Current().share().SharePicture(subject, text, png, std::move(done));
}

}  // namespace Nabtopia::Game
