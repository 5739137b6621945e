// Which element catches the pointer: draw order across canvases and siblings, raycast
// targets, canvas groups, disabled canvases, clipping and rotated rectangles.

#include <functional>

#include "UiTestUtil.h"

namespace Nabtopia::Platform {
namespace {

// Box takes its centre in screen coordinates even under a nested parent, so the points passed to
// HitAt can be compared with it directly.
class RaycastTest : public Testing::UiTest {};

// BackA covers x 210 to 510, BackB 310 to 410, FrontA 450 to 550 and Child 280 to 320. Each point
// is chosen by what overlaps there: x 505 lies in both BackA and FrontA, x 300 in BackA and Child
// but short of BackB.
TEST_F(RaycastTest, TopmostInDrawOrderWins) {
    // "Front" is an earlier root than "Back" but sorts above it.
    Canvas* front = MakeCanvas("Front", 5);
    Canvas* back = MakeCanvas("Back", 0);
    Image* backA = Box("BackA", &back->gameObject(), {360, 640}, {300, 300});
    Image* backB = Box("BackB", &back->gameObject(), {360, 640}, {100, 100});  // later sibling: above BackA
    Image* frontA = Box("FrontA", &front->gameObject(), {500, 640}, {100, 100});
    Box("Child", &backA->gameObject(), {300, 640}, {40, 40});

    EXPECT_EQ(HitAt({360, 640}), &backB->gameObject());
    EXPECT_EQ(HitAt({250, 700}), &backA->gameObject());
    EXPECT_EQ(HitAt({505, 640}), &frontA->gameObject());  // over BackA too
    EXPECT_EQ(HitAt({300, 640}), backA->gameObject().FindChild("Child"));  // children draw above their parent
    EXPECT_EQ(HitAt({20, 20}), nullptr);

    // Equal sorting: hierarchy order decides.
    front->sortingOrder = 0;
    // With equal sorting the later root is on top, so BackA now covers FrontA at the same point.
    EXPECT_EQ(HitAt({505, 640}), &backA->gameObject());

    // All hits, topmost first.
    ui().Refresh();
    std::vector<const UiItem*> all;
    ui().RaycastAll({360, 640}, all);
    // An assertion that ends the test, since the next lines index the vector. Child and FrontA do
    // not reach this point, which leaves two hits.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->graphic, backB);
    EXPECT_EQ(all[1]->graphic, backA);
}

// The popup's sorting order of 10 has no effect while it is nested without the override: it draws
// with Low, at 0, beneath High at 1. Once overrideSorting is set, 10 is compared with 1 and the
// popup comes out on top.
TEST_F(RaycastTest, NestedCanvasWithOverrideSortingDrawsInItsOwnPlace) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 1);
    Box("Cover", &high->gameObject(), {360, 640}, {200, 200});
    Canvas* popup = MakeCanvas("Popup", 10, &low->gameObject());
    Image* onTop = Box("OnTop", &popup->gameObject(), {360, 640}, {50, 50});
    EXPECT_NE(HitAt({360, 640}), &onTop->gameObject());
    popup->overrideSorting = true;
    EXPECT_EQ(HitAt({360, 640}), &onTop->gameObject());
}

// Runs a table of single changes on one scene and asks each time what lies under the same point.
// Over is the normal answer, Under shows that the pointer passed through, and null that nothing
// caught it.
TEST_F(RaycastTest, TargetsGroupsAndDisabledParts) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* under = Box("Under", &canvas->gameObject(), {360, 640}, {400, 400});
    // Stretched with no margins, so it covers the canvas. It has no graphic of its own and so
    // cannot be the answer itself.
    GameObject* panel = Testing::UiTest::Element("Panel", &canvas->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    auto* group = panel->AddComponent<CanvasGroup>();
    Image* over = Box("Over", panel, {360, 640}, {100, 100});
    const Vector2 p{360, 640};

    struct Case {
        const char* what;
        std::function<void()> set;
        // Null where no element may be hit: disabling the canvas takes out Under along with Over.
        GameObject* expected;
    };
    const Case cases[] = {
        {"plain", [] {}, &over->gameObject()},
        {"not a raycast target", [&] { over->raycastTarget = false; }, &under->gameObject()},
        {"group lets the pointer through", [&] { group->blocksRaycasts = false; }, &under->gameObject()},
        {"nested group cannot block again",
         [&] {
             // The outer group has to stop blocking first; the point is that the inner group's
             // true does not undo it.
             group->blocksRaycasts = false;
             over->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = true;
         },
         &under->gameObject()},
        {"disabled group has no say",
         [&] {
             // Would let the pointer through if the group counted; disabling the group afterwards
             // must cancel that.
             group->blocksRaycasts = false;
             group->SetEnabled(false);
         },
         &over->gameObject()},
        {"invisible group still blocks", [&] { group->SetAlpha(0); }, &over->gameObject()},
        {"inactive element", [&] { over->gameObject().SetActive(false); }, &under->gameObject()},
        {"disabled graphic", [&] { over->SetEnabled(false); }, &under->gameObject()},
        {"disabled canvas", [&] { canvas->SetEnabled(false); }, nullptr},
    };
    // Every case starts from the same state, so their order does not matter. A new case that
    // changes anything else must also have it restored here.
    for (const Case& c : cases) {
        // Back to the plain state.
        over->raycastTarget = true;
        over->SetEnabled(true);
        over->gameObject().SetActive(true);
        // Removes the group the nested case adds. It searches Over's own object only, so the
        // panel's group stays and the pointer to it remains good.
        for (auto* g : over->gameObject().GetComponents<CanvasGroup>()) engine.DestroyImmediate(g);
        group->blocksRaycasts = true;
        group->SetEnabled(true);
        group->SetAlpha(1);
        canvas->SetEnabled(true);
        c.set();
        EXPECT_EQ(HitAt(p), c.expected) << c.what;
    }
}

