/*
 * Checks how materials, meshes and component fields get from JSON into live render objects, and
 * how renderers share a material until one asks for its own. The fixture pairs a scratch folder
 * with an engine reading from it, so a test writes its files first and then loads them by name.
 * Loading goes through templates for prefab files and through LoadObjectTree for JSON given
 * inline. Sharing is checked by comparing pointers, since equal values would not show whether two
 * renderers hold the same material. The last test needs no fixture and runs over the real assets
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "RenderTestUtil.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrefabLightmapData.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderScene.h"
#include "platform/render/SkyLighting.h"

namespace Nabtopia::Platform {
namespace {

using Testing::ScratchDir;

// A 2 x 1 PNG: red on the left, blue on the right.
void WriteRedBluePng(const std::filesystem::path& path) {
    // A single row two pixels wide, so GetPixel(0, 0) tells red from blue and a swapped order
    // would show.
    auto t = Texture::FromPixels(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    // The scratch folder has no textures subfolder yet. create_directories accepts one that
    // already exists.
    std::filesystem::create_directories(path.parent_path());
    t->SavePng(path);
}

// Googletest builds a fresh fixture for each TEST_F, so files written by one test are not seen by
// the next.
class MaterialTest : public ::testing::Test {
protected:
    // The type registry is global while the fixture is made anew per test, so registration has to
    // bear being repeated within one process.
    MaterialTest() : engine(EngineOptions{dir.str(), "", true}) { RegisterRenderTypes(TypeRegistry::Global()); }
    // Must stay declared before engine: members are built in declaration order, and the engine's
    // options take this folder's path. It also means the folder outlives the engine on teardown.
    ScratchDir dir;
    Engine engine;
};

TEST_F(MaterialTest, PropertiesByName) {
    Material m(ShaderKind::Emission);
    EXPECT_EQ(m.GetFloat("_EmissionLM"), 1.0f);
    // Taken before the three setters. The check below asks for a larger number, not for an exact
    // step per change.
    uint64_t v = m.version();
    m.SetFloat("_EmissionLM", 0.6f);
    m.SetColor("_Color", Color(1, 0, 0, 1));
    m.SetTextureOffset("_MainTex", {0, -0.5f});
    EXPECT_GT(m.version(), v);
    EXPECT_FLOAT_EQ(m.GetFloat("_EmissionLM"), 0.6f);
    EXPECT_EQ(m.color(), Color(1, 0, 0, 1));
    EXPECT_EQ(m.mainTextureOffset(), (Vector2{0, -0.5f}));
    // Setting the offset must leave the scale at its default of one.
    EXPECT_EQ(m.GetTextureScale("_MainTex"), (Vector2{1, 1}));
    EXPECT_EQ(m.mainTexture(), nullptr);  // an offset alone sets no texture
    EXPECT_FALSE(m.HasProperty("_Missing"));
    // An unknown float reads as zero instead of failing, which is why HasProperty is needed to
    // tell a missing value from a stored 0.
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(Material(ShaderKind::Transparent).renderQueue(), 3000);
    EXPECT_EQ(Material(ShaderKind::Lit).renderQueue(), 2000);
    // Cutouts are opaque, drawn after the other opaques, and cut at half alpha unless told.
    Material cut(ShaderKind::Cutout);
    EXPECT_EQ(cut.renderQueue(), 2450);
    EXPECT_FALSE(cut.transparent());
    EXPECT_FLOAT_EQ(cut.GetFloat("_Cutoff"), 0.5f);
    Material changed(ShaderKind::Lit);
    // Set while the shader is still Lit. Switching to Cutout must keep this 0.3 and not overwrite
    // it with the 0.5 default seen above.
    changed.SetFloat("_Cutoff", 0.3f);
    changed.SetShader(ShaderKind::Cutout);
    EXPECT_FLOAT_EQ(changed.GetFloat("_Cutoff"), 0.3f);
    // Starts as a different kind, so the comparison below proves that parsing wrote the result.
    ShaderKind parsed = ShaderKind::Lit;
    EXPECT_TRUE(ParseShaderKind("Cutout", parsed));
    EXPECT_EQ(parsed, ShaderKind::Cutout);
    EXPECT_STREQ(ShaderKindName(ShaderKind::Cutout), "Cutout");
}

TEST_F(MaterialTest, SharedMaterialUntilAnInstanceIsAsked) {
    // The test keeps its own reference, so the raw pointer comparisons below stay valid after A
    // has moved on to its copy.
    auto shared = std::make_shared<Material>(ShaderKind::Lit, "Face");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    // Changing the shared material shows on both.
    ra->sharedMaterial()->SetColor("_Color", Color(0, 1, 0));
    EXPECT_EQ(rb->sharedMaterial()->color(), Color(0, 1, 0));

    // material() makes A's own copy once; B and the shared one are untouched.
    Material* own = ra->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(ra->material(), own);
    // After material() the copy takes the shared one's place in A, so both accessors now return
    // the same pointer.
    EXPECT_EQ(ra->sharedMaterial(), own);
    own->SetTextureOffset("_MainTex", {0, -0.5f});
    // The green set through the shared material came along with the copy; the offset set on the
    // copy did not travel back.
    EXPECT_EQ(own->color(), Color(0, 1, 0));
    EXPECT_EQ(shared->mainTextureOffset(), (Vector2{0, 0}));
    EXPECT_EQ(rb->sharedMaterial(), shared.get());

    // A copy of A shares A's material until it asks for its own.
    auto* copy = Instantiate(*ra);
    EXPECT_EQ(copy->sharedMaterial(), own);
    // Asking makes a third material here, separate from both the original and A's copy.
    EXPECT_NE(copy->material(), own);
}

TEST_F(MaterialTest, MaterialFilesAreSharedAssets) {
    // The picture and material are written before the prefab is required, because loading it
    // follows the references from prefab to material to texture.
    WriteRedBluePng(dir.path() / "textures/rb.png");
    dir.Write("materials/Body.json", R"({"shader": "Lit", "_Color": "#ff8000",
        "_MainTex": {"texture": "textures/rb.png", "offset": [0.5, 0], "scale": [2, 1]}, "_Glossiness": 0.25})");
    dir.Write("Prefabs/Cabinet.json", R"({"name": "Cabinet", "children": [
        {"name": "Body", "components": [{"type": "MeshFilter", "mesh": "roundedBox"},
                                        {"type": "MeshRenderer", "materials": ["materials/Body"]}]},
        {"name": "Door", "components": [{"type": "MeshFilter", "mesh": {"primitive": "box", "size": [1, 2, 0.1]}},
                                        {"type": "MeshRenderer", "materials": ["materials/Body",
                                           {"shader": "Transparent", "_Color": [1, 1, 1, 0.3]}]}]}]})");
    const GameObject& tpl = engine.resources().RequireTemplate("Prefabs/Cabinet");
    auto* body = tpl.Find("Body")->GetComponent<MeshRenderer>();
    auto* door = tpl.Find("Door")->GetComponent<MeshRenderer>();
    ASSERT_NE(body->sharedMaterial(), nullptr);
    // Both renderers name "materials/Body", and the pointers must match: the file yields one
    // material, not one per reference.
    EXPECT_EQ(body->sharedMaterial(), door->sharedMaterial());
    Material& m = *body->sharedMaterial();
    EXPECT_EQ(m.shader(), ShaderKind::Lit);
    // The JSON gives no name, so this comes from the file's own name without folder and extension.
    EXPECT_EQ(m.name, "Body");
    // The middle byte of #ff8000 is 0x80 = 128, so green is 128 / 255, about 0.502.
    EXPECT_NEAR(m.color().g, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(m.mainTextureOffset(), (Vector2{0.5f, 0}));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), (Vector2{2, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    ASSERT_NE(m.mainTexture(), nullptr);
    EXPECT_EQ(m.mainTexture()->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
    // The door mixes both forms: slot 0 names a file, slot 1 is a material written inline.
    // Asserted, since the next lines index slot 1.
    ASSERT_EQ(door->materials.size(), 2u);
    EXPECT_EQ(door->materials[1]->shader(), ShaderKind::Transparent);
    EXPECT_TRUE(door->materials[1]->transparent());
    // The mesh parameters were used.
    Mesh* doorMesh = tpl.Find("Door")->GetComponent<MeshFilter>()->mesh.get();
    EXPECT_NEAR(doorMesh->bounds().size().y, 2.0f, 1e-5f);

    // Instances share the template's material, so a colour change shows on all cabinets.
    GameObject* one = Instantiate(tpl);
    GameObject* two = Instantiate(tpl);
    EXPECT_EQ(one->Find("Body")->GetComponent<MeshRenderer>()->sharedMaterial(),
              two->Find("Body")->GetComponent<MeshRenderer>()->sharedMaterial());
}

TEST_F(MaterialTest, BadAssetReferencesNameTheProblem) {
    // This file exists but names an unknown shader, which keeps its case apart from
    // "materials/Nope", where the file itself is absent.
    dir.Write("materials/Broken.json", R"({"shader": "Chrome"})");
    // Pairs one faulty component with a piece of text its error message must contain.
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"type": "MeshFilter", "mesh": "teapot"})", "neither a primitive"},
        {R"({"type": "MeshFilter", "mesh": "meshes/missing.glb"})", "missing.glb"},
        {R"({"type": "MeshFilter", "mesh": {"primitive": "box", "colour": 1}})", "colour"},
        {R"({"type": "MeshFilter", "mesh": {"primitive": "spherePatch", "arc": [90]}})", "arc"},
        {R"({"type": "MeshFilter", "mesh": {"primitive": "spherePatch", "arc": [90, 0]}})", "arc"},
        {R"({"type": "MeshRenderer", "materials": ["materials/Nope"]})", "Nope"},
        {R"({"type": "MeshRenderer", "materials": ["materials/Broken"]})", "Chrome"},
        {R"({"type": "MeshRenderer", "materials": [{"_MainTex": "../outside.png"}]})", "leaves the assets folder"},
        {R"({"type": "MeshRenderer", "materials": [{"color": [1, 0, 0]}]})", "unknown key"},
        {R"({"type": "Sky", "texture": "textures/none.png"})", "none.png"},
    };
    for (const Case& c : cases) {
        // Stays empty if loading throws nothing, so both searches below then fail and the case is
        // reported.
        std::string error;
        try {
            LoadObjectTree(Json::parse(std::string(R"({"name": "X", "components": [)") + c.json + "]}"), "inline.json",
                           &engine.resources());
        } catch (const DataError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << " gave: " << error;
        // The message must also name the source passed to LoadObjectTree, even when the fault sits
        // in a file it refers to, as with "materials/Broken".
        EXPECT_NE(error.find("inline.json"), std::string::npos) << error;
    }
}

TEST_F(MaterialTest, ComponentFieldsLoadFromData) {
    auto tree = LoadObjectTree(Json::parse(R"({"name": "Rig", "children": [
        {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.05, "farClipPlane": 50,
            "rect": [0, 0.34, 1, 1], "clearFlags": 2, "backgroundColor": "#102030", "depth": 2, "cullingMask": 256}]},
        {"name": "Sun", "components": [{"type": "Light", "lightType": 2, "color": [1, 0.9, 0.8], "intensity": 1.2, "shadows": 1,
            "shadowStrength": 0.7}]},
        {"name": "Blob", "components": [{"type": "Projector", "farClipPlane": 2.5, "orthographicSize": 0.12,
            "color": [0, 0, 0, 0.5], "softness": 0.8, "ignoreLayers": 32}]},
        {"name": "Sky", "components": [{"type": "Sky", "topColor": "#0000ff", "exposure": 1.5, "rotation": 90}]},
        {"name": "Lighting", "components": [{"type": "SkyLighting", "sky": "Sky", "blendTime": 2.5}]},
        {"name": "Prize", "components": [{"type": "MeshFilter", "mesh": "sphere"},
            {"type": "MeshRenderer", "materials": [{"_Color": [1, 0, 0]}], "castShadows": false, "lightmapIndex": 2,
             "lightmapScaleOffset": [0.5, 0.5, 0.25, 0]}]}
      ]})"),
                               "inline.json", &engine.resources());
    auto* cam = tree->Find("Cam")->GetComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(cam->rect, (Rect{0, 0.34f, 1, 1}));
    // Enums are stored as numbers in the data: clearFlags 2 is SolidColor, and further down
    // lightType 2 is Point and shadows 1 is Hard.
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->cullingMask, 256);
    EXPECT_EQ(cam->depth, 2);
    auto* sun = tree->Find("Sun")->GetComponent<Light>();
    EXPECT_EQ(sun->lightType, LightType::Point);  // not shadowed by the component's "type"
    EXPECT_EQ(sun->shadows, LightShadows::Hard);
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.7f);
    auto* blob = tree->Find("Blob")->GetComponent<Projector>();
    EXPECT_FLOAT_EQ(blob->orthographicSize, 0.12f);
    EXPECT_EQ(blob->ignoreLayers, 32);
    auto* lighting = tree->Find("Lighting")->GetComponent<SkyLighting>();
    // The data holds just the string "Sky". It must resolve to the component on the sibling object
    // of that name within the same tree.
    EXPECT_EQ(lighting->sky.get(), tree->Find("Sky")->GetComponent<Sky>());
    EXPECT_FLOAT_EQ(lighting->blendTime, 2.5f);
    auto* prize = tree->Find("Prize")->GetComponent<MeshRenderer>();
    EXPECT_FALSE(prize->castShadows);
    EXPECT_EQ(prize->lightmapIndex, 2);
    EXPECT_EQ(prize->lightmapScaleOffset, (Vector4{0.5f, 0.5f, 0.25f, 0}));
    // The renderer has no mesh of its own in the data; it draws the sphere from the MeshFilter
    // beside it.
    EXPECT_NE(prize->drawnMesh(), nullptr);
}

// The game's own material files must load.
TEST(MaterialAssets, EveryMaterialFileLoads) {
    std::filesystem::path dir = std::filesystem::path(NAB_ASSETS_DIR) / "materials";
    int count = 0;
    // Looks at the folder itself and not its subfolders. A missing folder throws here and so fails
    // the test.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        // Assets are named without their extension: materials/Body.json becomes "materials/Body".
        std::string name = "materials/" + entry.path().stem().string();
        // EXPECT rather than ASSERT, so one bad file does not hide the others.
        EXPECT_NO_THROW(LoadMaterialAsset(NAB_ASSETS_DIR, name)) << name;
        ++count;
    }
    // Without this, a folder holding no JSON would pass with nothing checked.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace Nabtopia::Platform
