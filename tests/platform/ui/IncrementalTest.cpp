// The draw list and quads are brought up to date from what changed: after a change of
// any kind they must be exactly what a rebuild from nothing makes, and a still frame
// must leave them as they are.
#include <functional>

#include "UiTestUtil.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Platform {
namespace {

using Testing::RectFields;

// Compares two meshes by exact value, floats included, because the promise under test is identity
// with a rebuild and not closeness. The sizes are checked first, so the loops can index b by a's
// count. Order counts too: the same quads in another order are a different mesh. The version is
// left out, as it tells of updates and not of what is drawn.
bool SameMesh(const UiMesh& a, const UiMesh& b) {
    if (a.vertices.size() != b.vertices.size() || a.batches.size() != b.batches.size()) return false;
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        const UiVertex &p = a.vertices[i], &q = b.vertices[i];
        if (p.x != q.x || p.y != q.y || p.u != q.u || p.v != q.v || !(p.color == q.color)) return false;
    }
    for (size_t i = 0; i < a.batches.size(); ++i) {
        const UiBatch &p = a.batches[i], &q = b.batches[i];
        // The clip rectangles are compared only for clipped batches, so two unclipped batches
        // match whatever their clip holds. By then p.clipped is known to equal q.clipped, so
        // testing one of them is enough.
        if (p.kind != q.kind || p.texture != q.texture || p.renderTexture != q.renderTexture || p.clipped != q.clipped ||
            (p.clipped && !(p.clip == q.clip)) || p.firstQuad != q.firstQuad || p.quadCount != q.quadCount)
            return false;
    }
    return true;
}

// What the pointer and the drawing read of the draw list.
struct ItemView {
    // Held for identity only: it is compared and not followed, so a view may outlast the component
    // it names.
    const Graphic* graphic;
    Vector2 corners[4];
    float alpha;
    bool blocks, interactable, clipped, visible;
};
// Copies the values out, because the next Refresh may change the list in place and a reference to
// it could not show the state before.
std::vector<ItemView> View(const UiSystem& ui) {
    std::vector<ItemView> out;
    for (const UiItem& i : ui.items())
        out.push_back({i.graphic, {i.corners[0], i.corners[1], i.corners[2], i.corners[3]}, i.alpha, i.blocksRaycasts,
                       i.interactable, i.clipped, i.visible});
    return out;
}
// Position in the list matters, since it is the draw order: the same items in another order count
// as a difference.
bool SameItems(const std::vector<ItemView>& a, const std::vector<ItemView>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const ItemView &p = a[i], &q = b[i];
        if (p.graphic != q.graphic || p.alpha != q.alpha || p.blocks != q.blocks || p.interactable != q.interactable ||
            p.clipped != q.clipped || p.visible != q.visible)
            return false;
        for (int k = 0; k < 4; ++k)
            if (p.corners[k] != q.corners[k]) return false;
    }
    return true;
}

// The members are public because the changes in the case table are lambdas outside the class that
// act on the fixture through a reference.
class UiIncrementalTest : public Testing::UiTest {
public:
    using Testing::UiTest::Element;
    using Testing::UiTest::engine;
    using Testing::UiTest::ui;

