// Pictures drawn by the GL renderer (Mesa's llvmpipe in CI). They run with a display
// or with SDL's offscreen driver, and are skipped only when no GL context exists.

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Graphics.h"
#include "platform/render/Input.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/Screen.h"
#include "platform/render/SkyLighting.h"

namespace Nabtopia::Platform {
namespace {

std::string Describe(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

void ExpectPixel(Color32 got, Color32 want, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance) << Describe(got) << " vs " << Describe(want);
    EXPECT_NEAR(got.g, want.g, tolerance) << Describe(got) << " vs " << Describe(want);
    EXPECT_NEAR(got.b, want.b, tolerance) << Describe(got) << " vs " << Describe(want);
}

using Testing::Luma;
using Testing::RenderOutputDir;

class RenderGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        graphics = &engine.Module<Graphics>();
        if (!Testing::OpenTestWindow(*graphics, 180, 320)) GTEST_SKIP() << "no GL context: " << graphics->error();
        ASSERT_EQ(Screen::width(), 720);
        ASSERT_EQ(Screen::height(), 1280);
    }

    Camera* MakeCamera(Vector3 pos, Vector3 lookAt) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition(pos);
        go->transform().LookAt(lookAt);
        auto* cam = go->AddComponent<Camera>();
        cam->fieldOfView = 50;
        return cam;
    }
    MeshRenderer* MakeObject(const char* name, MeshPtr mesh, MaterialPtr material, Vector3 pos, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetPosition(pos);
        go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    static MaterialPtr Solid(ShaderKind kind, Color c) {
        auto m = std::make_shared<Material>(kind);
        m->SetColor(c);
        return m;
    }
    Light* MakeSun(Vector3 direction, LightShadows shadows = LightShadows::Soft) {
        GameObject* go = GameObject::Create("Sun");
        go->transform().SetRotation(Quaternion::LookRotation(direction.Normalized()));
        auto* l = go->AddComponent<Light>();
        l->shadows = shadows;
        return l;
    }
    void UniformSky(Color c) {
        GameObject* go = GameObject::Create("Sky");
        auto* sky = go->AddComponent<Sky>();
        sky->topColor = sky->horizonColor = sky->groundColor = c;
        go->AddComponent<SkyLighting>()->SetSky(sky);
    }
    TexturePtr Shot(const char* name) {
        TexturePtr t = graphics->CaptureScreen();
        t->SavePng(RenderOutputDir() / (std::string(name) + ".png"));
        return t;
    }

    Engine engine;
    Graphics* graphics = nullptr;
};

TEST_F(RenderGlTest, RedBoxLitSideAndSky) {
    UniformSky(Color::FromBytes(51, 102, 204));
    MakeCamera({0, 1.2f, -3.2f}, {0, 0, 0});
    MakeSun({1, -1, 0.25f});
    auto* box = MakeObject("Box", Mesh::Box(), Solid(ShaderKind::Lit, Color(0.85f, 0.05f, 0.05f)), {0, 0, 0});
    box->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    TexturePtr t = Shot("red_box");
    ASSERT_EQ(t->width(), 180);
    ASSERT_EQ(t->height(), 320);
    // The sky in the corners.
    ExpectPixel(t->GetPixel(2, 317), {51, 102, 204});
    ExpectPixel(t->GetPixel(177, 2), {51, 102, 204});
    // Red in the middle: the face the light reaches on the left, the other on the right.
    Color32 lit = t->GetPixel(90 - 20, 160);
    Color32 dark = t->GetPixel(90 + 20, 160);
    for (Color32 c : {lit, dark}) {
        EXPECT_GT(c.r, 2 * c.g + 10) << Describe(c);
        EXPECT_GT(c.r, 2 * c.b + 10) << Describe(c);
    }
    EXPECT_GT(Luma(lit), Luma(dark) + 25) << Describe(lit) << " vs " << Describe(dark);
    EXPECT_GT(graphics->lastFrameStats().drawCalls, 1);
}

