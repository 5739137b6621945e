#include "core/GameTypes.h"
#include "platform/TypeRegistry.h"
#include "platform/app/Application.h"
#include "platform/app/PlatformTypes.h"

int main(int argc, char** argv) {
    return Nabtopia::Platform::RunApplication(argc, argv, [](Nabtopia::Platform::TypeRegistry& registry) {
        Nabtopia::Platform::RegisterPlatformTypes(registry);
        Nabtopia::Game::RegisterGameTypes(registry);
    });
}
