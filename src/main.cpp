#include "core/GameTypes.h"
#include "platform/app/Application.h"

int main(int argc, char** argv) {
    return Nabtopia::Platform::RunApplication(argc, argv, Nabtopia::Game::RegisterGameTypes);
}