// Alpha multiplies down through the canvas groups, while the renderer's alpha counts for its own
// element alone. Img gets 0.5 x 0.5 x 0.8 = 0.2, and its child 0.5 x 0.5 = 0.25.
TEST_F(RaycastTest, GroupAlphaAndInteractableAreInherited) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* panel = Testing::UiTest::Element("Panel", &canvas->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    auto* outer = panel->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    // Set on the outer group only, so both items can learn it by inheritance alone.
    outer->interactable = false;
    Image* img = Box("Img", panel, {360, 640}, {100, 100});
    img->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* renderer = img->gameObject().AddComponent<CanvasRenderer>();
    renderer->SetAlpha(0.8f);
    Image* child = Box("Child", &img->gameObject(), {360, 640}, {10, 10});
    ui().Refresh();
    // These point into the draw list, so they are good only until it is next brought up to date.
    const UiItem* a = nullptr;
    const UiItem* b = nullptr;
    for (const UiItem& item : ui().items()) {
        if (item.graphic == img) a = &item;
        if (item.graphic == child) b = &item;
    }
    // Stops the test if either graphic has no item, before the pointers are followed.
    ASSERT_TRUE(a && b);
    EXPECT_FLOAT_EQ(a->alpha, 0.5f * 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(b->alpha, 0.25f);  // the renderer's alpha is its own element's only
    EXPECT_FALSE(a->interactable);
    EXPECT_FALSE(b->interactable);
}

// The viewport covers x 260 to 460 and the wide child 400 to 600, so only 400 to 460 of the child
// can be hit: 440 finds it and 560 does not.
TEST_F(RaycastTest, ClippingAndRotatedRectangles) {
    Canvas* canvas = MakeCanvas("Canvas");
    // A 200 x 200 viewport at the centre clips a child that reaches past its right edge.
    Image* view = Box("View", &canvas->gameObject(), {360, 640}, {200, 200});
    // Otherwise the viewport's own image could catch the pointer and be taken for a hit on its
    // content.
    view->raycastTarget = false;
    view->gameObject().AddComponent<RectMask2D>();
    Image* wide = Box("Wide", &view->gameObject(), {500, 640}, {200, 50});
    EXPECT_EQ(HitAt({440, 640}), &wide->gameObject());
    EXPECT_EQ(HitAt({560, 640}), nullptr);  // inside the child, outside the viewport

    // A square turned by 45 degrees: its bounding box corner is empty.
    Image* diamond = Box("Diamond", &canvas->gameObject(), {360, 200}, {100, 100});
    // Turned, the square reaches 50 x 1.414, about 70.7, from its centre along each axis. The
    // point 65 above is inside, though an unturned square would end at 50. The point 45 across and
    // 45 up is outside, as 45 + 45 = 90 exceeds 70.7, though the unturned square would hold it.
    diamond->transform().SetLocalEulerAngles({0, 0, 45});
    EXPECT_EQ(HitAt({360, 200 + 65}), &diamond->gameObject());
    EXPECT_EQ(HitAt({360 + 45, 200 + 45}), nullptr);
}

TEST_F(RaycastTest, ScreenPointToLocalPoint) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Its pivot is its bottom-left corner, at (100, 100) on the screen, and local points are
    // measured from there: (150, 120) becomes (50, 20). The rectangle ends at x 300 and y 200, so
    // (299, 199) is in and x 301 is out.
    GameObject* bg = Testing::UiTest::Element("Bg", &canvas->gameObject(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    // Lays out the element first, since the calls below read its transform directly and not
    // through HitAt.
    engine.RunFrames(1);
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*bg->rectTransform(), {150, 120}, nullptr, local));
    EXPECT_NEAR(local.x, 50, 1e-3);
    EXPECT_NEAR(local.y, 20, 1e-3);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*bg->rectTransform(), {299, 199}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*bg->rectTransform(), {301, 150}));
    // Scaled and turned: the local point undoes both.
    bg->transform().SetLocalScale({2, 2, 1});
    // The point (100, 140) is 40 above the pivot. Undoing the quarter turn gives (40, 0), and
    // undoing the scale of 2 gives (20, 0).
    bg->transform().SetLocalEulerAngles({0, 0, 90});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*bg->rectTransform(), {100, 140}, nullptr, local));
    EXPECT_NEAR(local.x, 20, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // Edge-on to the screen: no point of its plane lies under the pointer.
    bg->transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*bg->rectTransform(), {120, 140}, nullptr, local));
}

}  // namespace
}  // namespace Nabtopia::Platform
