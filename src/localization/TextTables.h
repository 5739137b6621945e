#pragma once
// The texts as written into the program, one row per key (or item) with its five
// languages in language order: Korean, English, Japanese, Simplified Chinese,
// Traditional Chinese. LocalizeTextManager copies them into its grids. A row left
// empty belongs to a key that no screen reads.

#include <array>
#include <string_view>

#include "localization/TextGrid.h"

namespace Nabtopia::Game::TextTables {

using TextRow = std::array<std::string_view, kLanguageCount>;
template <std::size_t Keys>
using KeyRows = std::array<TextRow, Keys>;
template <std::size_t Machines, std::size_t Items>
using ItemRows = std::array<std::array<TextRow, Items>, Machines>;

inline constexpr std::size_t kMachineCount = 3;
inline constexpr std::size_t kClawCount = 6;
inline constexpr std::size_t kClawBoxCount = 6;
inline constexpr std::size_t kColorCount = 3;
inline constexpr std::size_t kPrizeCount = 18;

// Menu, list, status and settings words.
extern const KeyRows<8> menuWords;
extern const KeyRows<5> listTitles;
extern const KeyRows<8> customizeWords;
extern const KeyRows<5> statusWords;
extern const KeyRows<6> coinShopWords;
extern const KeyRows<2> hintTexts;
extern const KeyRows<16> settingsWords;
extern const KeyRows<5> missionTexts;

// Sub-popup messages and button labels.
extern const KeyRows<50> popupMessages;
extern const KeyRows<16> buttonLabels;

// Item names and descriptions.
extern const ItemRows<kMachineCount, kClawCount> clawNames;
extern const ItemRows<kMachineCount, kClawCount> clawDescriptions;
extern const ItemRows<kMachineCount, kClawBoxCount> clawBoxNames;
extern const ItemRows<kMachineCount, kClawBoxCount> clawBoxDescriptions;
extern const ItemRows<kMachineCount, kColorCount> colorNames;
extern const ItemRows<kMachineCount, kColorCount> colorDescriptions;
extern const ItemRows<kMachineCount, kPrizeCount> prizeNames;
extern const ItemRows<kMachineCount, kPrizeCount> prizeCaptions;

// Tutorial texts.
extern const KeyRows<17> missionSlotGuideTexts;
extern const KeyRows<12> exchangeGuideTexts;
extern const KeyRows<16> controlGuideTexts;

// Messages the desktop edition adds: 0 the save file could not be read.
extern const KeyRows<2> desktopMessages;

}  // namespace Nabtopia::Game::TextTables
