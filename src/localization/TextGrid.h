#pragma once
// Fixed-size grids of the game's texts. Each grid knows its own index order, so a
// reader cannot swap key and language on a grid that is laid out the other way.

#include <array>
#include <cassert>
#include <cstddef>
#include <span>
#include <string>

namespace Nabtopia::Game {

// Languages in the one order every grid and every caller uses.
enum Language : int {
    Korean = 0,
    English = 1,
    Japanese = 2,
    SimplifiedChinese = 3,
    TraditionalChinese = 4,
};
inline constexpr int kLanguageCount = 5;

enum class GridLayout {
    LanguageKey,          // [language, key]
    KeyLanguage,          // [key, language]
    MachineItemLanguage,  // [machine, item, language]
};

// Row-major strings; operator() takes the indices in the grid's own order.
template <GridLayout Layout, std::size_t... Lengths>
class TextGrid {
public:
    static constexpr GridLayout layout = Layout;
    static constexpr std::size_t rank = sizeof...(Lengths);
    static constexpr std::array<std::size_t, rank> lengths{Lengths...};
    static constexpr std::size_t cellCount = (Lengths * ...);

    template <class... Index>
        requires(sizeof...(Index) == rank)
    const std::string& operator()(Index... indices) const {
        return cells_[Offset({static_cast<std::size_t>(indices)...})];
    }
    template <class... Index>
        requires(sizeof...(Index) == rank)
    std::string& operator()(Index... indices) {
        return cells_[Offset({static_cast<std::size_t>(indices)...})];
    }

    std::span<const std::string> cells() const { return cells_; }

    // Position of a row-major offset in the grid's own index order.
    static std::array<std::size_t, rank> IndicesOf(std::size_t offset) {
        std::array<std::size_t, rank> out{};
        for (std::size_t d = rank; d-- > 0;) {
            out[d] = offset % lengths[d];
            offset /= lengths[d];
        }
        return out;
    }

private:
    static std::size_t Offset(const std::array<std::size_t, rank>& indices) {
        std::size_t offset = 0;
        for (std::size_t d = 0; d < rank; ++d) {
            // Readers keep indices in range; a stray one must not read a neighbour's text.
            assert(indices[d] < lengths[d]);
            offset = offset * lengths[d] + indices[d];
        }
        return offset;
    }

    std::array<std::string, cellCount> cells_{};
};

template <std::size_t Keys>
using LanguageKeyGrid = TextGrid<GridLayout::LanguageKey, kLanguageCount, Keys>;
template <std::size_t Keys>
using KeyLanguageGrid = TextGrid<GridLayout::KeyLanguage, Keys, kLanguageCount>;
template <std::size_t Machines, std::size_t Items>
using ItemGrid = TextGrid<GridLayout::MachineItemLanguage, Machines, Items, kLanguageCount>;

}  // namespace Nabtopia::Game
