/*
 * Builds one live scene in the fixture's constructor and gives tests the means to drive it in
 * frames of fixed length. The build order matters: the cabinet is handed to the game manager, the
 * interface fills in the interface manager, and the rig comes last because its control manager
 * needs the joystick and both preview areas. A simulated touch is given to the input module and
 * takes effect when the next frame runs, after which a test reads the results through the stored
 * pointers. Those pointers are borrowed from the scene, and nothing here deletes them.
 */
#pragma once
// A headless scene with the camera rig and its control manager, the play screen's
// controller with the joystick and a button, the two preview areas, the sound player,
// the interface shell and a small cabinet with a claw, so that simulated touches travel
// through the input and event systems as they do in the game.

#include <gtest/gtest.h>

#include <string>

#include "controls/ControlManager.h"
#include "controls/DragReciever.h"
#include "controls/LobbyControl.h"
#include "controls/MachineControl.h"
#include "controls/PreviewControl.h"
#include "controls/SwipeReciever.h"
#include "controls/VirtualJoystick.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/SoundManager.h"
#include "machine/Claw.h"
#include "machine/ClawMachine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/app/PlatformTypes.h"
#include "support/UiElements.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Input.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "support/HeadlessScene.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game::Testing {

using namespace Platform;

// The step for every helper that advances time; 0.15 s is nine such frames.
inline constexpr double kFrame = 1.0 / 60.0;

// Degrees of the shortest turn between two angles.
inline float AngleGap(float a, float b) { return std::fabs(Mathf::DeltaAngle(a, b)); }

class ControlsScene : public ::testing::Test {
protected:
    // The joystick's rectangle: lower-left screen corner at (60, 50), 280 pixels square,
    // pivot at its lower-right corner.
    static constexpr float kStickLeft = 60, kStickBottom = 50, kStickSize = 280;
    // Takes fractions of the joystick's rectangle from its lower-left corner: (0.5, 0.5) gives (60
    // + 140, 50 + 140) = (200, 190), the centre. Values outside 0 to 1 give points off the stick.
    static Vector2 StickPoint(float u, float v) { return {kStickLeft + u * kStickSize, kStickBottom + v * kStickSize}; }
    // The grab button's centre; an interface element that is not the joystick.
    static constexpr Vector2 kButton{600, 200};
    // Open screen, over no interface element.
    static constexpr Vector2 kOpen{360, 800};

    ControlsScene() {
        Log::SetQuiet(true);
        // The touch points above are pixels of this screen size, so changing it would move them
        // relative to stretched elements.
        Screen::SetResolution(720, 1280, false);
        RegisterAllTypes();
        // These are static and outlive the engine, which is rebuilt for each test. Without the
        // reset, a swipe left unfinished by one test would leak into the next.
        SwipeReciever::armed = false;
        SwipeReciever::swipeBegun = false;
        SwipeReciever::lastPosition = {};

        gm = CreateGameManager([](GameManager& g) {
            g.physicsRate = 50;
            g.gameStatus.grabCoin = 10;
            g.user.coin = 100;
            g.user.sounds = true;
            g.user.control02Tutorial = true;
        });

        ui = GameObject::Create("Ui")->AddComponent<UiManager>();
        GameObject* popupObject = GameObject::Create("SubPopup");
        popup = popupObject->AddComponent<SubPopupMaker>();
        popupObject->SetActive(false);
        MakeSound();
        MakeCabinet();
        MakeInterface();
        MakeRig();
        // One frame runs before any test body, so tests start from a scene that has already been
        // updated once.
        engine.RunFrame(kFrame);
    }
    ~ControlsScene() override { Log::SetQuiet(false); }

    void MakeSound() {
        GameObject* soundObject = GameObject::Create("Sound");
        auto source = [&](const char* name, bool loop) {
            auto* s = GameObject::Create(name, soundObject)->AddComponent<AudioSource>();
            s->loop = loop;
            return s;
        };
        AudioSource* sfx = source("Sfx", false);
        loopSource = source("Loop", true);
        AudioSource* music = source("Music", true);
        sound = soundObject->AddComponent<SoundManager>();
        // Each clip is 4800 samples at 48000 per second, so 0.1 s long, and is named after its
        // index so that a test can tell from the name which one was chosen.
        for (int i = 0; i < 37; ++i)
            sound->clips.push_back(AudioClip::FromPcm("clip" + std::to_string(i), 1, 48000, std::vector<float>(4800, 0.1f)));
        sound->sfxSource = sfx;
        sound->loopSource = loopSource;
        sound->musicSource = music;
    }

