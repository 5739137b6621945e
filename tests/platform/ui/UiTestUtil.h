#pragma once
// A headless engine with a logical screen and helpers that build interface trees and
// drive the pointer through the input system, as the window would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace Nabtopia::Platform::Testing {

struct RectFields {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
};

class UiTest : public ::testing::Test {
protected:
    UiTest() { Screen::SetResolution(720, 1280, false); }
    ~UiTest() override { Screen::SetResolution(720, 1280, false); }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent, true);
        auto* c = g->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    static GameObject* Element(const std::string& name, GameObject* parent, const RectFields& s) {
        GameObject* g = GameObject::Create(name, parent, true);
        RectTransform* rt = g->rectTransform();
        rt->anchorMin = s.anchorMin;
        rt->anchorMax = s.anchorMax;
        rt->pivot = s.pivot;
        rt->anchoredPosition = s.anchoredPosition;
        rt->sizeDelta = s.sizeDelta;
        rt->ApplyLayout();
        return g;
    }
    // A white image centred at the screen point `centre`, of size `size`, anchored at
    // its parent's centre.
    Image* Box(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
        ui().LayoutRoots();
        const RectTransform& prt = *parent->rectTransform();
        Vector3 at = UiSystem::ToScreenMatrix(prt).MultiplyPoint3x4({prt.rect().center().x, prt.rect().center().y, 0});
        GameObject* g = Element(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre - Vector2{at.x, at.y}, size});
        return g->AddComponent<Image>();
    }

    UiSystem& ui() { return UiSystem::Of(engine); }
    InputSystem& input() { return engine.Module<InputSystem>(); }
    EventSystem& events() { return engine.Module<EventSystem>(); }

    // The object of the topmost element under a screen point, or null.
    GameObject* HitAt(Vector2 p) {
        ui().Refresh();
        const UiItem* item = ui().Raycast(p);
        return item ? &item->graphic->gameObject() : nullptr;
    }

    void Press(Vector2 p) {
        input().SimulateTouch(TouchPhase::Began, p);
        engine.RunFrames(1);
    }
    void MoveTo(Vector2 p) {
        input().SimulateTouch(TouchPhase::Moved, p);
        engine.RunFrames(1);
    }
    void Release(Vector2 p) {
        input().SimulateTouch(TouchPhase::Ended, p);
        engine.RunFrames(1);
    }

    Engine engine;
};

}  // namespace Nabtopia::Platform::Testing
