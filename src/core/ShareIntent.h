#pragma once
// Hands a text, or a picture with a text, to the desktop's sharing: the clipboard, and
// the user's pictures folder for the picture. A plain object, one per share.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/Share.h"

namespace Nabtopia::Game {

class ShareIntent {
public:
    using Done = std::function<void(const Platform::ShareOutcome&)>;
    void PostText(const std::string& subject, const std::string& text, Done done = {});
    // `png` is the picture encoded as PNG.
    void SharePicture(const std::string& subject, const std::string& text, const std::vector<uint8_t>& png,
                      Done done = {});
};

}  // namespace Nabtopia::Game