    // Builds a scene with something for each case to change. The panel holds icon, fill, label and
    // list in that order, so the icon is not the last sibling and moving it last is a real change.
    // The second canvas is there for changes of sorting and for disabling a whole canvas.
    UiIncrementalTest() {
        Canvas* canvas = MakeCanvas("Canvas");
        GameObject* root = &canvas->gameObject();
        // Anchored to all four sides with a negative size: on a 720 x 1280 screen the panel is 720
        // - 100 = 620 by 1280 - 200 = 1080. Writing -300 for the width later makes it 420, and the
        // fill stretched across it goes from 600 to 400.
        panel = Element("Panel", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}});
        panel->AddComponent<Image>()->color_ = {0.2f, 0.2f, 0.3f, 1};
        group = panel->AddComponent<CanvasGroup>();
        icon = Element("Icon", panel, {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {64, 64}})->AddComponent<Image>();
        // Both textures have the same size, so exchanging the sprites has to show in the batch's
        // texture, which SameMesh compares besides the vertices.
        sprites[0] = Sprite::Create(std::make_shared<Texture>(32, 32, "a"));
        sprites[1] = Sprite::Create(std::make_shared<Texture>(32, 32, "b"));
        icon->sprite = sprites[0];
        fill = Element("Fill", panel, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-20, 30}})->AddComponent<Image>();
        fill->imageType = ImageType::Filled;
        fill->fillAmount = 0.5f;
        // The RendererAlpha case fetches this component and uses the pointer unchecked, so it has
        // to be here.
        fill->gameObject().AddComponent<CanvasRenderer>();
        GameObject* label = Element("Label", panel, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 60}});
        text = label->AddComponent<Text>();
        // The Text case changes the last digit only, to "Grab 13": the length stays the same, so a
        // check of the length would not notice it.
        text->text = "Grab 12";
        text->fontSize = 24;
        list = Element("List", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {200, 100}});
        list->AddComponent<RectMask2D>();
        // Rows are 36 high and 40 apart in a list 100 high. Row 2 spans 80 to 116 below the top
        // edge, so the mask cuts its last 16 units from the start; the ClippedAway case moves it
        // to 300 below, wholly outside.
        for (int i = 0; i < 3; ++i)
            rows.push_back(Element("Row" + std::to_string(i), list, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40.0f * i}, {0, 36}})
                               ->AddComponent<Image>());
        top = MakeCanvas("Top", 1);
        Element("Banner", &top->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 50}})
            ->AddComponent<Image>()
            ->color_ = {1, 0, 0, 0.5f};
    }

    // The interface language is static and outlives the fixture, so it is put back for the tests
    // that follow.
    ~UiIncrementalTest() override { Text::SetInterfaceLanguage(language0); }

    // Brings the kept draw list and mesh up to date.
    void Frame() {
        // Refresh comes first so that the quads are built from an up-to-date draw list. The same
        // mesh object is passed each time, which gives BuildMesh the previous quads to start from.
        ui().Refresh();
        ui().BuildMesh(mesh, 1.0f);
    }

    GameObject* panel = nullptr;
    GameObject* list = nullptr;
    CanvasGroup* group = nullptr;
    Image* icon = nullptr;
    Image* fill = nullptr;
    Text* text = nullptr;
    Canvas* top = nullptr;
    // Plain pointers that are not cleared: after a case destroys rows[0] its entry must not be
    // used again.
    std::vector<Image*> rows;
    SpritePtr sprites[2];
    UiMesh mesh;
    // Read when the fixture's fields are initialised, before a test can change the language.
    int language0 = Text::interfaceLanguage();
};

TEST_F(UiIncrementalTest, AStillFrameKeepsTheDrawListAndTheQuads) {
    Frame();
    // Taken after the first build. The version tells whether the mesh was touched at all, which
    // comparing contents could not: a needless rebuild gives equal quads.
    uint64_t version = mesh.version;
    // Only the address is compared, to show that the items were not moved to new storage.
    const UiItem* first = &ui().items().front();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(mesh.version, version);
    EXPECT_EQ(&ui().items().front(), first);
    // Running frames (layout, events) changes nothing either.
    engine.RunFrames(2);
    Frame();
    EXPECT_EQ(mesh.version, version);
}

struct ChangeCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores, as GoogleTest requires.
    const char* name;
    // Takes the fixture as an argument, because the table is made before any fixture exists.
    std::function<void(UiIncrementalTest&)> change;
    bool changesQuads;  // false: only what the pointer reads
};

class UiChangeKinds : public UiIncrementalTest, public ::testing::WithParamInterface<ChangeCase> {};

// Draws once, applies the change, draws again on top of the kept state, then throws that state
// away and builds everything anew. The two results must agree exactly.
TEST_P(UiChangeKinds, IsDrawnExactlyAsARebuildDrawsIt) {
    UiIncrementalTest& t = *this;
    t.Frame();
    // A copy, since the next Frame updates t.mesh itself.
    UiMesh before = t.mesh;
    auto itemsBefore = View(t.ui());
    GetParam().change(t);
    t.Frame();
    UiMesh incremental = t.mesh;
    auto items = View(t.ui());

    // The incremental mesh and items are copied by now; Invalidate must come after that, or the
    // rebuild would be compared with itself.
    t.ui().Invalidate();
    t.ui().Refresh();
    // An empty mesh, so there are no earlier quads to reuse.
    UiMesh full;
    t.ui().BuildMesh(full, 1.0f);
    EXPECT_TRUE(SameMesh(incremental, full)) << "the kept quads differ from a rebuild";
    EXPECT_TRUE(SameItems(items, View(t.ui()))) << "the kept draw list differs from a rebuild";
    // Guards against a pass that proves nothing: had the change no effect, the kept state and the
    // rebuild would agree as well.
    if (GetParam().changesQuads) EXPECT_FALSE(SameMesh(before, incremental)) << "the change was not drawn";
    else EXPECT_FALSE(SameItems(itemsBefore, items)) << "the change did not reach the draw list";
}

