#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Screen.h"

namespace Nabtopia::Platform {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        Screen::SetResolution(720, 1280, false);
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition({0, 1, -5});
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 60;
    }
    Engine engine;
    Camera* cam;
};

TEST_F(CameraTest, PointsMapToScreenAndBack) {
    // Straight ahead lands in the middle of the 720 x 1280 screen.
    ExpectNear(cam->WorldToScreenPoint({0, 1, 5}), {360, 640, 10});
    // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
    float top = 10 * std::tan(30 * Mathf::Deg2Rad);
    ExpectNear(cam->WorldToScreenPoint({0, 1 + top, 5}), {360, 1280, 10});
    ExpectNear(cam->WorldToViewportPoint({0, 1 + top, 5}), {0.5f, 1.0f, 10});
    // Round trips.
    for (Vector3 screen : {Vector3{100, 200, 3}, Vector3{700, 1200, 25}, Vector3{360, 640, 0.5f}})
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen, 2e-3f);
}

TEST_F(CameraTest, ViewportMathAgreesWithTheProjectionMatrix) {
    cam->transform().SetRotation(Quaternion::Euler(20, 35, 0));
    Vector3 world{1.3f, -0.4f, 2.2f};
    Vector4 clip = cam->viewProjectionMatrix() * Vector4{world.x, world.y, world.z, 1};
    Vector3 vp = cam->WorldToViewportPoint(world);
    EXPECT_NEAR(vp.x, (clip.x / clip.w + 1) / 2, 1e-4f);
    EXPECT_NEAR(vp.y, (clip.y / clip.w + 1) / 2, 1e-4f);
    EXPECT_GT(clip.z / clip.w, -1.0f);
    EXPECT_LT(clip.z / clip.w, 1.0f);
}

TEST_F(CameraTest, RayThroughTheCentreLooksForward) {
    cam->transform().SetRotation(Quaternion::Euler(30, 0, 0));
    Ray r = cam->ScreenPointToRay({360, 640, 0});
    ExpectNear(r.direction, cam->transform().forward());
    EXPECT_NEAR(Vector3::Distance(r.origin, cam->transform().position()), cam->nearClipPlane, 1e-3f);
    // A ray through a corner passes through the corner's world point.
    Ray corner = cam->ScreenPointToRay({0, 0, 0});
    Vector3 p = cam->ScreenToWorldPoint({0, 0, 7});
    Vector3 toP = (p - corner.origin).Normalized();
    ExpectNear(toP, corner.direction);
}

TEST_F(CameraTest, ViewportRectAndTargetSize) {
    cam->rect = {0, 0.34f, 1, 1};  // the customize preview: upper part of the screen
    Rect pr = cam->pixelRect();
    EXPECT_FLOAT_EQ(pr.y, 0.34f * 1280);
    EXPECT_FLOAT_EQ(pr.height, (1 - 0.34f) * 1280);  // clipped to the screen
    EXPECT_NEAR(cam->aspect(), 720 / (0.66f * 1280), 1e-4f);
    ExpectNear(cam->WorldToScreenPoint({0, 1, 5}), {360, 0.34f * 1280 + 0.33f * 1280, 10});

    cam->rect = {0, 0, 1, 1};
    cam->targetTexture = std::make_shared<RenderTexture>(720, 1280, 24);
    Screen::SetResolution(720, 1600, false);  // the target, not the screen, sets the size
    EXPECT_EQ(cam->pixelRect(), (Rect{0, 0, 720, 1280}));
    Screen::SetResolution(720, 1280, false);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    struct Case {
        int mask, layer;
        bool drawn;
    } cases[] = {{-1, 0, true}, {-1, 31, true}, {1 << 8, 8, true}, {1 << 8, 0, false}, {~(1 << 5), 5, false}, {0, 0, false},
                 {-1, 32, false}, {-1, -1, false}};
    for (const Case& c : cases) {
        cam->cullingMask = c.mask;
        EXPECT_EQ(cam->DrawsLayer(c.layer), c.drawn) << "mask " << c.mask << " layer " << c.layer;
    }
}

TEST_F(CameraTest, MainCameraAndDrawingOrder) {
    EXPECT_EQ(Camera::main(), cam);
    GameObject* previewGo = GameObject::Create("Preview");
    auto* preview = previewGo->AddComponent<Camera>();
    preview->depth = -1;
    auto sorted = RenderScene::Current()->SortedCameras();
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0], preview);
    EXPECT_EQ(sorted[1], cam);
    // Disabled cameras leave the scene; the main camera is then gone.
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(RenderScene::Current()->cameras().size(), 1u);
    cam->gameObject().SetActive(true);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::main(), cam);
    // Without a renderer, Render() reports that nothing was drawn.
    EXPECT_FALSE(cam->Render());
}

}  // namespace
}  // namespace Nabtopia::Platform
