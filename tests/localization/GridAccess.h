#pragma once
// Reads a cell of a grid named at run time, through the grid's own accessor, so that
// tables of cases can name grids by their field names.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "localization/LocalizeTextManager.h"

namespace Nabtopia::Game::Testing {

using Index = std::array<int, 3>;

inline const std::string& CellOf(const LocalizeTextManager& m, std::string_view grid, const Index& i) {
#define NAB_GRID2(name) \
    if (grid == #name) return m.name(i[0], i[1]);
#define NAB_GRID3(name) \
    if (grid == #name) return m.name(i[0], i[1], i[2]);
    NAB_GRID2(menuWords)
    NAB_GRID2(listTitles)
    NAB_GRID2(customizeWords)
    NAB_GRID2(statusWords)
    NAB_GRID2(coinShopWords)
    NAB_GRID2(hintTexts)
    NAB_GRID2(settingsWords)
    NAB_GRID2(popupMessages)
    NAB_GRID2(missionTexts)
    NAB_GRID2(buttonLabels)
    NAB_GRID3(clawNames)
    NAB_GRID3(clawDescriptions)
    NAB_GRID3(clawBoxNames)
    NAB_GRID3(clawBoxDescriptions)
    NAB_GRID3(colorNames)
    NAB_GRID3(colorDescriptions)
    NAB_GRID3(prizeNames)
    NAB_GRID3(prizeCaptions)
    NAB_GRID2(missionSlotGuideTexts)
    NAB_GRID2(exchangeGuideTexts)
    NAB_GRID2(controlGuideTexts)
    NAB_GRID2(desktopMessages)
#undef NAB_GRID2
#undef NAB_GRID3
    throw std::invalid_argument("no grid named " + std::string(grid));
}

}  // namespace Nabtopia::Game::Testing