TEST_F(RenderGlTest, ShadowAndBlobProjectorDarkenTheFloor) {
    UniformSky(Color::FromBytes(120, 120, 120));
    MakeCamera({0, 4, -0.01f}, {0, 0, 0});  // looking straight down
    MakeSun({0, -1, 1}, LightShadows::Hard)->intensity = 0.6f;
    auto* floor = MakeObject("Floor", Mesh::Plane(6), Solid(ShaderKind::Lit, Color(0.6f, 0.6f, 0.6f)), {0, 0, 0});
    floor->gameObject().SetLayer(3);
    // A cube hovering over the left part of the floor.
    auto* cube = MakeObject("Cube", Mesh::Box({0.5f, 0.5f, 0.5f}), Solid(ShaderKind::Lit, Color(0.2f, 0.8f, 0.2f)), {-0.9f, 0.6f, 0});
    GameObject* blob = GameObject::Create("Projector");
    blob->transform().SetPosition({0.9f, 1.0f, 0});
    blob->transform().SetRotation(Quaternion::LookRotation(Vector3::Down(), Vector3::Forward()));
    auto* projector = blob->AddComponent<Projector>();
    projector->orthographicSize = 0.3f;
    projector->color = {0, 0, 0, 0.6f};

    Camera* cam = Camera::main();
    auto at = [&](Vector3 world, const Texture& t) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return t.GetPixel(static_cast<int>(s.x / 4), static_cast<int>(s.y / 4));
    };
    TexturePtr t = Shot("shadow_projector");
    int open = Luma(at({0, 0, 1.2f}, *t));
    int shadow = Luma(at({-0.9f, 0, 0.75f}, *t));   // the sun slants: the shadow falls beside the cube
    int blobCentre = Luma(at({0.9f, 0, 0}, *t));
    EXPECT_GT(open, 100);
    EXPECT_LT(shadow, open - 40) << "shadow " << shadow << " open " << open;
    EXPECT_LT(blobCentre, open * 0.6) << "blob " << blobCentre << " open " << open;

    // Layers the projector ignores keep their colour.
    projector->ignoreLayers = 1 << 3;
    TexturePtr t2 = graphics->CaptureScreen();
    EXPECT_NEAR(Luma(at({0.9f, 0, 0}, *t2)), open, 3);

    // A caster on a layer the camera does not draw leaves no shadow either.
    cube->gameObject().SetLayer(5);
    cam->cullingMask = ~(1 << 5);
    TexturePtr t3 = graphics->CaptureScreen();
    EXPECT_NEAR(Luma(at({-0.9f, 0, 0.75f}, *t3)), Luma(at({0, 0, 1.2f}, *t3)), 3);
}

TEST_F(RenderGlTest, RenderTargetReadBackCropsThePhoto) {
    GameObject* go = GameObject::Create("PreviewCamera");
    go->transform().SetPosition({0, 0, -5});
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::FromBytes(40, 60, 200);
    cam->SetEnabled(false);  // drawn on request only, as the photo is
    MakeObject("Model", Mesh::Sphere(0.6f), Solid(ShaderKind::Unlit, Color::FromBytes(20, 220, 40)), {0, 0, 0});
    // A marker up and to the right makes the crop position visible.
    MakeObject("Marker", Mesh::Quad(0.5f), Solid(ShaderKind::Unlit, Color::FromBytes(250, 230, 10)), {0.9f, 1.2f, 0});

    auto target = std::make_shared<RenderTexture>(720, 1280, 24);
    cam->targetTexture = target;
    ASSERT_TRUE(cam->Render());
    Texture photo(580, 580, "photo");
    ASSERT_TRUE(target->ReadPixels({70, 350, 580, 580}, photo, 0, 0));
    Texture full(720, 1280);
    ASSERT_TRUE(target->ReadPixels({0, 0, 720, 1280}, full, 0, 0));
    photo.SavePng(RenderOutputDir() / "photo.png");
    // A camera's own picture is its whole target.
    TexturePtr picture = graphics->CaptureCamera(*cam);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 720);
    ASSERT_EQ(picture->height(), 1280);
    EXPECT_EQ(picture->pixels(), full.pixels());
    cam->targetTexture = nullptr;
    target->Release();

    ExpectPixel(photo.GetPixel(290, 290), {20, 220, 40});  // the model in the middle
    ExpectPixel(photo.GetPixel(2, 2), {40, 60, 200});       // the backdrop
    for (auto [x, y] : {std::pair{0, 0}, {579, 579}, {290, 290}, {500, 520}, {123, 456}})
        EXPECT_EQ(photo.GetPixel(x, y), full.GetPixel(70 + x, 350 + y)) << x << ", " << y;
    // The marker lies in the photo's upper right part, where the full picture has it.
    Vector3 m = cam->WorldToScreenPoint({0.9f, 1.2f, 0});
    ExpectPixel(full.GetPixel(static_cast<int>(m.x), static_cast<int>(m.y)), {250, 230, 10});
    ExpectPixel(photo.GetPixel(static_cast<int>(m.x) - 70, static_cast<int>(m.y) - 350), {250, 230, 10});
    // Nothing reads back from a released target.
    EXPECT_FALSE(target->ReadPixels({0, 0, 10, 10}, photo, 0, 0));
}

