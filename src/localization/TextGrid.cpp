/*
 * Logs the indices that TextGrid formats, such as "7 of 5, 2 of 8".
 */
#include "localization/TextGrid.h"

#include "platform/Log.h"

namespace Nabtopia::Game {

void ReportOutOfRange(const std::string& where) {
    Platform::Log::Error("a text lookup is outside its grid (index ", where, "); it reads as empty");
}

}  // namespace Nabtopia::Game