// Some cases use setters and others write the fields directly, such as sizeDelta, fontSize, sprite
// and color_, so noticing changes cannot rest on setters alone. The last three alter only flags
// the pointer reads, so they are checked against the items and not the quads.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UiChangeKinds,
    ::testing::Values(
        ChangeCase{"AnchoredPosition", [](UiIncrementalTest& t) { t.icon->rectTransform().SetAnchoredPosition({30, -40}); }, true},
        ChangeCase{"SizeWrittenDirectly", [](UiIncrementalTest& t) { t.icon->rectTransform().sizeDelta = {80, 20}; }, true},
        ChangeCase{"ParentSizeStretchesChildren", [](UiIncrementalTest& t) { t.panel->rectTransform()->sizeDelta = {-300, -200}; }, true},
        ChangeCase{"Rotation", [](UiIncrementalTest& t) { t.icon->transform().SetLocalEulerAngles({0, 0, 30}); }, true},
        ChangeCase{"ScreenSize", [](UiIncrementalTest&) { Screen::SetResolution(720, 1440, false); }, true},
        ChangeCase{"Text", [](UiIncrementalTest& t) { t.text->SetText("Grab 13"); }, true},
        ChangeCase{"TextSize", [](UiIncrementalTest& t) { t.text->fontSize = 30; }, true},
        ChangeCase{"InterfaceLanguage",
                   [](UiIncrementalTest& t) {
                       // Characters of this script can be drawn differently from one language to
                       // another, which the Latin text of the fixture would not show.
                       t.text->SetText("景品");
                       // Draws the new text in the old language first, so that the language is the
                       // only thing left to notice in the next frame.
                       t.Frame();
                       // Picks a value that differs from the current one: 2 becomes 3, and
                       // anything else becomes 2.
                       Text::SetInterfaceLanguage(Text::interfaceLanguage() == 2 ? 3 : 2);
                   },
                   true},
        ChangeCase{"Colour", [](UiIncrementalTest& t) { t.icon->color_ = {0, 1, 0, 1}; }, true},
        ChangeCase{"Sprite", [](UiIncrementalTest& t) { t.icon->sprite = t.sprites[1]; }, true},
        ChangeCase{"FillAmount", [](UiIncrementalTest& t) { t.fill->SetFillAmount(0.8f); }, true},
        ChangeCase{"GroupAlpha", [](UiIncrementalTest& t) { t.group->SetAlpha(0.25f); }, true},
        ChangeCase{"RendererAlpha", [](UiIncrementalTest& t) { t.fill->gameObject().GetComponent<CanvasRenderer>()->SetAlpha(0.5f); }, true},
        ChangeCase{"Deactivated", [](UiIncrementalTest& t) { t.icon->gameObject().SetActive(false); }, true},
        ChangeCase{"GraphicDisabled", [](UiIncrementalTest& t) { t.rows[1]->SetEnabled(false); }, true},
        ChangeCase{"MaskDisabled", [](UiIncrementalTest& t) { t.list->GetComponent<RectMask2D>()->SetEnabled(false); }, true},
        ChangeCase{"ClippedAway", [](UiIncrementalTest& t) { t.rows[2]->rectTransform().SetAnchoredPosition({0, -300}); }, true},
        ChangeCase{"SiblingOrder", [](UiIncrementalTest& t) { t.icon->gameObject().transform().SetAsLastSibling(); }, true},
        ChangeCase{"CanvasSorting", [](UiIncrementalTest& t) { t.top->sortingOrder = -1; }, true},
        ChangeCase{"CanvasDisabled", [](UiIncrementalTest& t) { t.top->SetEnabled(false); }, true},
        ChangeCase{"ElementAdded",
                   [](UiIncrementalTest& t) {
                       t.Element("New", t.panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}})
                           ->AddComponent<Image>();
                   },
                   true},
        ChangeCase{"ElementDestroyed", [](UiIncrementalTest& t) { t.engine.DestroyImmediate(&t.rows[0]->gameObject()); }, true},
        ChangeCase{"GraphicReplaced",
                   [](UiIncrementalTest& t) {
                       // Taken before the component is destroyed, since rows[0] cannot be followed
                       // afterwards.
                       GameObject& g = t.rows[0]->gameObject();
                       t.engine.DestroyImmediate(t.rows[0]);
                       // The new component could be given the address of the old one, so an equal
                       // pointer does not prove the graphic is the same. The new colour makes
                       // stale quads visible.
                       g.AddComponent<Image>()->color_ = {0, 0, 1, 1};
                   },
                   true},
        ChangeCase{"RaycastTarget", [](UiIncrementalTest& t) { t.icon->raycastTarget = false; }, false},
        ChangeCase{"GroupBlocksRaycasts", [](UiIncrementalTest& t) { t.group->blocksRaycasts = false; }, false},
        ChangeCase{"GroupInteractable", [](UiIncrementalTest& t) { t.group->interactable = false; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Changes in successive frames, each brought up to date from the last: parts walked
// again move what follows them, and later changes must still find their elements.
TEST_F(UiIncrementalTest, SuccessiveChangesStayExactlyAsARebuildDrawsThem) {
    // Row 0 leaves the list in the first step and returns in the sixth, so the places of the items
    // after it shift down and back up while the steps between and after change their content.
    const std::vector<std::function<void()>> steps = {
        [&] { rows[0]->SetEnabled(false); },                      // one item fewer early in the list
        [&] { rows[2]->color_ = {0, 1, 1, 1}; },                  // content of an item after it
        [&] { icon->rectTransform().SetAnchoredPosition({5, -5}); },
        [&] { Element("Extra", list, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10}})->AddComponent<Image>(); },
        [&] { text->SetText("Grab 99"); },
        [&] { rows[0]->SetEnabled(true); },
        [&] { rows[0]->color_ = {0.5f, 0, 1, 1}; },               // content of the element walked again
        [&] { rows[1]->color_ = {1, 1, 0, 1}; },
        [&] { fill->SetFillAmount(0.1f); },
    };
    Frame();
    // A frame after each step makes every update start from the result of the one before. The
    // rebuild is compared once at the end, when any error carried along would show.
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        Frame();
    }
    UiMesh incremental = mesh;
    auto items = View(ui());
    ui().Invalidate();
    ui().Refresh();
    UiMesh full;
    ui().BuildMesh(full, 1.0f);
    EXPECT_TRUE(SameMesh(incremental, full));
    EXPECT_TRUE(SameItems(items, View(ui())));
}

