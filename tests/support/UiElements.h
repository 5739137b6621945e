#pragma once
// Interface elements for test scenes: an object with a rectangle placed by anchors,
// pivot, position and size, laid out at once.

#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Transform.h"

namespace NabTest {

inline Nabtopia::Platform::GameObject* UiElement(const std::string& name, Nabtopia::Platform::GameObject* parent,
                                                 Nabtopia::Platform::Vector2 anchorMin, Nabtopia::Platform::Vector2 anchorMax,
                                                 Nabtopia::Platform::Vector2 pivot, Nabtopia::Platform::Vector2 anchored,
                                                 Nabtopia::Platform::Vector2 size) {
    Nabtopia::Platform::GameObject* g = Nabtopia::Platform::GameObject::Create(name, parent, true);
    Nabtopia::Platform::RectTransform* rt = g->rectTransform();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = anchored;
    rt->sizeDelta = size;
    rt->ApplyLayout();
    return g;
}

}  // namespace NabTest
