#pragma once
// Fixed-size grids of the game's texts. Each grid knows its own index order, so a
// reader cannot swap key and language on a grid that is laid out the other way.

#include <array>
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

// Logs a text lookup outside its grid (TextGrid.cpp keeps the log out of this header).
void ReportOutOfRange(const std::string& where);

// Row-major strings; operator() takes the indices in the grid's own order.
template <GridLayout Layout, std::size_t... Lengths>
class TextGrid {
public:
    static constexpr GridLayout layout = Layout;
    static constexpr std::size_t rank = sizeof...(Lengths);
    static constexpr std::array<std::size_t, rank> lengths{Lengths...};
    static constexpr std::size_t cellCount = (Lengths * ...);

    // An index out of range (a language from a damaged save, a stray key) reads "" and
    // logs one error for the grid, in every build: it never reads a neighbour's text.
    template <class... Index>
        requires(sizeof...(Index) == rank)
    const std::string& operator()(Index... indices) const {
        const std::array<long long, rank> at{static_cast<long long>(indices)...};
        if (!InRange(at)) return OutOfRange(at);
        return cells_[Offset(at)];
    }
    template <class... Index>
        requires(sizeof...(Index) == rank)
    std::string& operator()(Index... indices) {
        const std::array<long long, rank> at{static_cast<long long>(indices)...};
        if (!InRange(at)) {
            OutOfRange(at);
            static thread_local std::string scratch;
            scratch.clear();
            return scratch;
        }
        return cells_[Offset(at)];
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
    static bool InRange(const std::array<long long, rank>& indices) {
        for (std::size_t d = 0; d < rank; ++d)
            if (indices[d] < 0 || static_cast<std::size_t>(indices[d]) >= lengths[d]) return false;
        return true;
    }

    static std::size_t Offset(const std::array<long long, rank>& indices) {
        std::size_t offset = 0;
        for (std::size_t d = 0; d < rank; ++d) offset = offset * lengths[d] + static_cast<std::size_t>(indices[d]);
        return offset;
    }

    const std::string& OutOfRange(const std::array<long long, rank>& indices) const {
        static const std::string empty;
        if (!reported_) {
            reported_ = true;
            std::string where;
            for (std::size_t d = 0; d < rank; ++d)
                where += (d ? ", " : "") + std::to_string(indices[d]) + " of " + std::to_string(lengths[d]);
            ReportOutOfRange(where);
        }
        return empty;
    }

    std::array<std::string, cellCount> cells_{};
    mutable bool reported_ = false;  // the first stray lookup is logged, not every frame's
};

template <std::size_t Keys>
using LanguageKeyGrid = TextGrid<GridLayout::LanguageKey, kLanguageCount, Keys>;
template <std::size_t Keys>
using KeyLanguageGrid = TextGrid<GridLayout::KeyLanguage, Keys, kLanguageCount>;
template <std::size_t Machines, std::size_t Items>
using ItemGrid = TextGrid<GridLayout::MachineItemLanguage, Machines, Items, kLanguageCount>;

}  // namespace Nabtopia::Game
