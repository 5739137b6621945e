#pragma once
// Texts that only the desktop edition shows, in the five languages, for messages that
// come before the game's interface exists.

#include <string>
#include <string_view>

#include "localization/TextTables.h"

namespace Nabtopia::Game::DesktopTexts {

// Another copy of the game runs on the same data folder (row 1 of the desktop messages):
// the text in `language` (English outside 0..4) with the folder put in.
std::string AlreadyRunning(int language, std::string_view dataDir);

}  // namespace Nabtopia::Game::DesktopTexts