    void MakeCabinet() {
        GameObject* cabinet = GameObject::Create("Cabinet");
        // Kept inactive while the parts are attached, so that the machine and the claw do not go
        // live with half their references empty.
        cabinet->SetActive(false);
        machine = cabinet->AddComponent<ClawMachine>();
        machine->rootT = &GameObject::Create("Root", cabinet)->transform();
        machine->grabButtonGo = GameObject::Create("GrabButton", cabinet);
        machine->grabButtonGo->transform().SetLocalPosition({0, 0.5f, 0});
        GameObject* mover = GameObject::Create("ClawMover_Z", cabinet);
        // The box hangs under the mover and the rope end under the box, so moving the mover
        // carries all three.
        GameObject* box = GameObject::Create("ClawBox", mover);
        machine->clawMoverT = &mover->transform();
        machine->clawBoxT = &box->transform();
        machine->ropeEndT = &GameObject::Create("RopeEnd", box)->transform();
        // A world position away from the origin, so that a test can tell a camera moved here from
        // one that never moved.
        machine->ropeEndT->SetPosition({0.3f, 1.0f, -0.2f});
        GameObject* camRoot = GameObject::Create("ClawCamRoot", cabinet);
        machine->clawCamRootT = &camRoot->transform();
        machine->clawCamT = &GameObject::Create("ClawCam", camRoot)->transform();
        camRoot->SetActive(false);
        machine->clawSpeed = 0.5f;
        machine->xLimits = {-5, 5};
        machine->zLimits = {-5, 5};
        machine->pitchLimits = {-10, 35};
        GameObject* clawObject = GameObject::Create("Claw", cabinet);
        claw = clawObject->AddComponent<Claw>();
        clawLight = GameObject::Create("Claw_Light", clawObject);
        Claws entry;
        entry.claw = claw;
        entry.clawT = &clawObject->transform();
        machine->claws.push_back(entry);
        machine->machineInfo.currentClawid = 0;
        cabinet->SetActive(true);
        // A lit claw shows its light in the main view and drops it in the close-up.
        claw->clawType = ClawType::Lit;
        claw->lightGo = clawLight;
        gm->currentMachine = machine;
    }

