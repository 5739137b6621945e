#pragma once
// What each part of the builder writes; main runs them in order.

#include <string>
#include <vector>

#include "Gen.h"

namespace Cabinetgen {

// Catalogue entries as the cabinet lists them.
struct CatalogueItem {
    std::string templatePath;  // the item itself
    std::string previewPath;   // its preview model
    int price = 0;
    bool unlock = false;
};

struct PrizeEntry {
    std::string templatePath;
    std::string previewPath;
    int price = 0;
    bool unlock = false;
    int rank = 1;
    float weight = 1;
};

struct MachineCatalogue {
    std::vector<CatalogueItem> claws, clawBoxes;
    std::vector<std::string> colorTextures;
    std::vector<int> colorPrices;
    std::vector<PrizeEntry> prizes;
};

// Textures: the cabinets' colours and the prizes' faces.
void WriteTextures();
// "textures/Faces/<name>.png" for a face style.
std::string FaceTexture(const std::string& style);

std::vector<CatalogueItem> WriteClaws(int machine);
std::vector<CatalogueItem> WriteClawBoxes(int machine);
std::vector<PrizeEntry> WritePrizes(int machine);
void WriteCabinetParts();
// A die (white rounded cube with pips) under parent.
void AddDie(J& parent, float size, V3 at);
void WriteCabinet(int machine, const MachineCatalogue& catalogue);

}  // namespace Cabinetgen
