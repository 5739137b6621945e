#pragma once
// What the driver's tests add to the real scene: a canvas of their own above the game's
// with elements placed in screen pixels, and small components that record what reached
// them through the event system and the input system.

#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "support/PlayDriver.h"

namespace Nabtopia::Game::Testing {

using namespace Platform;

class ClickCounter : public Component, public IPointerClickHandler {
    NAB_COMPONENT(ClickCounter)
public:
    void OnPointerClick(PointerEventData&) override {
        ++clicks;
        if (tally) ++*tally;
        if (shown) shown->text = std::to_string(clicks);
    }
    int clicks = 0;
    int* tally = nullptr;  // outlives the scene, for scripts that end the game
    Ref<Text> shown;       // shows the count
};

// Ends the game, as the quit question's "Quit" does.
class QuitButton : public Component, public IPointerClickHandler {
    NAB_COMPONENT(QuitButton)
public:
    void OnPointerClick(PointerEventData&) override { Engine::Require().Quit(); }
};

class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    NAB_COMPONENT(DragRecorder)
public:
    void OnBeginDrag(PointerEventData& e) override {
        ++begins;
        start = e.pressPosition;
    }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        last = e.position;
    }
    void OnEndDrag(PointerEventData& e) override {
        ++ends;
        last = e.position;
    }
    int begins = 0, drags = 0, ends = 0;
    Vector2 start{}, last{};
};

// What the input system reports each frame.
class InputRecorder : public Component {
    NAB_COMPONENT(InputRecorder)
public:
    void Update() override {
        if (Input::touchCount() == 1) {
            Touch t = Input::GetTouch(0);
            if (t.phase == TouchPhase::Began) began = t.position;
            if (t.phase == TouchPhase::Ended) ended = t.position;
            ++touchFrames;
        }
        if (Input::GetKeyDown(KeyCode::Escape)) ++escapes;
        horizontal = std::max(horizontal, Input::GetAxis("Horizontal"));
    }
    Vector2 began{-1, -1}, ended{-1, -1};
    int touchFrames = 0, escapes = 0;
    float horizontal = 0;
};

// The tests' own canvas, drawn above every canvas of the game.
inline GameObject* FixtureCanvas(Engine& engine) {
    if (GameObject* existing = engine.Find("UiCamera/Canvas/Canvas_Fixture")) return existing;
    GameObject* parent = engine.Find("UiCamera/Canvas");
    GameObject* canvas = GameObject::Create("Canvas_Fixture", parent, true);
    RectTransform* rt = canvas->rectTransform();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->ApplyLayout();
    canvas->AddComponent<Canvas>()->sortingOrder = 50;
    return canvas;
}

// An element with an image (a raycast target), centred at a screen point.
inline GameObject* FixtureElement(GameObject* parent, const std::string& name, Vector2 centre, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent, true);
    RectTransform* rt = g->rectTransform();
    const bool underCanvas = parent && parent->name() == "Canvas_Fixture";
    // Placed from the screen's lower-left corner, or centred in the parent element.
    rt->anchorMin = rt->anchorMax = underCanvas ? Vector2{0, 0} : Vector2{0.5f, 0.5f};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    rt->ApplyLayout();
    g->AddComponent<Image>();
    return g;
}

// A button with a click counter and a label below it.
inline ClickCounter* FixtureButton(GameObject* parent, const std::string& name, Vector2 centre,
                                   const std::string& label = {}) {
    GameObject* b = FixtureElement(parent, name, centre, {160, 80});
    if (!label.empty()) {
        GameObject* t = GameObject::Create("Text_Label", b, true);
        t->rectTransform()->anchorMin = {0, 0};
        t->rectTransform()->anchorMax = {1, 1};
        t->rectTransform()->sizeDelta = {0, 0};
        t->rectTransform()->ApplyLayout();
        Text* text = t->AddComponent<Text>();
        text->text = label;
        text->raycastTarget = false;
    }
    return b->AddComponent<ClickCounter>();
}

inline PlayPath PlayPathOf(const std::string& text) {
    std::string error;
    std::optional<PlayPath> path = PlayPath::Parse(text, error);
    EXPECT_TRUE(path) << error;
    return path ? *path : PlayPath{};
}

// A scene of its own for what the driver does with any interface: a game manager with
// the starting coins and an empty interface root, so that nothing the game adds to its
// own scene lies under the fixture's elements.
inline constexpr const char* kFixtureAssets = NAB_FIXTURES_DIR "/e2e";

inline PlayDriverOptions FixtureSceneOptions() {
    PlayDriverOptions o;
    o.assetsDir = kFixtureAssets;
    return o;
}

// The driver on a scene (the fixture scene unless told), with its log kept quiet.
class PlayDriverTestBase : public ::testing::Test {
protected:
    explicit PlayDriverTestBase(PlayDriverOptions options = FixtureSceneOptions()) : driver(std::move(options)) {
        Log::SetQuiet(true);
    }
    ~PlayDriverTestBase() override { Log::SetQuiet(false); }

    void StartGame(PlayStartOptions options = {}) {
        PlayCheck started = driver.Start(options);
        ASSERT_TRUE(started) << started.reason;
        canvas = FixtureCanvas(*driver.engine());
    }

    Engine& engine() { return *driver.engine(); }

    PlayDriver driver;
    GameObject* canvas = nullptr;
};

}  // namespace Nabtopia::Game::Testing