// A graphic type that does not say what its quads depend on is made again each frame.
class Stripes : public Graphic {
    NAB_COMPONENT(Stripes)
public:
    // Decides how many quads are made, yet nothing reports a change of it.
    int count = 1;
    static void Describe(Fields<Stripes>&) {}
    // Makes one quad for each stripe, 1 high and 2 apart: a count of 3 gives stripes at r.y, r.y +
    // 2 and r.y + 4.
    void PopulateMesh(UiMeshContext& m) const override {
        Rect r = m.item().rect;
        for (int i = 0; i < count; ++i)
            m.AddRect({r.x, r.y + i * 2.0f, r.width, 1}, {0, 0, 1, 1}, m.Tint(color_), UiTextureKind::White);
    }
};

TEST_F(UiIncrementalTest, AGraphicWithoutAContentHashIsMadeEveryFrame) {
    auto* s = Element("Stripes", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}})->AddComponent<Stripes>();
    Frame();
    // The fixture's other elements are in this count too, so the test looks at the difference:
    // going from 1 to 3 stripes adds 2 quads.
    int quads = mesh.quadCount();
    s->count = 3;
    Frame();
    EXPECT_EQ(mesh.quadCount(), quads + 2);
}

}  // namespace
}  // namespace Nabtopia::Platform
