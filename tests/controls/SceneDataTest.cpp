// The rig, the preview rig template and the joystick as the game's scene data sets
// them up, and the joystick's mapping on the scene's own background.

#include "ControlsScene.h"
#include "ui/Intro.h"

namespace Nabtopia::Game::Testing {
namespace {

class SceneDataTest : public ::testing::Test {
protected:
    SceneDataTest() {
        Log::SetQuiet(true);
        Screen::SetResolution(720, 1280, false);
        RegisterAllTypes();
        SwipeReciever::armed = SwipeReciever::swipeBegun = false;
        engine.LoadScene("scenes/Main");
        // The scene's data is tested here, not its start-up.
        if (GameManager* gm = GameManager::Instance()) gm->runStartup = false;
        cm = ControlManager::Instance();
    }
    ~SceneDataTest() override { Log::SetQuiet(false); }

    void Touch(TouchPhase phase, Vector2 p) {
        engine.Module<InputSystem>().SimulateTouch(phase, p);
        engine.RunFrame(kFrame);
    }
    // A screen point at shares (u, v) of a rectangle from its lower-left corner.
    static Vector2 PointIn(const RectTransform& rt, float u, float v) {
        const Matrix4x4 toScreen = UiSystem::ToScreenMatrix(rt);
        Rect r = rt.rect();
        Vector3 p = toScreen.MultiplyPoint3x4({r.x + u * r.width, r.y + v * r.height, 0});
        return {p.x, p.y};
    }

    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    ControlManager* cm = nullptr;
};

TEST_F(SceneDataTest, TheRigHoldsThePivotAndTheMainCamera) {
    ASSERT_NE(cm, nullptr);
    GameObject* rig = engine.Find("CameraRig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(&cm->gameObject(), rig);
    EXPECT_EQ(cm->cameraPivot.get(), &engine.Find("CameraRig/Pivot")->transform());
    GameObject* cameraObject = engine.Find("CameraRig/Pivot/Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    EXPECT_EQ(cm->mainCamera.get(), &cameraObject->transform());
    Camera* main = cameraObject->GetComponent<Camera>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(cameraObject->CompareTag("MainCamera"));

    // The preview camera draws only its own layer, which the main camera leaves out.
    ASSERT_TRUE(cm->previewCamera);
    const int layer = cm->previewRig->layer();
    EXPECT_NE(layer, 0);
    EXPECT_EQ(cm->previewCamera->cullingMask, 1 << layer);
    EXPECT_FALSE(main->DrawsLayer(layer));
    EXPECT_TRUE(main->DrawsLayer(0));
    EXPECT_FALSE(cm->previewRig->activeSelf());
    // The backdrop the prize photo uses is the camera's first child.
    EXPECT_NE(cm->previewCamera->gameObject().GetChild(0), nullptr);

    ASSERT_TRUE(cm->joystick);
    ASSERT_TRUE(cm->prizePreviewControl);
    ASSERT_TRUE(cm->customizePreviewControl);
    EXPECT_EQ(cm->prizePreviewControl->target.get(), nullptr);  // taken when its area first shows
    // The area shows with the screen that holds it.
    for (GameObject* g = cm->prizePreviewArea.get(); g; g = g->parent()) g->SetActive(true);
    EXPECT_EQ(cm->prizePreviewControl->target.get(), &cm->previewRig->transform());
}

TEST_F(SceneDataTest, TheScenesJoystickCentreIsZeroAndItsCornerLengthOne) {
    ASSERT_NE(cm, nullptr);
    VirtualJoystick& stick = *cm->joystick;
    RectTransform& rt = *stick.gameObject().rectTransform();
    EXPECT_EQ(rt.pivot, Vector2(1, 0));
    // The controller is hidden in the lobby; inside a machine it shows and takes touches,
    // long after the start-up's intro has gone.
    UiManager& ui = *UiManager::Instance();
    if (ui.intro) engine.DestroyImmediate(&ui.intro->gameObject());
    ui.controller->gameObject().SetActive(true);
    UiManager::SetGroupVisible(*ui.controller, true);
    engine.RunFrame(kFrame);
    ASSERT_TRUE(stick.handle);
    EXPECT_EQ(stick.handle->rectTransform().anchorMin, Vector2(0.5f, 0.5f));
    EXPECT_EQ(stick.handle->rectTransform().anchorMax, Vector2(0.5f, 0.5f));

    const Vector2 centre = PointIn(rt, 0.5f, 0.5f);
    Touch(TouchPhase::Began, centre);
    EXPECT_TRUE(cm->IsJoystickActive());
    EXPECT_NEAR(stick.inputVector.Magnitude(), 0, 1e-4f);
    Touch(TouchPhase::Moved, PointIn(rt, 0, 1));
    EXPECT_NEAR(stick.inputVector.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(stick.inputVector.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(stick.inputVector.z, std::sqrt(0.5f), 1e-4f);
    Touch(TouchPhase::Ended, PointIn(rt, 0, 1));
    EXPECT_FALSE(cm->IsJoystickActive());
    EXPECT_EQ(stick.inputVector, Vector3::Zero());
}

}  // namespace
}  // namespace Nabtopia::Game::Testing
