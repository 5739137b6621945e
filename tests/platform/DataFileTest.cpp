/*
 * Checks how JSON data files become object trees, templates and scenes, and what the error says
 * when one cannot. JSON text goes through ParseJsonText and LoadObjectTree, or through the
 * engine's resources and scenes for files on disk, and the tests then follow the loaded references
 * and fields. Test components supply the fields to fill, and hooks leave entries in a shared
 * Journal that is cleared before each test. Component types must be registered before a file that
 * names them is loaded. Failures arrive as DataError, whose text has to name the file and the
 * place in it that broke.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TestComponents.h"
#include "platform/Log.h"

namespace Nabtopia::Platform {
namespace DialKinds {
enum class Group { Menu, Lobby, Play };
// The parameter has no name because its type alone picks the overload, and the function sits in
// the enumeration's namespace so that argument-dependent lookup can find it. The order of the
// pairs shows in errors: an unknown name is answered with "Menu, Lobby, Play".
constexpr auto NabEnumNames(Group) {
    return std::array{std::pair<std::string_view, Group>{"Menu", Group::Menu},
                      std::pair<std::string_view, Group>{"Lobby", Group::Lobby},
                      std::pair<std::string_view, Group>{"Play", Group::Play}};
}
// The underlying type sets the accepted range, so 256 is refused with "0..255".
enum Plain : uint8_t { PlainA, PlainB };  // has no names: numbers only
}  // namespace DialKinds

namespace {

// Fields of every integer width and enumerations, for the range and name rules.
class Dial : public Component {
    NAB_COMPONENT(Dial)
public:
    // Starts as Menu, which the overrides test relies on to tell an untouched Dial from one set to
    // Lobby.
    DialKinds::Group group = DialKinds::Group::Menu;
    DialKinds::Plain plain = DialKinds::PlainA;
    // Takes -128 to 127; the tests load -128 and expect 200 to be refused.
    int8_t small = 0;
    // Takes 0 to 65535. A negative value gets a message of its own, "at least 0", instead of the
    // full range.
    uint16_t count = 0;
    // Must keep whole 64-bit precision: the lowest int64_t loads, while 18446744073709551615,
    // which fits only an unsigned 64-bit integer, is refused.
    int64_t big = 0;
    // Holds 1e300, which would not survive a detour through float.
    double precise = 0;
    static void Describe(Fields<Dial>& f) {
        // These strings are the keys in the JSON and the second half of names such as "Dial.small"
        // in errors, so renaming one breaks the inline files and the expected messages.
        f.Field("group", &Dial::group)
            .Field("plain", &Dial::plain)
            .Field("small", &Dial::small)
            .Field("count", &Dial::count)
            .Field("big", &Dial::big)
            .Field("precise", &Dial::precise);
    }
};

using Testing::Journal;
using Testing::Linker;
using Testing::Recorder;

const std::string kData = std::string(NAB_FIXTURES_DIR) + "/data";

class DataFileTest : public ::testing::Test {
protected:
    // Runs once for each test while the type registry is global, so the same types are registered
    // again and again within one process. It has to happen before a test body loads a file that
    // names them.
    DataFileTest() : engine(EngineOptions{kData, "", true}) {
        Testing::RegisterTestTypes();
        TypeRegistry::Global().Register<Dial>();
    }
    // The journal outlives a single test, so entries left by an earlier one would otherwise spoil
    // the exact comparisons of hook order.
    void SetUp() override { Journal().clear(); }

    // The name goes to both the parser and the loader, so either can put "inline.json" in its
    // error. The caller owns the returned tree and must hold on to it while using pointers
    // obtained from Find.
    std::unique_ptr<GameObject> Load(const std::string& json) {
        return LoadObjectTree(ParseJsonText(json, "inline.json"), "inline.json", &engine.resources());
    }
    // Loads an object tree from inline JSON and returns the error message ("" if none).
    std::string LoadError(const std::string& json) {
        // Catches DataError alone; an exception of another type escapes and fails the test instead
        // of passing for a load error.
        try {
            Load(json);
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
    // References are checked by address: each must lead to the very object inside this template,
    // not to an equal one elsewhere.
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
    // The angle is turned into a quaternion and back, so it is compared with a tolerance.
    EXPECT_NEAR(link->turn.EulerAngles().y, 90, 1e-3);
    // A channel of 128 out of 255 becomes about 0.502.
    EXPECT_NEAR(link->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(link->flag);
    EXPECT_EQ(tpl.Find("Root/Button")->layer(), 5);
    // The hook and hierarchy checks on instances depend on this child being inactive in the file.
    EXPECT_FALSE(tpl.Find("Root/Spawn_1")->activeSelf());
    // Templates never run hooks.
    EXPECT_TRUE(Journal().empty());
    // Cached: the same object on the next load.
    EXPECT_EQ(&engine.resources().RequireTemplate("Prefabs/Cabinet"), &tpl);
    // A missing template gives null here, whereas RequireTemplate returns a reference and so has
    // no null to give.
    EXPECT_EQ(engine.resources().LoadTemplate("Prefabs/Nothing"), nullptr);
}

TEST_F(DataFileTest, InstantiateRemapsReferencesIntoTheCopyAndKeepsOutsideOnes) {
    const GameObject& tpl = engine.resources().RequireTemplate("Prefabs/Cabinet");
    GameObject* outside = GameObject::Create("Outside");
    GameObject* copy = Instantiate(tpl);
    auto* link = copy->GetComponent<Linker>();
    // A reference to something inside the template must lead to its counterpart in the copy; if it
    // still led to the template, a change made through the instance would reach the shared
    // original.
    EXPECT_EQ(link->target.get(), copy->Find("Root/Button"));
    EXPECT_EQ(link->recorder.get(), copy->Find("Root/Button")->GetComponent<Recorder>());
    EXPECT_EQ(link->spawnPoints[0].get(), &copy->Find("Root/Spawn_0")->transform());
    EXPECT_EQ(link->prefab.get(), tpl.GetComponent<Linker>()->prefab.get());  // template: kept
    EXPECT_EQ(link->entries[0].title, "Hamburger");

    // A live copy of a live object: outside references stay, inside ones move.
    link->target = outside;
    // The source is now the live copy, with target leading out of it and point and recorder
    // leading into it, so one call shows both rules side by side.
    GameObject* second = Instantiate(*copy);
    auto* link2 = second->GetComponent<Linker>();
    EXPECT_EQ(link2->target.get(), outside);
    EXPECT_EQ(link2->point.get(), &second->Find("Root/Spawn_0")->transform());
    EXPECT_EQ(link2->recorder.get(), second->Find("Root/Button")->GetComponent<Recorder>());
    // Guards against the second copy sharing the first one's recorder, which would still be a
    // valid Recorder but the wrong one.
    EXPECT_NE(link2->recorder.get(), link->recorder.get());
}

TEST_F(DataFileTest, InstantiateRunsHooksInHierarchyOrderAndHonoursInactiveChildren) {
    const GameObject& tpl = engine.resources().RequireTemplate("Prefabs/Cabinet");
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({0, 10, 0});
    GameObject* copy = Instantiate(tpl, parent);
    // The whole list is compared, so an extra hook or a swapped pair fails as well. Awake comes
    // before OnEnable.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Button.Awake", "Button.OnEnable"}));
    EXPECT_EQ(copy->parent(), parent);
    // The parent stands at y = 10 and Root ends at 11, so the copy keeps its local offsets, 1 in
    // total, below the parent.
    EXPECT_NEAR(copy->Find("Root")->transform().position().y, 11, 1e-5);
    EXPECT_FALSE(copy->Find("Root/Spawn_1")->activeInHierarchy());

    GameObject* placed = Instantiate(*engine.resources().LoadTemplate("Prefabs/Prize"), Vector3(1, 2, 3),
                                     Quaternion::Euler(0, 45, 0), parent);
    // The given position is in world space: y stays 2 under a parent at y = 10, where a local
    // position would come out as 12.
    EXPECT_NEAR(placed->transform().position().y, 2, 1e-5);
    EXPECT_NEAR(placed->transform().eulerAngles().y, 45, 1e-3);
    // No scale is passed and the parent's is not changed, so 0.5 comes from the template.
    EXPECT_NEAR(placed->transform().lossyScale().x, 0.5, 1e-6);
}

TEST_F(DataFileTest, SceneLoadsWithCrossReferencesAndTemplateInstances) {
    engine.LoadScene("scenes/Good");
    GameObject* gm = engine.Find("GameManager");
    ASSERT_NE(gm, nullptr);
    auto* link = gm->GetComponent<Linker>();
    EXPECT_EQ(link->target.get(), engine.Find("Rig/Pivot"));
    // The reference leads to a component on the same object that holds it.
    EXPECT_EQ(link->recorder.get(), gm->GetComponent<Recorder>());
    GameObject* machine = engine.Find("Machine_0");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->tag(), "ClawMachine");
    EXPECT_NEAR(machine->transform().position().x, 5, 1e-6);
    // The instance's own references point into the instance.
    EXPECT_EQ(machine->GetComponent<Linker>()->target.get(), machine->Find("Root/Button"));
    EXPECT_TRUE(machine->Find("Root/Button")->activeInHierarchy());
    // Only the first entry is pinned, so the hooks that follow may change without breaking this
    // test.
    EXPECT_EQ(Journal().front(), "GameManager.Awake");
}

// One broken file and the pieces of text its error has to contain. The name becomes part of the
// test's name, so it must be unique and limited to letters, digits and underscores.
struct BadCase {
    const char* name;
    const char* json;
    std::vector<std::string> mustMention;
};

// Adds the parameter through WithParamInterface because DataFileTest already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class DataFileErrorTest : public DataFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DataFileErrorTest, NamesTheFileTheObjectAndTheField) {
    std::string err = LoadError(GetParam().json);
    // Stops here when the file loaded without an error, since searching an empty message would
    // just add one more failure for each expected piece.
    ASSERT_FALSE(err.empty()) << "expected a load error";
    EXPECT_NE(err.find("inline.json"), std::string::npos) << err;
    for (auto& s : GetParam().mustMention) EXPECT_NE(err.find(s), std::string::npos) << err << " lacks " << s;
}

// Pieces with escaped quotes match the quoted object path, so "A/B" has to be complete and not
// merely part of a longer one. Several numbers sit one past an edge: 256 for uint8_t, 65536 for
// uint16_t. 1e39 fits a double but exceeds a float's limit of about 3.4e38, so parsing succeeds
// and the field check refuses it; 1e400 overflows even a double, so it fails during parsing and
// the place must still be named.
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
        BadCase{"TemplateEscape", R"({"name":"A","template":"../secret"})", {"assets"}},
        // Overrides on a template instance.
        BadCase{"OverrideMissingPath",
                R"({"name":"P","children":[{"template":"Prefabs/Ui/Button","overrides":{"Icon/Nope":{"active":false}}}]})",
                {"\"P/Button\"", "overrides", "Icon/Nope"}},
        BadCase{"OverrideMissingComponent",
                R"({"template":"Prefabs/Ui/Button","overrides":{"Text_Label":{"components":[{"type":"Linker"}]}}})",
                {"Button/Text_Label", "components[0]", "Linker", "\"add\": true"}},
        BadCase{"OverrideBadField",
                R"({"template":"Prefabs/Ui/Button","overrides":{"Text_Label":{"components":[{"type":"Recorder","label":5}]}}})",
                {"Button/Text_Label", "Recorder.label", "string"}},
        BadCase{"OverrideUnknownKey", R"({"template":"Prefabs/Ui/Button","overrides":{".":{"name":"B"}}})",
                {"\"Button\"", "name", "override"}},
        BadCase{"OverrideRectOnPlainObject",
                R"({"name":"A","children":[{"name":"B"}],"template":"Prefabs/Prize","overrides":{".":{"rect":{"sizeDelta":[1,1]}}}})",
                {"rect", "no rect"}},
        BadCase{"OverridesWithoutTemplate", R"({"name":"A","overrides":{}})", {"\"A\"", "overrides"}},
        // Enumerations and ranges.
        BadCase{"UnknownEnumName", R"({"name":"A","components":[{"type":"Dial","group":"Shop"}]})",
                {"Dial.group", "Shop", "Menu, Lobby, Play"}},
        BadCase{"NameOfUnnamedEnum", R"({"name":"A","components":[{"type":"Dial","plain":"PlainB"}]})",
                {"Dial.plain", "number"}},
        BadCase{"EnumOutOfRange", R"({"name":"A","components":[{"type":"Dial","plain":256}]})", {"Dial.plain", "0..255"}},
        BadCase{"SignedOutOfRange", R"({"name":"A","components":[{"type":"Dial","small":200}]})", {"Dial.small", "-128..127"}},
        BadCase{"NegativeUnsigned", R"({"name":"A","components":[{"type":"Dial","count":-1}]})", {"Dial.count", "at least 0"}},
        BadCase{"UnsignedOutOfRange", R"({"name":"A","components":[{"type":"Dial","count":65536}]})", {"Dial.count", "0..65535"}},
        BadCase{"Int64OutOfRange", R"({"name":"A","components":[{"type":"Dial","big":18446744073709551615}]})", {"Dial.big"}},
        BadCase{"NestedIntOutOfRange", R"({"name":"A","components":[{"type":"Linker","entries":[{"price":3000000000}]}]})",
                {"entries[0].price", "out of range"}},
        BadCase{"FloatOutOfRange", R"({"name":"A","components":[{"type":"Linker","speed":1e39}]})", {"Linker.speed", "range"}},
        BadCase{"VectorItemOutOfRange", R"({"name":"A","position":[0,-1e39,0]})", {"position[1]", "range"}},
        // JSON that the library refuses, named where it broke.
        BadCase{"NumberTooLargeForADouble",
                R"({"name":"A","children":[{"name":"B","components":[{"type":"Linker","speed":1e400}]}]})",
                {"\"A/B\"", "components[0].speed", "1e400"}},
        BadCase{"NumberTooLargeInAnArray", R"({"name":"A","position":[1, 2, 1e400]})", {"\"A\"", "position[2]"}},
        BadCase{"SyntaxError", R"({"name":"A","children":[{"name":"B","tag":}]})", {"\"A/B\"", "tag", "syntax error"}},
        // Anchor presets.
        BadCase{"UnknownPreset", R"({"name":"A","rect":{"preset":"middle"}})", {"rect.preset", "middle", "stretch-top"}},
        // References relative to the holder.
        BadCase{"RelativeBrokenPath",
                R"({"name":"A","children":[{"name":"B","components":[{"type":"Linker","target":"../C"}]}]})",
                {"A/B", "Linker.target", "../C"}},
        BadCase{"RelativeLeavesTheFile",
                R"({"name":"A","children":[{"name":"B","components":[{"type":"Linker","target":"../../A"}]}]})",
                {"A/B", "Linker.target", "leaves the file"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys under "overrides" are paths from the instance's root, with "." for the root itself. A
// listed component changes the one already there unless it says "add": true, which puts another
// beside it. The instance's own "components" are additions too.
TEST_F(DataFileTest, OverridesChangeOnlyTheirPathsOfTheCopy) {
    auto root = Load(R"({"name":"Panel","rect":true,"children":[
        {"name":"Other","rect":true},
        {"template":"Prefabs/Ui/Button","name":"Button_Play",
         "rect":{"preset":"bottom","anchoredPosition":[0,180]},
         "components":[{"type":"Dial"}],
         "overrides":{
           ".":{"components":[{"type":"Recorder","label":"play"},
                              {"type":"Dial","add":true,"group":"Lobby"},
                              {"type":"Linker","recorder":"./Text_Label","point":"../Other"}]},
           "Text_Label":{"tag":"Label","components":[{"type":"Recorder","label":"Play","enabled":false}]},
           "Icon/Image":{"active":false,"rect":{"sizeDelta":[64,64]},"children":[{"name":"Badge"}]}
         }}]})");
    GameObject* b = root->Find("Button_Play");
    ASSERT_NE(b, nullptr);
    // Set on the template's components, not added beside them.
    ASSERT_EQ(b->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(b->GetComponent<Recorder>()->label, "play");
    auto dials = b->GetComponents<Dial>();
    // The first Dial comes from the instance's "components" and keeps its default group; the
    // second comes from the override with "add": true. Were the second merged into the first, one
    // Dial with Lobby would remain.
    ASSERT_EQ(dials.size(), 2u);
    EXPECT_EQ(dials[0]->group, DialKinds::Group::Menu);
    EXPECT_EQ(dials[1]->group, DialKinds::Group::Lobby);
    // This Linker belongs to the template. The override sets recorder and point, so target and
    // speed show what happens to fields it does not mention.
    auto* link = b->GetComponent<Linker>();
    EXPECT_EQ(link->target.get(), b->Find("Text_Label"));  // the template's own reference, remapped
    EXPECT_FLOAT_EQ(link->speed, 1);                       // untouched field kept
    EXPECT_EQ(link->recorder.get(), b->Find("Text_Label")->GetComponent<Recorder>());
    // "../Other" climbs from the button to the panel, so an override may refer to objects outside
    // the instance.
    EXPECT_EQ(link->point.get(), &root->Find("Other")->transform());

    GameObject* label = b->Find("Text_Label");
    EXPECT_EQ(label->tag(), "Label");
    EXPECT_EQ(label->GetComponent<Recorder>()->label, "Play");
    EXPECT_FALSE(label->GetComponent<Recorder>()->enabled());

    GameObject* image = b->Find("Icon/Image");
    EXPECT_FALSE(image->activeSelf());
    EXPECT_EQ(image->rectTransform()->sizeDelta, Vector2(64, 64));
    // The override gives sizeDelta alone, so the pivot has to stay as it was.
    EXPECT_EQ(image->rectTransform()->pivot, Vector2(0.5f, 0.5f));
    // "children" in an override adds to the object at that path.
    EXPECT_NE(b->Find("Icon/Image/Badge"), nullptr);

    // The instance's own rect: the preset and the given keys, the template's size kept.
    RectTransform* rt = b->rectTransform();
    // The preset "bottom" puts anchor and pivot at the middle of the lower edge, x = 0.5 and y =
    // 0.
    EXPECT_EQ(rt->anchorMin, Vector2(0.5f, 0));
    EXPECT_EQ(rt->pivot, Vector2(0.5f, 0));
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, 180));
    EXPECT_EQ(rt->sizeDelta, Vector2(200, 80));

    // The template itself is untouched.
    const GameObject& tpl = engine.resources().RequireTemplate("Prefabs/Ui/Button");
    // Templates are cached and shared, so an override written into one would show up in later
    // instances. This is checked after the instance was built, when such a leak would be visible.
    EXPECT_EQ(tpl.GetComponent<Recorder>()->label, "button");
    EXPECT_EQ(tpl.Find("Text_Label")->GetComponent<Recorder>()->label, "label");
    EXPECT_TRUE(tpl.Find("Icon/Image")->activeSelf());
    EXPECT_EQ(tpl.Find("Icon/Image")->childCount(), 0);
}

TEST_F(DataFileTest, EnumerationsLoadByNameOrNumber) {
    // Enumerators count from 0, so the number 1 means PlainB for plain and Lobby for group. A
    // named enumeration takes either form, while Plain takes numbers alone.
    auto root = Load(R"({"name":"A","children":[
        {"name":"ByName","components":[{"type":"Dial","group":"Play","plain":1}]},
        {"name":"ByNumber","components":[{"type":"Dial","group":1}]}]})");
    EXPECT_EQ(root->Find("ByName")->GetComponent<Dial>()->group, DialKinds::Group::Play);
    EXPECT_EQ(root->Find("ByName")->GetComponent<Dial>()->plain, DialKinds::PlainB);
    EXPECT_EQ(root->Find("ByNumber")->GetComponent<Dial>()->group, DialKinds::Group::Lobby);
}

TEST_F(DataFileTest, NumbersAtTheEdgesOfTheirRangeLoad) {
    // Both ends of a range belong to it. These values pair with the refused ones among the error
    // cases: 65535 loads and 65536 does not.
    auto root = Load(R"({"name":"A","components":[{"type":"Dial","small":-128,"count":65535,
        "big":-9223372036854775808,"precise":1e300}]})");
    auto* d = root->GetComponent<Dial>();
    EXPECT_EQ(d->small, -128);
    EXPECT_EQ(d->count, 65535);
    EXPECT_EQ(d->big, std::numeric_limits<int64_t>::min());
    EXPECT_DOUBLE_EQ(d->precise, 1e300);
}

TEST_F(DataFileTest, RelativeReferencesStartAtTheHolder) {
    // The holder is A. "." is A itself, "./Label" its child, "../B" goes up to Root and down to B,
    // and "./../A/Label" leaves A and comes back. "B/C" has no leading dot and starts at the
    // file's root. The field's type decides what the path yields: the object for target, its
    // Recorder for recorder, its transform for point.
    auto root = Load(R"({"name":"Root","children":[
        {"name":"A","children":[{"name":"Label","components":[{"type":"Recorder"}]}],
         "components":[{"type":"Linker","target":"./Label","recorder":"./Label","point":"../B",
                        "spawnPoints":[".", "../B/C", "./../A/Label", "B/C"]}]},
        {"name":"B","children":[{"name":"C"}]}]})");
    GameObject* a = root->Find("A");
    auto* link = a->GetComponent<Linker>();
    EXPECT_EQ(link->target.get(), root->Find("A/Label"));
    EXPECT_EQ(link->recorder.get(), root->Find("A/Label")->GetComponent<Recorder>());
    EXPECT_EQ(link->point.get(), &root->Find("B")->transform());
    ASSERT_EQ(link->spawnPoints.size(), 4u);
    EXPECT_EQ(link->spawnPoints[0].get(), &a->transform());
    EXPECT_EQ(link->spawnPoints[1].get(), &root->Find("B/C")->transform());
    EXPECT_EQ(link->spawnPoints[2].get(), &root->Find("A/Label")->transform());
    EXPECT_EQ(link->spawnPoints[3].get(), &root->Find("B/C")->transform());  // from the root, as before
}

// One preset of each shape: a corner, an edge's middle, the centre, the stretches.
TEST_F(DataFileTest, AnchorPresetsSetAnchorsAndPivot) {
    struct Case {
        const char* preset;
        Vector2 min, max, pivot;
    };
    // Anchors run from 0 to 1, left to right and bottom to top. A plain preset has equal min and
    // max; a stretch one spans an axis, so "stretch-top" covers x from 0 to 1 at y = 1 and
    // "stretch-center" covers y at x = 0.5. In each row the pivot is the midpoint of the two
    // anchors: (0,1) and (1,1) give (0.5,1).
    const Case cases[] = {
        {"top-left", {0, 1}, {0, 1}, {0, 1}},
        {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
        {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
        {"stretch-top", {0, 1}, {1, 1}, {0.5f, 1}},
        {"stretch-left", {0, 0}, {0, 1}, {0, 0.5f}},
        {"stretch-center", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}},
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        auto g = Load(std::string(R"({"name":"A","rect":{"preset":")") + c.preset + R"(","sizeDelta":[10,20]}})");
        RectTransform* rt = g->rectTransform();
        EXPECT_EQ(rt->anchorMin, c.min) << c.preset;
        EXPECT_EQ(rt->anchorMax, c.max) << c.preset;
        EXPECT_EQ(rt->pivot, c.pivot) << c.preset;
        // A preset leaves the size alone, so the given sizeDelta must come through unchanged.
        EXPECT_EQ(rt->sizeDelta, Vector2(10, 20)) << c.preset;
    }
    // Keys beside the preset win, whatever their order in the file.
    auto g = Load(R"({"name":"A","rect":{"pivot":[0,0],"preset":"stretch","anchorMax":[0.5,0.5]}})");
    // In the file pivot stands before the preset and anchorMax after it. Applying keys in file
    // order would overwrite the pivot with (0.5, 0.5); anchorMin is the one value left to the
    // preset.
    EXPECT_EQ(g->rectTransform()->anchorMin, Vector2(0, 0));
    EXPECT_EQ(g->rectTransform()->anchorMax, Vector2(0.5f, 0.5f));
    EXPECT_EQ(g->rectTransform()->pivot, Vector2(0, 0));
}

TEST_F(DataFileTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // Deep enough that one nested call per level would risk running out of stack, so the depth has
    // to be refused before it is followed down. Text and parsed trees are tried separately because
    // LoadObjectTree can be handed a tree that never passed through ParseJsonText.
    constexpr int kLevels = 100000;
    // As text: the parser refuses it.
    std::string text;
    for (int i = 0; i < kLevels; ++i) text += R"({"name":"n","children":[)";
    // The innermost "children" closes empty, so the text is well-formed JSON and depth is the one
    // reason to refuse it.
    for (int i = 0; i < kLevels; ++i) text += "]}";
    std::string err = LoadError(text);
    EXPECT_NE(err.find("inline.json"), std::string::npos) << err;
    EXPECT_NE(err.find("deeper"), std::string::npos) << err;

    // As an already parsed tree: the loader refuses it.
    Json tree = {{"name", "leaf"}};
    // Builds from the leaf upwards in a loop and moves the tree into its new parent; copying it at
    // each level would make the work grow with the square of the depth.
    for (int i = 0; i < kLevels; ++i) {
        Json up = {{"name", "n"}, {"children", Json::array()}};
        up["children"].push_back(std::move(tree));
        tree = std::move(up);
    }
    try {
        LoadObjectTree(tree, "deep.json", &engine.resources());
        // Reached only if nothing was thrown. FAIL returns from the test at once.
        FAIL() << "a tree 100,000 levels deep loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("deeper than"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("deep.json"), std::string::npos) << e.what();
    }

    // A real interface's depth is far inside the bound.
    std::string ok;
    // The same shape at 40 levels, so a bound set too low fails here.
    for (int i = 0; i < 40; ++i) ok += R"({"name":"n","children":[)";
    for (int i = 0; i < 40; ++i) ok += "]}";
    EXPECT_EQ(LoadError(ok), "");
}

// Broken files on disk: the error names the file that broke, the object and the field.
TEST_F(DataFileTest, BrokenFilesNameThemselves) {
    namespace fs = std::filesystem;
    // The directory has a fixed name. An earlier run's leftovers do no harm, as create_directories
    // accepts existing directories and opening the streams truncates old files.
    fs::path dir = fs::temp_directory_path() / "nab_broken_scene";
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "Prefabs");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the engine reads it.
    std::ofstream(dir / "scenes" / "Truncated.json") << "{\"objects\": [ {\"name\": \"X\", ";
    std::ofstream(dir / "scenes" / "Huge.json")
        << R"({"objects": [{"name": "Lobby", "children": [{"name": "Coin", "position": [0, 1e400, 0]}]}]})";
    // 1e999 is valid JSON syntax but too large for a double, so the template breaks while its text
    // is parsed.
    std::ofstream(dir / "Prefabs" / "Huge.json") << R"({"name": "Box", "scale": [1, 1, 1e999]})";
    // This scene is sound in itself and breaks through the template it names, so the error has to
    // mention both files.
    std::ofstream(dir / "scenes" / "UsesHuge.json") << R"({"objects": [{"name": "A", "template": "Prefabs/Huge"}]})";
    // A second engine, because the one in the fixture is rooted at the data directory and would
    // not find these files.
    Engine other(EngineOptions{dir.string(), "", true});
    struct Case {
        const char* scene;
        std::vector<std::string> mustMention;
    };
    const Case cases[] = {
        {"scenes/Truncated", {"scenes/Truncated.json", "not valid JSON"}},
        {"scenes/Huge", {"scenes/Huge.json", "\"Lobby/Coin\"", "position[1]", "1e400"}},
        {"scenes/UsesHuge", {"scenes/UsesHuge.json", "Prefabs/Huge.json", "\"Box\"", "scale[2]"}},
    };
    for (const Case& c : cases) {
        try {
            other.LoadScene(c.scene);
            // ADD_FAILURE records the failure and goes on, so the remaining scenes are still tried
            // and the directory is still removed.
            ADD_FAILURE() << c.scene << " loaded";
        } catch (const DataError& e) {
            for (auto& m : c.mustMention) EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what();
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Nabtopia::Platform
