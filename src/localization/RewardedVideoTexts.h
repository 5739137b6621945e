#pragma once
// The desktop's stand-in for a rewarded video: its card's texts in the five languages.

#include <array>
#include <string_view>

namespace Nabtopia::Game::RewardedVideoTexts {

// [row][language]: 0 the title, 1 the message, 2 the seconds left ("{0}" is the number).
extern const std::array<std::array<std::string_view, 5>, 3> rows;
// The row's text in `language` (English outside 0..4).
std::string_view Get(int row, int language);

}  // namespace Nabtopia::Game::RewardedVideoTexts
