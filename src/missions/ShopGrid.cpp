/*
 * Walks the children of a page once and gives each active one the next place.
 */
#include "missions/ShopGrid.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace Nabtopia::Game {

void ShopGrid::Layout(Platform::RectTransform& content) {
    int k = 0;
    for (int c = 0; c < content.childCount(); ++c) {
        auto* child = static_cast<Platform::RectTransform*>(content.GetChild(c));
        if (!child->gameObject().activeSelf()) continue;
        // Hidden cells leave no gap: the fifth shown cell, k = 4, lands at x 0, y -345.
        child->SetAnchoredPosition({(static_cast<float>(k % 3) - 1) * kCellWidth, -25 - kCellHeight * static_cast<float>(k / 3)});
        ++k;
    }
}

}  // namespace Nabtopia::Game
