// cabinetgen: writes the claw machines' templates (cabinets, claws, claw boxes, prizes
// and their previews), their palette materials and their textures.
//
//   cabinetgen <assets folder>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "Content.h"

using namespace Cabinetgen;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cabinetgen <assets folder>\n");
        return 2;
    }
    try {
        SetAssetsDir(argv[1]);
        // Only the folders this tool owns are cleared, so renamed items leave nothing behind.
        for (const char* owned : {"Prefabs/Machines", "Prefabs/Claws", "Prefabs/ClawBoxes", "Prefabs/Prizes", "materials/Palette",
                                  "materials/Faces", "materials/Machines", "textures/Machines", "textures/Faces"})
            std::filesystem::remove_all(std::filesystem::path(argv[1]) / owned);
        WriteTextures();
        WriteCabinetParts();
        for (int m = 0; m < 3; ++m) {
            MachineCatalogue c;
            c.claws = WriteClaws(m);
            c.clawBoxes = WriteClawBoxes(m);
            c.prizes = WritePrizes(m);
            for (int i = 0; i < 3; ++i) c.colorTextures.push_back("textures/Machines/Body_" + std::to_string(m) + "_" + std::to_string(i) + ".png");
            c.colorPrices = {0, 400, 700};
            WriteCabinet(m, c);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cabinetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
