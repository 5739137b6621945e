/*
 * Checks how instantiating a prefab merges its lightmaps into the scene's list and points its
 * renderers at the right slots. The template keeps indices into its own m_Lightmaps; on
 * instantiation these are translated through indexMap into scene indices, reusing textures already
 * listed and appending the rest. Tests fill the scene list first, then instantiate, because the
 * merge depends on what is there at that moment.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/PrefabLightmapData.h"

namespace Nabtopia::Platform {
namespace {

// The textures have identical pixels, so a match between them cannot rest on picture content.
TexturePtr Lightmap(const char* name) { return Texture::Solid({10, 20, 30, 255}, name); }

// A template with two lightmapped renderers on lightmaps A and B.
class PrefabLightmapDataTest : public ::testing::Test {
protected:
    PrefabLightmapDataTest() {
        tpl = GameObject::CreateDetached("Cabinet");
        auto body = GameObject::CreateDetached("Body");
        auto glass = GameObject::CreateDetached("Glass");
        bodyR = body->AddComponent<MeshRenderer>();
        glassR = glass->AddComponent<MeshRenderer>();
        // Adopting moves ownership of the child, not the object itself, so bodyR and glassR stay
        // valid.
        tpl->AdoptChild(std::move(body));
        tpl->AdoptChild(std::move(glass));
        data = tpl->AddComponent<PrefabLightmapData>();
        data->m_Lightmaps = {A, B};
        data->m_RendererInfo = {{bodyR, 0, {0.5f, 0.5f, 0, 0}}, {glassR, 1, {0.25f, 0.25f, 0.5f, 0.5f}}};
    }
    // Returns a reference, so tests can replace the live list by assigning to it.
    std::vector<LightmapData>& sceneList() { return RenderScene::Current()->lightmaps; }
    MeshRenderer* Body(GameObject* g) { return g->Find("Body")->GetComponent<MeshRenderer>(); }
    MeshRenderer* Glass(GameObject* g) { return g->Find("Glass")->GetComponent<MeshRenderer>(); }

    Engine engine;
    // Initialised before the constructor body runs, which puts A and B into the template's data.
    TexturePtr A = Lightmap("A"), B = Lightmap("B"), X = Lightmap("X");
    std::unique_ptr<GameObject> tpl;
    // These three point into objects owned by tpl and are valid as long as it lives.
    MeshRenderer* bodyR;
    MeshRenderer* glassR;
    PrefabLightmapData* data;
};

TEST_F(PrefabLightmapDataTest, LightmapsAlreadyInTheSceneAreShared) {
    sceneList() = {{B}, {X}, {A}};
    GameObject* g = Instantiate(*tpl);
    ASSERT_EQ(sceneList().size(), 3u);
    EXPECT_EQ(g->GetComponent<PrefabLightmapData>()->addedCount, 0);
    // Entry i holds the scene slot of the template's lightmap i: A was found at 2, B at 0.
    EXPECT_EQ(g->GetComponent<PrefabLightmapData>()->indexMap, (std::vector<int>{2, 0}));
    EXPECT_EQ(Body(g)->lightmapIndex, 2);
    EXPECT_EQ(Glass(g)->lightmapIndex, 0);
    EXPECT_EQ(Glass(g)->lightmapScaleOffset, (Vector4{0.25f, 0.25f, 0.5f, 0.5f}));
    // The template itself is not touched.
    EXPECT_EQ(bodyR->lightmapIndex, -1);
}

TEST_F(PrefabLightmapDataTest, TwoInstancesAddTheLightmapsOnce) {
    GameObject* first = Instantiate(*tpl);
    ASSERT_EQ(sceneList().size(), 2u);
    EXPECT_EQ(sceneList()[0].lightmapColor, A);
    EXPECT_EQ(sceneList()[1].lightmapColor, B);
    GameObject* second = Instantiate(*tpl);
    EXPECT_EQ(sceneList().size(), 2u);
    EXPECT_EQ(second->GetComponent<PrefabLightmapData>()->addedCount, 0);
    for (GameObject* g : {first, second}) {
        EXPECT_EQ(Body(g)->lightmapIndex, 0);
        EXPECT_EQ(Glass(g)->lightmapIndex, 1);
    }
    // A copy of a live instance also finds them.
    Instantiate(*second);
    EXPECT_EQ(sceneList().size(), 2u);
}

TEST_F(PrefabLightmapDataTest, PresentAndAbsentLightmapsMix) {
    sceneList() = {{X}, {X}, {X}, {A}, {X}};
    GameObject* g = Instantiate(*tpl);
    auto* d = g->GetComponent<PrefabLightmapData>();
    // A is found at slot 3. B is absent, so it goes after the five existing entries, at 5.
    EXPECT_EQ(d->indexMap, (std::vector<int>{3, 5}));
    EXPECT_EQ(d->addedCount, 1);
    ASSERT_EQ(sceneList().size(), 6u);
    EXPECT_EQ(sceneList()[5].lightmapColor, B);
    EXPECT_EQ(Body(g)->lightmapIndex, 3);
    EXPECT_EQ(Glass(g)->lightmapIndex, 5);
}

TEST_F(PrefabLightmapDataTest, LastMatchWinsAndEmptyDataDoesNothing) {
    sceneList() = {{A}, {X}, {A}};
    GameObject* g = Instantiate(*tpl);
    EXPECT_EQ(Body(g)->lightmapIndex, 2);

    // m_Lightmaps still holds A and B; having no renderers is enough for nothing to be added.
    data->m_RendererInfo.clear();
    sceneList() = {{X}};
    GameObject* empty = Instantiate(*tpl);
    EXPECT_EQ(sceneList().size(), 1u);
    EXPECT_TRUE(empty->GetComponent<PrefabLightmapData>()->indexMap.empty());
}

TEST_F(PrefabLightmapDataTest, DamagedEntriesAreSkipped) {
    // An entry pointing past m_Lightmaps, and one whose renderer is gone.
    auto lonely = GameObject::CreateDetached("Lonely");
    Renderer* gone = lonely->AddComponent<MeshRenderer>();
    // Comes after the body's good entry, so applying it would overwrite the correct index.
    data->m_RendererInfo.push_back({bodyR, 7, {1, 1, 0, 0}});
    data->m_RendererInfo.push_back({gone, 0, {1, 1, 0, 0}});
    // Destroys the renderer after its entry was stored, leaving the entry without a target.
    lonely.reset();
    Log::SetCapture(true);
    Log::SetQuiet(true);
    GameObject* g = Instantiate(*tpl);
    Log::SetQuiet(false);
    std::string log = Log::Captured();
    // Log settings are static and would carry over into later tests, so both are switched back,
    // after the captured text is read.
    Log::SetCapture(false);
    EXPECT_EQ(Glass(g)->lightmapIndex, 1);
    EXPECT_EQ(Body(g)->lightmapIndex, 0);  // its good entry applied, the bad one skipped
    EXPECT_NE(log.find("uses lightmap 7 of 2"), std::string::npos) << log;
    EXPECT_NE(log.find("names no renderer"), std::string::npos) << log;
}

}  // namespace
}  // namespace Nabtopia::Platform
