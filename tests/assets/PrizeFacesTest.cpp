// The prizes' faces as shipped: each lies on its round head (a picture printed on the
// ball, not a square card in front of it) and blinks between two frames of features.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"

namespace Nabtopia::Platform {
namespace {

namespace fs = std::filesystem;

const GameObject* FindBelow(const GameObject& root, const std::string& name) {
    for (int i = 0; i < root.childCount(); ++i) {
        const GameObject& child = *root.GetChild(i);
        if (child.name() == name) return &child;
        if (const GameObject* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

// The preview template of every prize of every machine, by machine.
std::vector<std::vector<std::string>> PrizePreviews() {
    std::vector<std::vector<std::string>> machines;
    for (int m = 0;; ++m) {
        fs::path file = fs::path(NAB_ASSETS_DIR) / "Prefabs" / "Machines" / ("ClawMachine_" + std::to_string(m) + ".json");
        if (!fs::exists(file)) break;
        Json machine = Json::parse(std::ifstream(file));
        std::vector<std::string> previews;
        for (const Json& c : machine.at("components"))
            if (c.value("type", "") == "ClawMachine")
                for (const Json& prize : c.at("prizes")) previews.push_back(prize.at("previewGo").at("template").get<std::string>());
        machines.push_back(previews);
    }
    return machines;
}

// Share of a frame's texels (rows [y0, y0 + side)) that are solid; the frame's border must be clear.
float SolidShare(const Texture& t, int y0, int side, const std::string& what) {
    int solid = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < t.width(); ++x) {
            bool isSolid = t.GetPixel(x, y0 + y).a >= 128;
            solid += isSolid;
            if (x == 0 || y == 0 || x == t.width() - 1 || y == side - 1) {
                EXPECT_FALSE(isSolid) << what << " at " << x << ", " << y;
            }
        }
    return static_cast<float>(solid) / static_cast<float>(t.width() * side);
}

class PrizeFacesTest : public ::testing::Test {
protected:
    PrizeFacesTest() { RegisterRenderTypes(TypeRegistry::Global()); }
    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
};

TEST_F(PrizeFacesTest, EveryFaceLiesOnItsHead) {
    auto machines = PrizePreviews();
    ASSERT_GE(machines.size(), 2u);
    for (size_t m = 0; m < machines.size(); ++m) {
        for (const std::string& path : machines[m]) {
            const GameObject& preview = engine.resources().RequireTemplate(path);
            const GameObject* face = preview.FindChild("Face");
            // The plush characters and the figures blink; the capsule toys have no faces.
            if (m < 2) {
                ASSERT_NE(face, nullptr) << path << " has no face";
            }
            if (!face) continue;
            const GameObject* head = FindBelow(preview, "Head");
            ASSERT_NE(head, nullptr) << path << ": a face with no head to lie on";
            const Mesh* mesh = face->GetComponent<MeshFilter>()->mesh.get();
            ASSERT_NE(mesh, nullptr) << path;
            // In the head's own space its surface is the sphere of radius 0.5: every point
            // of the face lies just outside it, none inside the head or standing off.
            const Matrix4x4 faceToHead = head->transform().worldToLocalMatrix() * face->transform().localToWorldMatrix();
            float nearest = 1, farthest = 0;
            for (const Vertex& v : mesh->vertices) {
                float r = faceToHead.MultiplyPoint3x4(v.position).Magnitude();
                nearest = std::min(nearest, r);
                farthest = std::max(farthest, r);
            }
            EXPECT_GE(nearest, 0.5f) << path << ": the face dips into the head";
            EXPECT_LE(farthest, 0.51f) << path << ": the face stands off the head";
        }
    }
}

TEST_F(PrizeFacesTest, FacesAreCutoutsWithTwoFramesOfFeatures) {
    for (const auto& previews : PrizePreviews()) {
        for (const std::string& path : previews) {
            const GameObject* face = engine.resources().RequireTemplate(path).FindChild("Face");
            if (!face) continue;
            const Material* material = face->GetComponent<MeshRenderer>()->sharedMaterial();
            ASSERT_NE(material, nullptr) << path;
            EXPECT_EQ(material->shader(), ShaderKind::Cutout) << path << ": the skin between the features comes from the head";
            EXPECT_FALSE(face->GetComponent<MeshRenderer>()->castShadows) << path;
            // One frame shows at a time: the blink moves the offset by half the texture.
            EXPECT_EQ(material->GetTextureScale("_MainTex"), (Vector2{1, 0.5f})) << path;
            EXPECT_EQ(material->mainTextureOffset(), (Vector2{0, 0})) << path;
            TexturePtr t = material->mainTexture();
            ASSERT_NE(t, nullptr) << path;
            ASSERT_EQ(t->height(), 2 * t->width()) << path;
            const int side = t->width();
            float open = SolidShare(*t, 0, side, path + " (open)");
            float shut = SolidShare(*t, side, side, path + " (shut)");
            EXPECT_GT(open, 0.02f) << path;
            EXPECT_GT(shut, 0.02f) << path;
            EXPECT_LT(open, 0.5f) << path << ": the features, not a filled square";
            bool differ = false;
            for (int y = 0; y < side && !differ; ++y)
                for (int x = 0; x < side && !differ; ++x) differ = t->GetPixel(x, y) != t->GetPixel(x, side + y);
            EXPECT_TRUE(differ) << path << ": the eyes do not shut";
        }
    }
}

}  // namespace
}  // namespace Nabtopia::Platform
