// The preview camera draws into a picture that an interface image shows (the interface
// is drawn after every camera, so nothing else can stand above a page), and frames the
// model it is given.

#include "ControlsScene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace Nabtopia::Game::Testing {
namespace {

class ControlManagerPreviewTest : public ControlsScene {
protected:
    ControlManagerPreviewTest() {
        GameObject* canvas = Element("Canvas_Page", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        canvas->AddComponent<Canvas>();
        page = Element("Page_Preview", canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -70}, {720, 260})->AddComponent<RawImage>();
        viewer = Element("Viewer_Preview", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {580, 580})->AddComponent<RawImage>();
        Frame();
    }
    Camera& PreviewCamera() { return *cm->previewCamera; }

    RawImage* page = nullptr;
    RawImage* viewer = nullptr;
};

TEST_F(ControlManagerPreviewTest, TheCameraDrawsIntoAPictureOfTheImagesSizeWithAClearBackground) {
    ASSERT_TRUE(cm->previewCamera);
    const CameraClearFlags own = PreviewCamera().clearFlags;
    cm->previewRig->SetActive(true);
    cm->ShowPreviewOn(*page);
    Frame();
    ASSERT_TRUE(PreviewCamera().targetTexture);
    EXPECT_EQ(page->renderTexture, PreviewCamera().targetTexture);
    EXPECT_EQ(PreviewCamera().targetTexture->width(), 720);
    EXPECT_EQ(PreviewCamera().targetTexture->height(), 260);
    EXPECT_EQ(PreviewCamera().clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(PreviewCamera().backgroundColor.a, 0.0f);
    EXPECT_TRUE(page->enabled());
    // The camera fills its picture, so its aspect is the image's.
    EXPECT_NEAR(PreviewCamera().aspect(), 720.0f / 260.0f, 1e-4f);

    // A resized image gets a picture of its new size.
    page->rectTransform().SetSizeDelta({720, 300});
    Frame();
    EXPECT_EQ(PreviewCamera().targetTexture->height(), 300);
    EXPECT_EQ(page->renderTexture, PreviewCamera().targetTexture);

    cm->ReleasePreviewScreen(*page);
    EXPECT_FALSE(PreviewCamera().targetTexture);
    EXPECT_FALSE(page->renderTexture);
    EXPECT_FALSE(page->enabled());
    EXPECT_EQ(PreviewCamera().clearFlags, own);
    EXPECT_FALSE(cm->previewScreen);
}

TEST_F(ControlManagerPreviewTest, AHiddenRigLeavesNoStalePictureOnThePage) {
    cm->previewRig->SetActive(true);
    cm->ShowPreviewOn(*page);
    Frame();
    EXPECT_TRUE(page->enabled());
    // A dialog hides the rig: the camera stops drawing, so the image must not show its
    // last frame.
    cm->previewRig->SetActive(false);
    Frame();
    EXPECT_FALSE(page->enabled());
    cm->previewRig->SetActive(true);
    Frame();
    EXPECT_TRUE(page->enabled());
}

TEST_F(ControlManagerPreviewTest, ANewScreenTakesThePictureAndOnlyItsHolderGivesItBack) {
    cm->previewRig->SetActive(true);
    cm->ShowPreviewOn(*page);
    cm->ShowPreviewOn(*viewer);
    Frame();
    EXPECT_FALSE(page->renderTexture);
    EXPECT_FALSE(page->enabled());
    ASSERT_TRUE(viewer->renderTexture);
    EXPECT_EQ(viewer->renderTexture->width(), 580);
    // The page closing behind the viewer leaves the viewer's picture alone.
    cm->ReleasePreviewScreen(*page);
    EXPECT_EQ(viewer->renderTexture, PreviewCamera().targetTexture);
    EXPECT_EQ(PreviewCamera().clearFlags, CameraClearFlags::SolidColor);
    cm->ReleasePreviewScreen(*viewer);
    EXPECT_FALSE(PreviewCamera().targetTexture);
    EXPECT_NE(PreviewCamera().clearFlags, CameraClearFlags::SolidColor);
}

struct FrameCase {
    const char* name;
    Vector3 boxSize;    // of the model's one box
    Vector3 boxOffset;  // of the box from the model's pivot
};

class PreviewFraming : public ControlManagerPreviewTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PreviewFraming, TheWholeModelFitsThePictureAroundTheRigCentre) {
    const FrameCase& c = GetParam();
    cm->previewRig->SetActive(true);
    cm->ShowPreviewOn(*page);
    GameObject* model = GameObject::Create("Model");
    GameObject* box = GameObject::Create("Box", model);
    box->transform().SetLocalPosition(c.boxOffset);
    box->transform().SetLocalScale(c.boxSize);
    box->AddComponent<MeshFilter>()->mesh = Mesh::Box();
    box->AddComponent<MeshRenderer>();
    // A hidden part (an effect) does not count.
    GameObject* hidden = GameObject::Create("Hidden", model);
    hidden->transform().SetLocalPosition({30, 0, 0});
    hidden->AddComponent<MeshFilter>()->mesh = Mesh::Box();
    hidden->AddComponent<MeshRenderer>();
    hidden->SetActive(false);
    // Shrunk for its pop-in: framed at full size, the shrink kept.
    model->transform().SetLocalScale(Vector3::Zero());
    cm->FramePreview(model->transform());
    EXPECT_EQ(model->transform().localScale(), Vector3::Zero());
    model->transform().SetLocalScale(Vector3::One());
    Frame();

    const Vector3 rigCentre = cm->previewRig->transform().position();
    EXPECT_LT(Vector3::Distance(box->transform().position(), rigCentre), 1e-4f);
    // Every corner of the box lies inside the picture, and the box is not lost in it.
    float maxX = 0, maxY = 0;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner = box->transform().position() +
                               Vector3{(i & 1 ? 0.5f : -0.5f) * c.boxSize.x, (i & 2 ? 0.5f : -0.5f) * c.boxSize.y,
                                       (i & 4 ? 0.5f : -0.5f) * c.boxSize.z};
        const Vector3 v = PreviewCamera().WorldToViewportPoint(corner);
        EXPECT_GT(v.z, PreviewCamera().nearClipPlane) << i;
        EXPECT_GT(v.x, 0.0f) << i;
        EXPECT_LT(v.x, 1.0f) << i;
        EXPECT_GT(v.y, 0.0f) << i;
        EXPECT_LT(v.y, 1.0f) << i;
        maxX = std::max(maxX, std::fabs(v.x - 0.5f));
        maxY = std::max(maxY, std::fabs(v.y - 0.5f));
    }
    EXPECT_GT(std::max(maxX, maxY), 0.15f) << "the model is a speck in the picture";
}

INSTANTIATE_TEST_SUITE_P(Models, PreviewFraming,
                         ::testing::Values(FrameCase{"Claw", {0.15f, 0.2f, 0.15f}, {0, -0.1f, 0}},
                                           FrameCase{"Cabinet", {1.1f, 2.0f, 1.0f}, {0, 1.0f, 0}},
                                           FrameCase{"WidePrize", {0.6f, 0.1f, 0.2f}, {0.2f, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Nabtopia::Game::Testing
