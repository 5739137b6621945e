// Interface trees from data files: the toolkit's components load by name with their
// fields (sprites from SVG, fonts by fontconfig pattern, references inside the file),
// and an instance lays out and catches the pointer like one built in code.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "UiTestUtil.h"
#include "platform/Resources.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

namespace Nabtopia::Platform {
namespace {

// The process id keeps test programs running at once apart, and the counter keeps fixtures within
// one process apart. The temporary stream closes at the end of its statement, so the SVG is fully
// written before the path is returned.
std::string ScratchAssets() {
    static std::atomic<int> n{0};
    auto dir = std::filesystem::temp_directory_path() / ("nab_ui_data_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::create_directories(dir / "sprites");
    std::ofstream(dir / "sprites/dot.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><circle cx="4" cy="4" r="4" fill="#fff"/></svg>)";
    return dir.string();
}

// GoogleTest builds a new fixture for each test, so no engine or asset directory is carried over
// from one test to the next.
class UiDataTest : public ::testing::Test {
protected:
    UiDataTest() : assets(ScratchAssets()), engine(EngineOptions{assets, "", true}) {
        // Loading looks components up by the type names in the JSON, so they have to be registered
        // before the first Load.
        RegisterUiTypes(TypeRegistry::Global());
        Screen::SetResolution(720, 1280, false);
    }
    // This body runs before the members are destroyed, so the directory goes while the engine
    // still exists. The error_code overload reports a failed removal through ec, which is ignored,
    // instead of throwing out of a destructor.
    ~UiDataTest() override {
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }
    // "ui.json" is only a label for error messages, since the JSON comes from the string;
    // BadFieldsNameTheFileAndField searches for it.
    std::unique_ptr<GameObject> Load(const std::string& json) { return LoadObjectTree(Json::parse(json), "ui.json", &engine.resources()); }
    // Must stay declared before engine: members are initialised in declaration order, and engine
    // is constructed from this path.
    std::string assets;
    Engine engine;
};

// Enum fields are given as numbers. The ScrollRect's content path starts at the root's children,
// not at View itself.
const char* kPanel = R"({
  "name": "Canvas", "rect": true,
  "components": [{"type": "Canvas", "sortingOrder": 3}, {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": true}],
  "children": [
    {"name": "Icon", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [10, -10], "sizeDelta": [64, 64]},
     "components": [{"type": "Image", "sprite": {"path": "sprites/dot.svg", "size": [64, 64]}, "color": "#ff0000",
                     "imageType": 3, "fillMethod": 1, "fillAmount": 0.5}]},
    {"name": "View", "rect": {"sizeDelta": [300, 300]},
     "components": [{"type": "RectMask2D"}, {"type": "Image", "raycastTarget": true},
                    {"type": "ScrollRect", "content": "View/Content", "horizontal": false, "movementType": 2}],
     "children": [{"name": "Content", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [300, 900]}}]},
    {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 80]},
     "components": [{"type": "Text", "text": "<Start>", "font": "DejaVu Sans:bold", "fontSize": 32, "alignment": 4, "language": 1},
                    {"type": "CanvasRenderer", "alpha": 0.25}]}
  ]
})";

TEST_F(UiDataTest, ComponentsLoadAndInstancesWork) {
    auto tpl = Load(kPanel);
    GameObject* live = Instantiate(*tpl);
    auto* canvas = live->GetComponent<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->sortingOrder, 3);
    auto* icon = live->Find("Icon")->GetComponent<Image>();
    ASSERT_TRUE(icon && icon->sprite);
    // The SVG is 8 x 8, so a width of 64 shows that the size field sets the raster size.
    EXPECT_EQ(icon->sprite->texture->width(), 64);
    EXPECT_EQ(icon->imageType, ImageType::Filled);
    EXPECT_EQ(icon->fillMethod, FillMethod::Vertical);
    auto* text = live->Find("Label")->GetComponent<Text>();
    ASSERT_TRUE(text && text->font);
    // Needs DejaVu Sans installed, because fontconfig substitutes another family for a missing
    // one.
    EXPECT_EQ(text->font->face().family(), "DejaVu Sans");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    auto* scroll = live->Find("View")->GetComponent<ScrollRect>();
    ASSERT_TRUE(scroll);
    // The reference points into the instance, not into the template.
    EXPECT_EQ(scroll->content.get(), live->Find("View/Content")->rectTransform());

    engine.RunFrames(1);
    UiSystem& ui = UiSystem::Of(engine);
    ui.Refresh();
    // Icon hangs 10 in from the top left corner and is 64 wide and high, so it covers x 10..74 and
    // y 1206..1270, with its centre here.
    const UiItem* hit = ui.Raycast({42, 1238});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->graphic, icon);
    EXPECT_FLOAT_EQ(hit->alpha, 0.5f);
    hit = ui.Raycast({360, 40});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->graphic, text);
    // The group's alpha times the renderer's: 0.5 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(hit->alpha, 0.125f);
    EXPECT_EQ(text->layout().glyphs.size(), 7u);  // "<Start>" as written
}

TEST_F(UiDataTest, BadFieldsNameTheFileAndField) {
    // In order: a missing file, an unknown key beside a valid path, a value of the wrong type, and
    // a reference to an object that isn't in the tree.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "A", "rect": true, "components": [{"type": "Image", "sprite": "sprites/none.svg"}]})", "sprite"},
        {R"({"name": "A", "rect": true, "components": [{"type": "Image", "sprite": {"path": "sprites/dot.svg", "tint": 1}}]})", "tint"},
        {R"({"name": "A", "rect": true, "components": [{"type": "Text", "font": 12}]})", "font"},
        {R"({"name": "A", "rect": true, "components": [{"type": "ScrollRect", "content": "Nope"}]})", "content"},
    };
    for (auto [json, field] : cases) {
        try {
            Load(json);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << json << " loaded";
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("ui.json"), std::string::npos) << what;
            EXPECT_NE(what.find(field), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace Nabtopia::Platform
