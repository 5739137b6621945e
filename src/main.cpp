/*
 * Starts the application by giving the platform runner two callbacks: one registers the platform's
 * types and then the game's, the other words the already-running message.
 */
#include "core/GameTypes.h"
#include "core/SystemLanguage.h"
#include "localization/DesktopTexts.h"
#include "platform/TypeRegistry.h"
#include "platform/app/Application.h"
#include "platform/app/PlatformTypes.h"

int main(int argc, char** argv) {
    using namespace Nabtopia;
    Platform::AppTexts texts;
    // No save has been read yet: the desktop's language is the player's best guess.
    texts.alreadyRunning = [](const std::string& dataDir) {
        // The desktop language is looked up when the runner asks, not at start-up.
        return Game::DesktopTexts::AlreadyRunning(Game::LanguageIndex(Game::DesktopLanguage()), dataDir);
    };
    return Platform::RunApplication(
        argc, argv,
        [](Platform::TypeRegistry& registry) {
            Platform::RegisterPlatformTypes(registry);
            Game::RegisterGameTypes(registry);
        },
        texts);
}
