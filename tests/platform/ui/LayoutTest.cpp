// Rect transforms under a root canvas: anchors, pivots and sizes give known corners on
// the logical screen, and the layout follows the screen when the window changes.

#include <cmath>

#include "UiTestUtil.h"

namespace Nabtopia::Platform {
namespace {

using Testing::RectFields;

// Corners on the screen: bottom-left, top-left, top-right, bottom-right.
std::array<Vector2, 4> ScreenCorners(const RectTransform& rt) {
    Matrix4x4 m = UiSystem::ToScreenMatrix(rt);
    Rect r = rt.rect();
    const Vector3 p[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    std::array<Vector2, 4> out;
    for (int i = 0; i < 4; ++i) {
        Vector3 s = m.MultiplyPoint3x4(p[i]);
        out[i] = {s.x, s.y};
    }
    return out;
}

void ExpectCorners(const RectTransform& rt, Vector2 bottomLeft, Vector2 topRight, const std::string& what) {
    auto c = ScreenCorners(rt);
    EXPECT_NEAR(c[0].x, bottomLeft.x, 1e-3) << what;
    EXPECT_NEAR(c[0].y, bottomLeft.y, 1e-3) << what;
    EXPECT_NEAR(c[2].x, topRight.x, 1e-3) << what;
    EXPECT_NEAR(c[2].y, topRight.y, 1e-3) << what;
    EXPECT_NEAR(c[1].x, bottomLeft.x, 1e-3) << what;
    EXPECT_NEAR(c[1].y, topRight.y, 1e-3) << what;
}

struct AnchorCase {
    const char* name;
    RectFields fields;
    // Expected screen corners as functions of the screen height H (width is 720).
    Vector2 bottomLeft;  // y measured from the bottom when fromTop is false
    Vector2 topRight;
    bool fromTop;  // y values are offsets from H
};

class LayoutTest : public Testing::UiTest {};

TEST_F(LayoutTest, AnchorsAndPivotsGiveKnownCornersAtTwoAspects) {
    const AnchorCase cases[] = {
        {"stretch with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20}, {710, -20}, false},
        {"top-left corner", {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}}, {10, -60}, {110, -10}, true},
        {"bottom-right corner", {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 30}}, {675, 5}, {715, 35}, false},
        {"top strip", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, -80}, {720, 0}, true},
        {"stretch, offset pivot", {{0, 0}, {1, 1}, {0, 0}, {30, 0}, {-60, 0}}, {30, 0}, {690, 0}, false},
    };
    for (int height : {1280, 1560}) {
        Screen::SetResolution(720, height, false);
        Canvas* canvas = MakeCanvas("Canvas");
        std::vector<GameObject*> elements;
        for (const auto& c : cases) elements.push_back(Element(c.name, &canvas->gameObject(), c.fields));
        engine.RunFrames(1);
        const float H = static_cast<float>(height);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const AnchorCase& c = cases[i];
            Vector2 bl = c.bottomLeft, tr = c.topRight;
            if (c.fromTop) {
                bl.y += H;
                tr.y += H;
            } else if (std::string(c.name).rfind("stretch", 0) == 0) {
                tr.y += H;  // stretched: the top follows the screen
            }
            ExpectCorners(*elements[i]->rectTransform(), bl, tr, std::string(c.name) + " at height " + std::to_string(height));
        }
        // The centre anchor sits at the screen's centre whatever its height.
        GameObject* mid = Element("centre", &canvas->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 100}});
        ExpectCorners(*mid->rectTransform(), {260, H / 2 + 50}, {460, H / 2 + 150}, "centre");
        engine.DestroyImmediate(&canvas->gameObject());
    }
}

TEST_F(LayoutTest, WorldCornersAreCanvasUnitsAroundTheScreenCentre) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* g = Element("box", &canvas->gameObject(), {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 60}});
    engine.RunFrames(1);
    Vector3 w[4];
    g->rectTransform()->GetWorldCorners(w);
    EXPECT_NEAR(w[0].x, 100 - 360, 1e-3);
    EXPECT_NEAR(w[0].y, 200 - 640, 1e-3);
    EXPECT_NEAR(w[2].x, 150 - 360, 1e-3);
    EXPECT_NEAR(w[2].y, 260 - 640, 1e-3);
}

TEST_F(LayoutTest, NestedScaledAndRotatedElements) {
    Canvas* canvas = MakeCanvas("Canvas");
    // A 400 x 200 panel centred on the screen; a child filling its right half.
    GameObject* panel = Element("panel", &canvas->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    GameObject* half = Element("half", panel, {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    engine.RunFrames(1);
    ExpectCorners(*half->rectTransform(), {360, 540}, {560, 740}, "right half");

    // Scale 2 about the panel's pivot doubles every child distance from the centre.
    panel->transform().SetLocalScale({2, 2, 1});
    ExpectCorners(*half->rectTransform(), {360, 440}, {760, 840}, "scaled");

    // A quarter turn: the right half points up.
    panel->transform().SetLocalScale({1, 1, 1});
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    auto c = ScreenCorners(*half->rectTransform());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (Vector2 p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 260, 1e-2);
    EXPECT_NEAR(maxX, 460, 1e-2);
    EXPECT_NEAR(minY, 640, 1e-2);
    EXPECT_NEAR(maxY, 840, 1e-2);
}

TEST_F(LayoutTest, LayoutFollowsTheScreenAndKeepsMovesMadeThroughTheTransform) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* top = Element("top", &canvas->gameObject(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 40}});
    engine.RunFrames(1);
    ExpectCorners(*top->rectTransform(), {310, 1230}, {410, 1270}, "before resize");

    // A taller window: the element stays at the top edge.
    Screen::SetResolution(720, 1440, false);
    engine.RunFrames(1);
    ExpectCorners(*top->rectTransform(), {310, 1390}, {410, 1430}, "after resize");

    // A move of the local position (as a move tween makes) becomes the anchored position
    // and survives the next layout pass.
    Vector3 lp = top->transform().localPosition();
    top->transform().SetLocalPosition({lp.x + 50, lp.y - 100, 0});
    engine.RunFrames(1);
    EXPECT_NEAR(top->rectTransform()->anchoredPosition.x, 50, 1e-3);
    EXPECT_NEAR(top->rectTransform()->anchoredPosition.y, -110, 1e-3);
    ExpectCorners(*top->rectTransform(), {360, 1290}, {460, 1330}, "after move");

    // Writing the anchored position directly wins at the next pass.
    top->rectTransform()->anchoredPosition = {0, -10};
    engine.RunFrames(1);
    ExpectCorners(*top->rectTransform(), {310, 1390}, {410, 1430}, "anchored position written");
}

TEST_F(LayoutTest, RootCanvasCoversTheScreenWhateverItsFieldsSay) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = canvas->gameObject().rectTransform();
    rt->sizeDelta = {10, 10};
    rt->anchoredPosition = {100, 100};
    engine.RunFrames(1);
    ExpectCorners(*rt, {0, 0}, {720, 1280}, "root canvas");
    // A nested canvas is laid out as any element.
    Canvas* inner = MakeCanvas("Inner", 0, &canvas->gameObject());
    RectTransform* irt = inner->gameObject().rectTransform();
    irt->anchorMin = irt->anchorMax = irt->pivot = {0, 0};
    irt->sizeDelta = {100, 100};
    irt->anchoredPosition = {5, 5};
    engine.RunFrames(1);
    ExpectCorners(*irt, {5, 5}, {105, 105}, "nested canvas");
}

}  // namespace
}  // namespace Nabtopia::Platform
