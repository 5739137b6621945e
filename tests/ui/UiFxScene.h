/*
 * Builds a small world in the constructor, runs one frame so the canvases get their size, and
 * leaves the effect manager to CreateFx, which a test calls once it has chosen its pool sizes.
 * Tests then spawn through the returned manager, move time on with Run and look at the pools.
 * Everything lives in the scene's own engine, so each test makes a fresh scene.
 */
#pragma once
// A headless scene with what the effect pools need around them: the main camera looking
// at the cabinets' area, the interface's top canvas at "UiCamera/Canvas/Canvas_Top", and
// the effect manager with the game's own effect templates.


#include <functional>
#include <string>

#include "core/FxManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessScene.h"
#include "ui/UiFx.h"

namespace Nabtopia::Game::Testing {

using namespace Platform;

inline constexpr double kFrame = 1.0 / 60.0;

struct FxPoolSizes {
    int prizeBurst = 4, missionCount = 2, itemUnlock = 2;
    int coinText = 3, flyer = 2;
};

struct UiFxScene {
    UiFxScene() {
        RegisterAllTypes();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        // At height 1.2 looking straight ahead, so the world point (0, 1.2, 0) falls on the middle
        // of the screen.
        cam->transform().SetPosition({0, 1.2f, -4.8f});
        camera = cam->AddComponent<Camera>();
        GameObject* uiCamera = GameObject::Create("UiCamera");
        GameObject* canvas = GameObject::Create("Canvas", uiCamera, true);
        // Anchors at opposite corners with no size delta make the canvas fill its parent.
        canvas->rectTransform()->SetAnchors({0, 0}, {1, 1});
        canvas->rectTransform()->SetSizeDelta({0, 0});
        GameObject* play = GameObject::Create("Canvas_Hud", canvas, true);
        play->AddComponent<Canvas>();
        slot = GameObject::Create("Slot", play, true)->rectTransform();
        slot->SetAnchoredPosition({-250, 500});
        top = GameObject::Create("Canvas_Top", canvas, true);
        top->AddComponent<Canvas>()->sortingOrder = 10;
        GameObject::Create("CoinRoot", top, true);
        // One frame lays the root canvases over the screen.
        engine.RunFrames(1);
    }

    // The manager with the game's templates; `sizes` sets the pools.
    FxManager* CreateFx(const FxPoolSizes& sizes = {}, bool withUiFx = true) {
        auto tpl = [&](const char* path) { return const_cast<GameObject*>(&engine.resources().RequireTemplate(path)); };
        GameObject* object = GameObject::Create("FxManager");
        // Kept inactive until the lists are filled, so the manager first becomes active with its
        // templates and sizes in place.
        object->SetActive(false);
        fx = object->AddComponent<FxManager>();
        // Order matters: effects are picked by their index in these lists, and in uiFx 0 is the
        // rising number and 1 the flyer.
        fx->gameFx = {{tpl("Prefabs/Fx/PrizeBurst"), sizes.prizeBurst, {}},
                      {tpl("Prefabs/Fx/MissionCountBurst"), sizes.missionCount, {}},
                      {tpl("Prefabs/Fx/ItemUnlockBurst"), sizes.itemUnlock, {}}};
        if (withUiFx)
            fx->uiFx = {{tpl("Prefabs/Fx/CoinText"), sizes.coinText, {}}, {tpl("Prefabs/Fx/PrizeFlyer"), sizes.flyer, {}}};
        object->SetActive(true);
        return fx;
    }

    void Run(double seconds) { engine.RunFor(seconds, kFrame); }
    double Now() const { return engine.time().time; }

    // Counts by each object's own active flag; a hidden parent does not lower the result.
    static int ActiveCount(const std::vector<Ref<UiFx>>& pool) {
        int n = 0;
        for (const auto& c : pool) n += c->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    static int ActiveCount(const std::vector<Ref<Transform>>& pool) {
        int n = 0;
        for (const auto& c : pool) n += c->gameObject().activeSelf() ? 1 : 0;
        return n;
    }

    // Constructed before the constructor's body runs, which creates its objects in it.
    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    Camera* camera = nullptr;
    GameObject* top = nullptr;
    RectTransform* slot = nullptr;
    FxManager* fx = nullptr;
};

}  // namespace Nabtopia::Game::Testing