    static GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                               Vector2 pivot, Vector2 anchored, Vector2 size) {
        return NabTest::UiElement(name, parent, anchorMin, anchorMax, pivot, anchored, size);
    }

    void MakeInterface() {
        GameObject* play = Element("Canvas_Play", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        // Lower than the popup canvas's order of 3, so active popup elements lie above the
        // joystick and the button.
        play->AddComponent<Canvas>()->sortingOrder = 1;
        GameObject* controllerRoot = Element("ControllerRoot", play, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        ui->controller = controllerRoot->AddComponent<CanvasGroup>();
        // The pivot is the lower-right corner, so the anchored x is the right edge: 60 + 280 =
        // 340. The stick covers x 60 to 340 and y 50 to 330.
        GameObject* stick = Element("Joystick", controllerRoot, {0, 0}, {0, 0}, {1, 0},
                                    {kStickLeft + kStickSize, kStickBottom}, {kStickSize, kStickSize});
        stick->AddComponent<Image>();
        joystick = stick->AddComponent<VirtualJoystick>();
        GameObject* handleObject = Element("Handle", stick, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {120, 120});
        handle = handleObject->AddComponent<Image>();
        // The handle lies over the middle of the stick; as a raycast target it would take the
        // touches meant for the joystick beneath it.
        handle->raycastTarget = false;
        // Covers x 550 to 650 and y 150 to 250, well clear of the stick's right edge at 340.
        button = Element("Button_Grab", controllerRoot, {0, 0}, {0, 0}, {0.5f, 0.5f}, kButton, {100, 100});
        button->AddComponent<Image>();

        GameObject* popupCanvas = Element("Canvas_MainPopup", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        popupCanvas->AddComponent<Canvas>()->sortingOrder = 3;
        prizeArea = Element("PrizePreviewArea", popupCanvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        // The image cannot be seen but gives the area a graphic that touches can hit.
        prizeArea->AddComponent<Image>()->color_ = Color::Clear();
        // While active, this full-screen area would cover the play controls and take their
        // touches, so it starts hidden.
        prizeArea->SetActive(false);
        // Starts at 0.34 of the height, about 435 of 1280 pixels, so touches in the strip below it
        // miss the area.
        customizeArea = Element("CustomizePreviewArea", popupCanvas, {0, 0.34f}, {1, 1}, {0.5f, 0.5f}, {}, {});
        customizeArea->AddComponent<Image>()->color_ = Color::Clear();
        customizeArea->SetActive(false);
    }

    void MakeRig() {
        GameObject* rigObject = GameObject::Create("CameraRig");
        // Inactive until the joystick, the preview template and both areas are assigned, because
        // the control manager uses them when it sets itself up.
        rigObject->SetActive(false);
        pivot = &GameObject::Create("Pivot", rigObject)->transform();
        GameObject* cameraObject = GameObject::Create("Main Camera", &pivot->gameObject());
        cameraObject->SetTag("MainCamera");
        // Set back from the pivot, so turning the pivot swings the camera around it.
        cameraObject->transform().SetLocalPosition({0, 0, -2.5f});
        cameraObject->AddComponent<Camera>();
        camera = &cameraObject->transform();
        cm = rigObject->AddComponent<ControlManager>();
        cm->joystick = joystick;
        previewTemplate = engine.resources().LoadTemplate("Prefabs/Controls/PreviewRig");
        // The cast is needed because the field takes a non-const object. The control manager
        // replaces the template with a live copy of its own.
        cm->previewRig = const_cast<GameObject*>(previewTemplate);
        cm->prizePreviewArea = prizeArea;
        cm->customizePreviewArea = customizeArea;
        rigObject->SetActive(true);
    }

    // The state of playing inside the cabinet.
    void EnterPlay() {
        // Move input is passed on only on screen 2, and a grab goes through in play state 1.
        gm->gameScreen = 2;
        gm->playState = 1;
        cm->EnterMachine(machine->pitchLimits);
    }

    InputSystem& input() { return engine.Module<InputSystem>(); }
    void Frame() { engine.RunFrame(kFrame); }
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }
    // Each phase gets a frame of its own, so a press and its release never fall into the same one.
    void Touch(TouchPhase phase, Vector2 p) {
        input().SimulateTouch(phase, p);
        Frame();
    }
    void Press(Vector2 p) { Touch(TouchPhase::Began, p); }
    void MoveTo(Vector2 p) { Touch(TouchPhase::Moved, p); }
    void Release(Vector2 p) { Touch(TouchPhase::Ended, p); }
    // One frame's movement of `delta` from a fresh press at `from`, then the release.
    void Swipe(Vector2 from, Vector2 delta) {
        Press(from);
        MoveTo(from + delta);
        // Released where the move ended, so the release adds no movement: from (360, 800) with a
        // delta of (50, 0), both happen at (410, 800).
        Release(from + delta);
    }

    // An empty name means that the loop source has no clip; it does not tell whether a clip is
    // playing.
    std::string LoopClip() const { return loopSource->clip ? loopSource->clip->Name() : std::string(); }

    // Initialised before the constructor's body runs, which needs a running engine to create
    // objects, and destroyed only after the derived test and the fixture's destructor body are
    // done.
    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    GameManager* gm = nullptr;
    UiManager* ui = nullptr;
    SubPopupMaker* popup = nullptr;
    SoundManager* sound = nullptr;
    AudioSource* loopSource = nullptr;
    ClawMachine* machine = nullptr;
    Claw* claw = nullptr;
    GameObject* clawLight = nullptr;
    VirtualJoystick* joystick = nullptr;
    Image* handle = nullptr;
    GameObject* button = nullptr;
    GameObject* prizeArea = nullptr;
    GameObject* customizeArea = nullptr;
    Transform* pivot = nullptr;
    Transform* camera = nullptr;
    // Kept apart because the manager's previewRig field no longer points to the template once the
    // copy is made.
    const GameObject* previewTemplate = nullptr;
    ControlManager* cm = nullptr;
};

}  // namespace Nabtopia::Game::Testing
