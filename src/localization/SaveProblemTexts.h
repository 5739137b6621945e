#pragma once
// The desktop's message when the save could not be decoded and was kept aside: the
// game starts afresh and says where the old file is.

#include <array>
#include <string_view>

namespace Nabtopia::Game::SaveProblemTexts {

extern const std::array<std::string_view, 5> keptAside;
// In `language` (English outside 0..4); the kept file's path goes after it.
std::string_view KeptAside(int language);

}  // namespace Nabtopia::Game::SaveProblemTexts
