#pragma once
// The grid of the shop and customize pages: the shown cells of a page's content in
// sibling order, three per line, 240 x 320 units a place, under a 25-unit margin.

namespace Nabtopia::Platform {
class RectTransform;
}

namespace Nabtopia::Game {

struct ShopGrid {
    static constexpr float kCellWidth = 240;
    static constexpr float kCellHeight = 320;
    static void Layout(Platform::RectTransform& content);
};

}  // namespace Nabtopia::Game
