/*
 * Copies the constant text tables into the component's grids on construction and can list the
 * cells again as one flat vector. Both jobs walk ForEachGrid, so a grid left out of that list
 * would stay empty and also be absent from Cells(). The tables end in the language index while the
 * grids differ in order, so the Fill overload chosen by the grid's type does any transposing.
 * Awake publishes the instance; OnDestroy and the destructor withdraw it.
 */
#include "localization/LocalizeTextManager.h"

#include "localization/TextTables.h"

namespace Nabtopia::Game {

namespace {

namespace T = TextTables;

// Table and grid run in opposite order here: rows[3][1] lands in grid(1, 3). Keys is deduced from
// both arguments, so a table with another row count does not compile.
template <std::size_t Keys>
void Fill(LanguageKeyGrid<Keys>& grid, const T::KeyRows<Keys>& rows) {
    for (std::size_t key = 0; key < Keys; ++key)
        for (int language = 0; language < kLanguageCount; ++language)
            grid(language, key) = rows[key][language];
}

// With 5 keys both layouts are 5 by 5; the layout tag in the grid's type still picks the right
// overload.
template <std::size_t Keys>
void Fill(KeyLanguageGrid<Keys>& grid, const T::KeyRows<Keys>& rows) {
    for (std::size_t key = 0; key < Keys; ++key)
        for (int language = 0; language < kLanguageCount; ++language)
            grid(key, language) = rows[key][language];
}

template <std::size_t Machines, std::size_t Items>
void Fill(ItemGrid<Machines, Items>& grid, const T::ItemRows<Machines, Items>& rows) {
    for (std::size_t machine = 0; machine < Machines; ++machine)
        for (std::size_t item = 0; item < Items; ++item)
            for (int language = 0; language < kLanguageCount; ++language)
                grid(machine, item, language) = rows[machine][item][language];
}

// The cells hold views into the grid's own strings, so they are valid only as long as the grid
// lives.
template <class Grid>
void AppendCells(std::vector<LocalizedCell>& out, std::string_view name, const Grid& grid) {
    auto cells = grid.cells();
    for (std::size_t offset = 0; offset < cells.size(); ++offset) {
        // In a grid of 50 keys by 5 languages, offset 7 becomes key 1, language 2.
        auto indices = Grid::IndicesOf(offset);
        LocalizedCell cell{name, Grid::layout, {-1, -1, -1}, 0, cells[offset]};
        for (std::size_t d = 0; d < Grid::rank; ++d) cell.index[d] = static_cast<int>(indices[d]);
        // The language is the first index in LanguageKey grids and the last one in the other two
        // layouts.
        cell.language = static_cast<int>(Grid::layout == GridLayout::LanguageKey ? indices.front() : indices.back());
        out.push_back(cell);
    }
}

// The one list of grids, in field order, with the table each is filled from.
template <class Self, class F>
void ForEachGrid(Self& self, F&& f) {
    // Self is const when called from Cells() and mutable from the constructor, so one list serves
    // both.
    f("menuWords", self.menuWords, T::menuWords);
    f("listTitles", self.listTitles, T::listTitles);
    f("customizeWords", self.customizeWords, T::customizeWords);
    f("statusWords", self.statusWords, T::statusWords);
    f("coinShopWords", self.coinShopWords, T::coinShopWords);
    f("hintTexts", self.hintTexts, T::hintTexts);
    f("settingsWords", self.settingsWords, T::settingsWords);
    f("popupMessages", self.popupMessages, T::popupMessages);
    f("missionTexts", self.missionTexts, T::missionTexts);
    f("buttonLabels", self.buttonLabels, T::buttonLabels);
    f("clawNames", self.clawNames, T::clawNames);
    f("clawDescriptions", self.clawDescriptions, T::clawDescriptions);
    f("clawBoxNames", self.clawBoxNames, T::clawBoxNames);
    f("clawBoxDescriptions", self.clawBoxDescriptions, T::clawBoxDescriptions);
    f("colorNames", self.colorNames, T::colorNames);
    f("colorDescriptions", self.colorDescriptions, T::colorDescriptions);
    f("prizeNames", self.prizeNames, T::prizeNames);
    f("prizeCaptions", self.prizeCaptions, T::prizeCaptions);
    f("missionSlotGuideTexts", self.missionSlotGuideTexts, T::missionSlotGuideTexts);
    f("exchangeGuideTexts", self.exchangeGuideTexts, T::exchangeGuideTexts);
    f("controlGuideTexts", self.controlGuideTexts, T::controlGuideTexts);
    f("desktopMessages", self.desktopMessages, T::desktopMessages);
}

}  // namespace

LocalizeTextManager::LocalizeTextManager() {
    ForEachGrid(*this, [](std::string_view, auto& grid, const auto& rows) { Fill(grid, rows); });
}

LocalizeTextManager::~LocalizeTextManager() {
    // Never leave the accessor pointing at freed memory, even without OnDestroy.
    if (instance_ == this) instance_ = nullptr;
}

void LocalizeTextManager::Awake() { instance_ = this; }

void LocalizeTextManager::OnDestroy() {
    // If a newer instance has awakened since, it stays published when this older one goes.
    if (instance_ == this) instance_ = nullptr;
}

std::vector<LocalizedCell> LocalizeTextManager::Cells() const {
    std::vector<LocalizedCell> out;
    ForEachGrid(*this, [&out](std::string_view name, const auto& grid, const auto&) { AppendCells(out, name, grid); });
    return out;
}

}  // namespace Nabtopia::Game