TEST_F(RenderGlTest, MaterialChangesLightmapsAndViewports) {
    Camera* cam = MakeCamera({0, 0, -2}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    MakeSun({0, 0, 1});
    // A 2 x 1 picture, red | blue, drawn on a quad that fills the middle.
    auto redBlue = Texture::FromPixels(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    redBlue->filter = TextureFilter::Point;
    auto face = std::make_shared<Material>(ShaderKind::Unlit);
    face->SetMainTexture(redBlue);
    auto* quad = MakeObject("Face", Mesh::Quad(1.0f), face, {0, 0, 0});
    Vector3 left = cam->WorldToScreenPoint({-0.25f, 0, 0}), right = cam->WorldToScreenPoint({0.25f, 0, 0});
    auto px = [](const Texture& t, Vector3 s) { return t.GetPixel(static_cast<int>(s.x / 4), static_cast<int>(s.y / 4)); };

    TexturePtr t = graphics->CaptureScreen();
    ExpectPixel(px(*t, left), {255, 0, 0});
    ExpectPixel(px(*t, right), {0, 0, 255});
    // The texture offset moves the picture by half: the halves swap (the face blink).
    quad->material()->SetTextureOffset("_MainTex", {0.5f, 0});
    t = graphics->CaptureScreen();
    ExpectPixel(px(*t, left), {0, 0, 255});
    ExpectPixel(px(*t, right), {255, 0, 0});
    // A colour multiplies the texture.
    quad->material()->SetColor("_Color", Color(0.5f, 0.5f, 0.5f));
    t = graphics->CaptureScreen();
    ExpectPixel(px(*t, left), {0, 0, 128});

    // A lit quad with a lightmap entry shows the lightmap, not the sun: the entry's
    // scale and offset pick the right (blue) half of the lightmap.
    auto lit = std::make_shared<Material>(ShaderKind::Lit);
    quad->SetSharedMaterial(lit);
    RenderScene::Current()->lightmaps = {{Texture::Solid({0, 255, 0, 255})}, {redBlue}};
    quad->lightmapIndex = 1;
    quad->lightmapScaleOffset = {0.5f, 1, 0.5f, 0};
    t = graphics->CaptureScreen();
    ExpectPixel(px(*t, left), {0, 0, 255}, 3);
    ExpectPixel(px(*t, right), {0, 0, 255}, 3);
    quad->lightmapIndex = 0;
    quad->lightmapScaleOffset = {1, 1, 0, 0};
    t = graphics->CaptureScreen();
    ExpectPixel(px(*t, left), {0, 255, 0}, 3);
    quad->lightmapIndex = -1;
    t = graphics->CaptureScreen();
    EXPECT_GT(px(*t, left).r, 150);  // lit by the sun again: white

    // Emission adds light as "_EmissionLM" rises.
    auto glow = std::make_shared<Material>(ShaderKind::Emission);
    glow->SetColor(Color(0.2f, 0.2f, 0.2f));
    glow->SetFloat("_EmissionLM", 0.0f);
    quad->SetSharedMaterial(glow);
    int dim = Luma(px(*graphics->CaptureScreen(), left));
    glow->SetFloat("_EmissionLM", 0.6f);
    int bright = Luma(px(*graphics->CaptureScreen(), left));
    EXPECT_GT(bright, dim + 60) << dim << " -> " << bright;

    // A camera drawing into the upper part of the screen only.
    cam->rect = {0, 0.34f, 1, 1};
    cam->backgroundColor = Color::FromBytes(0, 80, 0);
    t = graphics->CaptureScreen();
    ExpectPixel(t->GetPixel(5, 318), {0, 80, 0});
    ExpectPixel(t->GetPixel(5, 100), {0, 0, 0});  // below 0.34 * 320 = 108.8 nothing was drawn
    // Its picture is its rectangle in logical pixels, whatever the window's size.
    auto file = RenderOutputDir() / "camera.png";
    ASSERT_TRUE(graphics->SaveCameraPicture(*cam, file));
    TexturePtr picture = Texture::LoadPng(file);
    ASSERT_EQ(picture->width(), 720);
    ASSERT_EQ(picture->height(), 845);  // 1280 - 435
    ExpectPixel(picture->GetPixel(5, 840), {0, 80, 0});
    Vector3 centre = cam->WorldToScreenPoint({-0.25f, 0, 0});
    Color32 glowing = picture->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y) - 435);
    EXPECT_GT(Luma(glowing), 60) << Describe(glowing);
    EXPECT_EQ(cam->targetTexture, nullptr);
}

