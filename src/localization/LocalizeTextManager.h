#pragma once
// Holds every text the game shows, in five languages, as fixed grids built once from
// texts written into the program. Screens read cells directly with the grid's own
// index order; nothing is looked up, loaded or changed after construction.

#include <array>
#include <string_view>
#include <vector>

#include "localization/TextGrid.h"
#include "platform/Component.h"

namespace Nabtopia::Game {

// One cell of one grid, for code that walks every text (font coverage, checks).
struct LocalizedCell {
    std::string_view grid;          // field name, "popupMessages"
    GridLayout layout;
    std::array<int, 3> index{};     // in the grid's own order; unused trailing entries are -1
    int language = 0;
    std::string_view text;          // empty for keys that no screen reads
};

class LocalizeTextManager : public Platform::Component {
    NAB_COMPONENT(LocalizeTextManager)

public:
    LocalizeTextManager();
    ~LocalizeTextManager() override;

    // The instance stored at creation; null before any exists and after it is gone.
    static LocalizeTextManager* Instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // Every cell of every grid in field order, then row-major within the grid.
    std::vector<LocalizedCell> Cells() const;

    LanguageKeyGrid<8> menuWords;              // main menu, popup titles, play button
    LanguageKeyGrid<5> listTitles;             // customization and prize list titles
    LanguageKeyGrid<8> customizeWords;         // customization and prize shop tabs, equip states
    LanguageKeyGrid<5> statusWords;            // condition banner, completed mission slot
    LanguageKeyGrid<6> coinShopWords;          // coin page labels
    KeyLanguageGrid<2> hintTexts;              // prize viewer and mission maker hints
    LanguageKeyGrid<16> settingsWords;         // settings rows, audio labels, record title
    KeyLanguageGrid<50> popupMessages;         // sub-popup messages and a few labels
    KeyLanguageGrid<5> missionTexts;           // mission completion screen
    KeyLanguageGrid<16> buttonLabels;          // button labels
    ItemGrid<3, 6> clawNames;
    ItemGrid<3, 6> clawDescriptions;
    ItemGrid<3, 6> clawBoxNames;
    ItemGrid<3, 6> clawBoxDescriptions;
    ItemGrid<3, 3> colorNames;
    ItemGrid<3, 3> colorDescriptions;
    ItemGrid<3, 18> prizeNames;
    ItemGrid<3, 18> prizeCaptions;             // character shown by the prize
    KeyLanguageGrid<17> missionSlotGuideTexts; // row n = text n of the overlay
    KeyLanguageGrid<12> exchangeGuideTexts;
    KeyLanguageGrid<16> controlGuideTexts;
    KeyLanguageGrid<2> desktopMessages;        // messages of the desktop edition

private:
    static inline LocalizeTextManager* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
