// Scroll views: dragging moves the content, clamped or elastic at the edges, inertia
// after release, and the normalised position.

#include "UiTestUtil.h"
#include "platform/ui/ScrollRect.h"

namespace Nabtopia::Platform {
namespace {

class ScrollRectTest : public Testing::UiTest {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("Canvas");
        // A 300 x 400 viewport at the screen's centre: x 210..510, y 440..840.
        Image* view = Box("View", &canvas->gameObject(), {360, 640}, {300, 400});
        view->gameObject().AddComponent<RectMask2D>();
        GameObject* c = Testing::UiTest::Element("Content", &view->gameObject(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 1000}});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = c->rectTransform();
        scroll->horizontal = false;
        content = c->rectTransform();
    }
    // Presses at `from`, moves in `steps` equal frames to `to`; releases if asked.
    void Drag(Vector2 from, Vector2 to, int steps, bool release = true) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
        if (release) Release(to);
    }
    float y() const { return content->anchoredPosition.y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEdges) {
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // top shown
    // Up by 150 in steps of 30: the drag starts once the finger passes the threshold,
    // so the content follows from there (120).
    Drag({360, 500}, {380, 650}, 5);
    EXPECT_NEAR(y(), 120, 1e-3);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-6);  // not a horizontal view
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.8f, 1e-4);
    Drag({360, 800}, {360, 450}, 5);  // down by 350: stops with the top shown
    EXPECT_NEAR(y(), 0, 1e-3);
    Drag({360, 450}, {360, 830}, 5);
    Drag({360, 450}, {360, 830}, 5);  // up by 760 in all: stops with the bottom shown
    EXPECT_NEAR(y(), 600, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4);
    engine.RunFor(1.0);
    EXPECT_NEAR(y(), 600, 1e-3);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBack) {
    scroll->movementType = MovementType::Elastic;
    Drag({360, 500}, {360, 700}, 4, false);
    EXPECT_NEAR(y(), 150, 1e-3);  // inside the range: no resistance
    Release({360, 700});
    Drag({360, 800}, {360, 500}, 6, false);  // 250 down after the first step, 100 of it past the top edge
    EXPECT_LT(y(), 0);
    EXPECT_GT(y(), -100);  // pulled past the edge by less than the finger moved
    Release({360, 500});
    engine.RunFor(1.0);
    EXPECT_NEAR(y(), 0, 0.5);
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentAfterRelease) {
    content->SetSizeDelta({300, 4000});
    scroll->movementType = MovementType::Clamped;
    Drag({360, 460}, {360, 820}, 12);  // 30 px a frame at 60 frames a second
    float atRelease = y();
    EXPECT_GT(scroll->velocity.y, 1000);
    engine.RunFor(0.5);
    float later = y();
    EXPECT_GT(later, atRelease + 100);
    EXPECT_LT(scroll->velocity.y, 1000);
    engine.RunFor(10);
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_LE(y(), 3600 + 1e-3);
    // A new press stops it at once.
    scroll->velocity = {0, 2000};
    Press({360, 600});
    float held = y();
    engine.RunFor(0.2);
    EXPECT_EQ(y(), held);
    Release({360, 600});
}

TEST_F(ScrollRectTest, NormalizedPositionSetsTheContent) {
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(y(), 600, 1e-3);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(y(), 300, 1e-3);
    scroll->SetNormalizedPosition({0.5f, 1});
    EXPECT_NEAR(y(), 0, 1e-3);
    // Content smaller than the view has nothing to scroll, and stays put.
    content->SetSizeDelta({300, 100});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    scroll->SetVerticalNormalizedPosition(0.3f);
    EXPECT_NEAR(y(), 0, 1e-3);
    // Settable content: another rectangle takes over.
    GameObject* other = Testing::UiTest::Element("Other", &scroll->gameObject(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 800}});
    scroll->content = other->rectTransform();
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(other->rectTransform()->anchoredPosition.y, 400, 1e-3);
}

}  // namespace
}  // namespace Nabtopia::Platform