// A face on a head: the cutout draws its picture's solid texels, lit, and leaves its
// holes open onto what lies behind; the texture offset moves the solid part (the blink).
TEST_F(RenderGlTest, CutoutShowsWhatLiesBehindItsHoles) {
    Camera* cam = MakeCamera({0, 0, -2}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    MakeSun({0, 0, 1});
    MakeObject("Behind", Mesh::Quad(3.0f), Solid(ShaderKind::Unlit, Color::FromBytes(0, 0, 255)), {0, 0, 0.5f});
    // Solid red on the left, a hole (red too, so filtering leaves no dark fringe) on the right.
    auto picture = Texture::FromPixels(2, 1, {{255, 0, 0, 255}, {255, 0, 0, 0}});
    picture->filter = TextureFilter::Point;
    auto cut = std::make_shared<Material>(ShaderKind::Cutout);
    cut->SetMainTexture(picture);
    auto* face = MakeObject("Face", Mesh::Quad(1.0f), cut, {0, 0, 0});
    Vector3 left = cam->WorldToScreenPoint({-0.25f, 0, 0}), right = cam->WorldToScreenPoint({0.25f, 0, 0});
    auto px = [](const Texture& t, Vector3 s) { return t.GetPixel(static_cast<int>(s.x / 4), static_cast<int>(s.y / 4)); };
    auto isRed = [](Color32 c) { return c.r > 150 && c.r > c.g + 120 && c.r > c.b + 120; };

    TexturePtr t = Shot("cutout");
    EXPECT_TRUE(isRed(px(*t, left))) << Describe(px(*t, left));
    ExpectPixel(px(*t, right), {0, 0, 255});
    face->material()->SetTextureOffset("_MainTex", {0.5f, 0});
    t = graphics->CaptureScreen();
    ExpectPixel(px(*t, left), {0, 0, 255});
    EXPECT_TRUE(isRed(px(*t, right))) << Describe(px(*t, right));
    // The colour's alpha takes part; a cutoff of 0 keeps every texel.
    face->material()->SetColor("_Color", Color(1, 1, 1, 0.4f));
    t = graphics->CaptureScreen();
    ExpectPixel(px(*t, right), {0, 0, 255});
    face->material()->SetFloat("_Cutoff", 0.0f);
    t = graphics->CaptureScreen();
    EXPECT_TRUE(isRed(px(*t, left))) << Describe(px(*t, left));
    EXPECT_TRUE(isRed(px(*t, right))) << Describe(px(*t, right));
}

TEST_F(RenderGlTest, OverlaysDrawAfterTheSceneInOrder) {
    Camera* cam = MakeCamera({0, 0, -2}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    MakeObject("Box", Mesh::Box(), Solid(ShaderKind::Unlit, Color::FromBytes(200, 0, 0)), {0, 0, 0});
    std::vector<int> order;
    auto fill = [&](int id, Color32 c) {
        return [&order, id, c](const OverlayContext& ctx) {
            order.push_back(id);
            glEnable(GL_SCISSOR_TEST);
            glScissor(ctx.width / 2 - 10, ctx.height / 2 - 10, 20, 20);
            glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        };
    };
    graphics->AddOverlayPass(fill(2, {255, 255, 255, 255}), 10);
    int first = graphics->AddOverlayPass(fill(1, {0, 0, 255, 255}), -5);
    TexturePtr t = graphics->CaptureScreen();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    ExpectPixel(t->GetPixel(90, 160), {255, 255, 255});
    ExpectPixel(t->GetPixel(90, 160 + 30), {200, 0, 0});
    graphics->RemoveOverlayPass(first);
    order.clear();
    graphics->CaptureScreen();
    EXPECT_EQ(order, (std::vector<int>{2}));

    // A screenshot file holds the same picture.
    auto file = RenderOutputDir() / "overlay.png";
    ASSERT_TRUE(graphics->SaveScreenshot(file));
    auto back = Texture::LoadPng(file);
    ExpectPixel(back->GetPixel(90, 160), {255, 255, 255});
    ExpectPixel(back->GetPixel(90, 190), {200, 0, 0});
}

TEST_F(RenderGlTest, FrameLoopDrawsAndResizesTheLogicalScreen) {
    MakeCamera({0, 0, -2}, {0, 0, 0});
    engine.RunFrames(2);
    EXPECT_EQ(graphics->lastFrameStats().cameras, 1);
    graphics->SetWindowSize(400, 600);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(RectTransform::RootSize(), (Vector2{720, 1080}));
    Vector2 bottomLeft = graphics->ToLogical(0, 599);
    EXPECT_NEAR(bottomLeft.x, 0.9f, 0.01f);
    EXPECT_NEAR(bottomLeft.y, 0.9f, 0.01f);
    graphics->SetWindowSize(180, 320);
}

TEST_F(RenderGlTest, WindowEventsReachTheInput) {
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 45;   // a quarter across the 180-point window
    down.button.y = 240;  // a quarter up from its bottom
    push(down);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    push(key);
    key.key.keysym.scancode = SDL_SCANCODE_W;
    push(key);
    engine.RunFrame(0.1);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_NEAR(t.position.x, 180.0f, 4.0f);  // logical pixels from the bottom-left
    EXPECT_NEAR(t.position.y, 320.0f, 4.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-4f);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    engine.RunFrame(0.1);
    EXPECT_TRUE(engine.applicationPaused());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    engine.RunFrame(0.1);
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(RenderGlTest, GamePadPlugsInSteersAndLetsGo) {
    // The hidden test window has no focus; pads are still read.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "no virtual game pad: " << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    engine.RunFrame(0.1);  // the pad is plugged in

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: up
    engine.RunFrame(0.1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    engine.RunFrame(0.1);
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickDpadLeft));
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-4f);  // the d-pad is smoothed like the keys
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);

    // Unplugged with the d-pad held: nothing stays pressed.
    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    engine.RunFrame(0.1);
    EXPECT_FALSE(Input::GetKey(KeyCode::JoystickDpadLeft));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

// A broken program names itself and the stage that failed, and leaves no program bound.
TEST_F(RenderGlTest, BrokenShaderProgramsSayWhatFailed) {
    const std::string vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const std::string fragment = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    // A stage without main compiles on its own but does not link.
    const std::string noMain = "#version 330 core\nvoid helper() {}\n";
    struct Case {
        std::string vertex, fragment, message;
    };
    const Case cases[] = {
        {"#version 330 core\nvoid main() { gl_Position = nope; }\n", fragment, "probe does not compile: "},
        {vertex, "#version 330 core\nvoid main() { broken }\n", "probe does not compile: "},
        {noMain, fragment, "probe does not link: "},
    };
    for (const Case& c : cases) {
        try {
            LinkGlProgram(c.vertex, c.fragment, "probe");
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    unsigned good = LinkGlProgram(vertex, fragment, "probe");
    EXPECT_NE(good, 0u);
    EXPECT_TRUE(glIsProgram(good));
    glDeleteProgram(good);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace Nabtopia::Platform
