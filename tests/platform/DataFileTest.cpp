#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "platform/Log.h"

namespace Nabtopia::Platform {
namespace {

using Testing::Journal;
using Testing::Linker;
using Testing::Recorder;

const std::string kData = std::string(NAB_FIXTURES_DIR) + "/data";

class DataFileTest : public ::testing::Test {
protected:
    DataFileTest() : engine(EngineOptions{kData, "", true}) { Testing::RegisterTestTypes(); }
    void SetUp() override { Journal().clear(); }

    // Loads an object tree from inline JSON and returns the error message ("" if none).
    std::string LoadError(const std::string& json) {
        try {
            LoadObjectTree(Json::parse(json), "inline.json", &engine.resources());
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }

    Engine engine;
};

TEST_F(DataFileTest, TemplateFieldsAndReferencesLoad) {
    const GameObject& tpl = engine.resources().RequireTemplate("Prefabs/Cabinet");
    EXPECT_FALSE(tpl.isLive());
    auto* link = tpl.GetComponent<Linker>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->target.get(), tpl.Find("Root/Button"));
    EXPECT_EQ(link->point.get(), &tpl.Find("Root/Spawn_0")->transform());
    EXPECT_EQ(link->recorder->label, "grab");
    ASSERT_TRUE(link->prefab);
    EXPECT_EQ(link->prefab->tag(), "PrizeCore");
    ASSERT_EQ(link->spawnPoints.size(), 2u);
    EXPECT_EQ(link->spawnPoints[1].get(), &tpl.Find("Root/Spawn_1")->transform());
    ASSERT_EQ(link->entries.size(), 1u);
    EXPECT_EQ(link->entries[0].price, 30);
    EXPECT_EQ(link->entries[0].title, "Hamburger");
    EXPECT_EQ(link->entries[0].flags, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(link->speed, 2.5f);
    EXPECT_EQ(link->offset, Vector3(1, 2, 3));
    EXPECT_NEAR(link->turn.EulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(link->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(link->flag);
    EXPECT_EQ(tpl.Find("Root/Button")->layer(), 5);
    EXPECT_FALSE(tpl.Find("Root/Spawn_1")->activeSelf());
    // Templates never run hooks.
    EXPECT_TRUE(Journal().empty());
    // Cached: the same object on the next load.
    EXPECT_EQ(&engine.resources().RequireTemplate("Prefabs/Cabinet"), &tpl);
    EXPECT_EQ(engine.resources().LoadTemplate("Prefabs/Nothing"), nullptr);
}

TEST_F(DataFileTest, InstantiateRemapsReferencesIntoTheCopyAndKeepsOutsideOnes) {
    const GameObject& tpl = engine.resources().RequireTemplate("Prefabs/Cabinet");
    GameObject* outside = GameObject::Create("Outside");
    GameObject* copy = Instantiate(tpl);
    auto* link = copy->GetComponent<Linker>();
    EXPECT_EQ(link->target.get(), copy->Find("Root/Button"));
    EXPECT_EQ(link->recorder.get(), copy->Find("Root/Button")->GetComponent<Recorder>());
    EXPECT_EQ(link->spawnPoints[0].get(), &copy->Find("Root/Spawn_0")->transform());
    EXPECT_EQ(link->prefab.get(), tpl.GetComponent<Linker>()->prefab.get());  // template: kept
    EXPECT_EQ(link->entries[0].title, "Hamburger");

    // A live copy of a live object: outside references stay, inside ones move.
    link->target = outside;
    GameObject* second = Instantiate(*copy);
    auto* link2 = second->GetComponent<Linker>();
    EXPECT_EQ(link2->target.get(), outside);
    EXPECT_EQ(link2->point.get(), &second->Find("Root/Spawn_0")->transform());
    EXPECT_EQ(link2->recorder.get(), second->Find("Root/Button")->GetComponent<Recorder>());
    EXPECT_NE(link2->recorder.get(), link->recorder.get());
}

TEST_F(DataFileTest, InstantiateRunsHooksInHierarchyOrderAndHonoursInactiveChildren) {
    const GameObject& tpl = engine.resources().RequireTemplate("Prefabs/Cabinet");
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({0, 10, 0});
    GameObject* copy = Instantiate(tpl, parent);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Button.Awake", "Button.OnEnable"}));
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_NEAR(copy->Find("Root")->transform().position().y, 11, 1e-5);
    EXPECT_FALSE(copy->Find("Root/Spawn_1")->activeInHierarchy());

    GameObject* placed = Instantiate(*engine.resources().LoadTemplate("Prefabs/Prize"), Vector3(1, 2, 3),
                                     Quaternion::Euler(0, 45, 0), parent);
    EXPECT_NEAR(placed->transform().position().y, 2, 1e-5);
    EXPECT_NEAR(placed->transform().eulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(placed->transform().lossyScale().x, 0.5, 1e-6);
}

TEST_F(DataFileTest, SceneLoadsWithCrossReferencesAndTemplateInstances) {
    engine.LoadScene("scenes/Good");
    GameObject* gm = engine.Find("GameManager");
    ASSERT_NE(gm, nullptr);
    auto* link = gm->GetComponent<Linker>();
    EXPECT_EQ(link->target.get(), engine.Find("Rig/Pivot"));
    EXPECT_EQ(link->recorder.get(), gm->GetComponent<Recorder>());
    GameObject* machine = engine.Find("Machine_0");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->tag(), "ClawMachine");
    EXPECT_NEAR(machine->transform().position().x, 5, 1e-6);
    // The instance's own references point into the instance.
    EXPECT_EQ(machine->GetComponent<Linker>()->target.get(), machine->Find("Root/Button"));
    EXPECT_TRUE(machine->Find("Root/Button")->activeInHierarchy());
    EXPECT_EQ(Journal().front(), "GameManager.Awake");
}

struct BadCase {
    const char* name;
    const char* json;
    std::vector<std::string> mustMention;
};

class DataFileErrorTest : public DataFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DataFileErrorTest, NamesTheFileTheObjectAndTheField) {
    std::string err = LoadError(GetParam().json);
    ASSERT_FALSE(err.empty()) << "expected a load error";
    EXPECT_NE(err.find("inline.json"), std::string::npos) << err;
    for (auto& s : GetParam().mustMention) EXPECT_NE(err.find(s), std::string::npos) << err << " lacks " << s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileErrorTest,
    ::testing::Values(
        BadCase{"UnknownComponent", R"({"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]})",
                {"A/B", "Nope"}},
        BadCase{"UnknownField", R"({"name":"A","components":[{"type":"Linker","speeed":1}]})", {"\"A\"", "speeed"}},
        BadCase{"WrongType", R"({"name":"A","components":[{"type":"Linker","speed":"fast"}]})",
                {"\"A\"", "Linker.speed", "number"}},
        BadCase{"WrongNestedType",
                R"({"name":"A","components":[{"type":"Linker","entries":[{"price":1.5}]}]})",
                {"entries[0].price"}},
        BadCase{"BrokenPath", R"({"name":"A","children":[{"name":"B","components":[{"type":"Linker","target":"C/D"}]}]})",
                {"A/B", "Linker.target", "C/D"}},
        BadCase{"MissingComponentOnTarget",
                R"({"name":"A","children":[{"name":"B"}],"components":[{"type":"Linker","recorder":"B"}]})",
                {"Linker.recorder", "Recorder"}},
        BadCase{"MissingTemplate", R"({"name":"A","components":[{"type":"Linker","prefab":{"template":"Prefabs/None"}}]})",
                {"Prefabs/None"}},
        BadCase{"UnknownObjectKey", R"({"name":"A","colour":1})", {"colour"}},
        BadCase{"NoName", R"({"children":[]})", {"name"}},
        BadCase{"BadVector", R"({"name":"A","position":[1,2]})", {"position", "3 numbers"}},
        BadCase{"BadLayer", R"({"name":"A","layer":40})", {"layer"}},
        BadCase{"TemplateEscape", R"({"name":"A","template":"../secret"})", {"assets"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFileTest, BrokenSceneFileNamesItself) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "nab_broken_scene";
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Bad.json") << "{\"objects\": [ {\"name\": \"X\", ";
    Engine other(EngineOptions{dir.string(), "", true});
    try {
        other.LoadScene("scenes/Bad");
        FAIL() << "a truncated scene loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/Bad.json"), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Nabtopia::Platform
