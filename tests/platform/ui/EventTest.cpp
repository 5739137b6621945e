// Pointer events: down, up, click only when released over the pressed element, the
// drag sequence past the threshold, handlers on ancestors, canvas groups, and the
// "pointer over an interface element" test.

#include "UiTestUtil.h"

namespace Nabtopia::Platform {
namespace {

// Writes every event it hears as "<object>.<event>" into a shared journal.
std::vector<std::string>& Events() {
    // The journal is static and outlives each test, so SetUp clears it, and tests with several
    // rounds clear it in between.
    static std::vector<std::string> e;
    return e;
}

// Hears all three press events and keeps a copy of the latest event data, so a test can read it
// after the event has been sent.
class PressRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    NAB_COMPONENT(PressRecorder)
public:
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    PointerEventData last;

protected:
    void Note(const char* what, PointerEventData& e) {
        last = e;
        Events().push_back(gameObject().name() + "." + what);
    }
};

// Handles both presses and drags, so the same object is the pressed element and the dragged one.
// That is the case in which a drag leaves the click alive.
class DragRecorder : public PressRecorder, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    NAB_COMPONENT(DragRecorder)
public:
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override {
        Note("drag", e);
        // Each delta is stored here because last is overwritten by the up, click and end events
        // that follow.
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
    std::vector<Vector2> deltas;
};

// Only drags: a press on its child still goes to the child's press handler.
class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    NAB_COMPONENT(DragOnly)
public:
    void OnBeginDrag(PointerEventData&) override { Events().push_back(gameObject().name() + ".begin"); }
    void OnDrag(PointerEventData&) override { Events().push_back(gameObject().name() + ".drag"); }
    void OnEndDrag(PointerEventData&) override { Events().push_back(gameObject().name() + ".end"); }
};

using Journal = std::vector<std::string>;

// Gives each test a canvas with two recording boxes. Positions are centres in screen pixels, so A
// covers x 150 to 250 and y 590 to 690, and B covers x 450 to 550 at the same height.
class EventTest : public Testing::UiTest {
protected:
    void SetUp() override {
        Events().clear();
        canvas = MakeCanvas("Canvas");
        a = Box("A", &canvas->gameObject(), {200, 640}, {100, 100});
        b = Box("B", &canvas->gameObject(), {500, 640}, {100, 100});
        ra = a->gameObject().AddComponent<PressRecorder>();
        b->gameObject().AddComponent<PressRecorder>();
    }
    Canvas* canvas = nullptr;
    Image* a = nullptr;
    Image* b = nullptr;
    PressRecorder* ra = nullptr;
};

TEST_F(EventTest, ClickOnlyWhenReleasedOverThePressedElement) {
    struct Case {
        const char* what;
        // The first point is the press, the last the release, and those between are moves. A path
        // of two points has no move at all.
        std::vector<Vector2> path;  // press, moves..., release
        Journal expected;
    };
    const Case cases[] = {
        {"tap", {{200, 640}, {200, 640}}, {"A.down", "A.up", "A.click"}},
        {"released over another element", {{200, 640}, {500, 640}, {500, 640}}, {"A.down", "A.up"}},
        {"off and back again", {{200, 640}, {400, 100}, {210, 650}, {210, 650}}, {"A.down", "A.up", "A.click"}},
        {"released over nothing", {{200, 640}, {10, 10}, {10, 10}}, {"A.down", "A.up"}},
        {"pressed over nothing", {{10, 10}, {200, 640}, {200, 640}}, {}},
    };
    for (const Case& c : cases) {
        Events().clear();
        Press(c.path.front());
        // Stops one short of the last point, which belongs to Release. For a path of four points
        // this moves to points 1 and 2.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) MoveTo(c.path[i]);
        Release(c.path.back());
        EXPECT_EQ(Events(), c.expected) << c.what;
    }
}

TEST_F(EventTest, PressAndReleaseWithinOneFrameStillClick) {
    input().SimulateTouch(TouchPhase::Began, {200, 640});
    // Both phases are queued before any frame runs, so the event system must handle each in turn
    // and not just the latest state of the touch.
    input().SimulateTouch(TouchPhase::Ended, {200, 640});
    engine.RunFrames(3);
    EXPECT_EQ(Events(), (Journal{"A.down", "A.up", "A.click"}));
}

TEST_F(EventTest, EventDataCarriesPositionsAndNoCamera) {
    Press({190, 630});
    EXPECT_EQ(ra->last.position, Vector2(190, 630));
    EXPECT_EQ(ra->last.pressPosition, Vector2(190, 630));
    EXPECT_EQ(ra->last.pressEventCamera, nullptr);
    // The raycast result refers to the object that was hit, which need not be the one whose
    // handler runs.
    EXPECT_EQ(ra->last.pointerPressRaycast.gameObject.get(), &a->gameObject());
    MoveTo({215, 600});
    Release({220, 610});
    EXPECT_EQ(ra->last.position, Vector2(220, 610));
    EXPECT_EQ(ra->last.pressPosition, Vector2(190, 630));
    // The delta counts from the last move, not from the press: (220, 610) less (215, 600) is (5,
    // 10).
    EXPECT_EQ(ra->last.delta, Vector2(5, 10));
}

TEST_F(EventTest, HandlersOnAncestorsHearTheirChildren) {
    // The label inside A has no handler: A hears the press and the click.
    Image* label = Box("Label", &a->gameObject(), {200, 640}, {40, 20});
    Press({200, 640});
    Release({200, 640});
    EXPECT_EQ(Events(), (Journal{"A.down", "A.up", "A.click"}));
    // The hit is still the label, although the handler that took the press sits on its parent.
    EXPECT_EQ(ra->last.pointerPressRaycast.gameObject.get(), &label->gameObject());
    // A disabled handler is passed over.
    Events().clear();
    // A has no other handler to fall back on, so the press goes unheard.
    ra->SetEnabled(false);
    Press({200, 640});
    Release({200, 640});
    EXPECT_TRUE(Events().empty());
}

TEST_F(EventTest, DragSequencePastTheThreshold) {
    Image* pad = Box("Pad", &canvas->gameObject(), {360, 300}, {300, 300});
    auto* rec = pad->gameObject().AddComponent<DragRecorder>();
    Press({360, 300});
    MoveTo({364, 303});  // 5 px: below the threshold
    EXPECT_EQ(Events(), (Journal{"Pad.down"}));
    MoveTo({380, 300});
    MoveTo({380, 300});  // not moving: no drag event
    MoveTo({400, 320});
    Release({400, 320});
    // The element that took the press also drags, so the click still comes.
    EXPECT_EQ(Events(), (Journal{"Pad.down", "Pad.begin", "Pad.drag", "Pad.drag", "Pad.up", "Pad.click", "Pad.end"}));
    ASSERT_EQ(rec->deltas.size(), 2u);
    // The first delta runs from the last pointer position, including the move below the threshold:
    // (380, 300) less (364, 303) is (16, -3). Counted from the press it would be (20, 0).
    EXPECT_EQ(rec->deltas[0], Vector2(16, -3));
    EXPECT_EQ(rec->deltas[1], Vector2(20, 20));
    // Once the touch has ended, the event system keeps no pointer for it.
    EXPECT_FALSE(events().pointer());
}

TEST_F(EventTest, DragOfAnAncestorCancelsTheClickOfThePressedChild) {
    GameObject* list = Testing::UiTest::Element("List", &canvas->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    list->AddComponent<DragOnly>();
    Image* item = Box("Item", list, {360, 1000}, {200, 80});
    item->gameObject().AddComponent<PressRecorder>();
    Press({360, 1000});
    MoveTo({360, 1040});
    Release({360, 1040});
    // The press is given up as soon as the drag begins on another object: Item gets its up between
    // List's begin and first drag, and no click follows on release.
    EXPECT_EQ(Events(), (Journal{"Item.down", "List.begin", "Item.up", "List.drag", "List.end"}));
}

TEST_F(EventTest, NonInteractableGroupCatchesThePointerButSendsNothing) {
    auto* group = a->gameObject().AddComponent<CanvasGroup>();
    // The group's two flags are tried one at a time, and either one switched off is enough to
    // silence A. The last round turns both on again to show that nothing stays blocked.
    group->interactable = false;
    Press({200, 640});
    Release({200, 640});
    EXPECT_TRUE(Events().empty());
    group->interactable = true;
    group->blocksRaycasts = false;
    Press({200, 640});
    Release({200, 640});
    EXPECT_TRUE(Events().empty());
    group->blocksRaycasts = true;
    Press({200, 640});
    Release({200, 640});
    EXPECT_EQ(Events(), (Journal{"A.down", "A.up", "A.click"}));
}

TEST_F(EventTest, ElementDestroyedDuringThePress) {
    Press({200, 640});
    // Destroys the pressed object while the pointer is still down. The later move and release must
    // cope with a target that is gone. From here on a and ra must not be used, so the test looks
    // only at the journal.
    engine.DestroyImmediate(&a->gameObject());
    MoveTo({210, 640});
    Release({210, 640});
    EXPECT_EQ(Events(), (Journal{"A.down"}));
}

// Seen from a component's Update, as a swipe control asks when a touch begins.
class OverProbe : public Component {
    NAB_COMPONENT(OverProbe)
public:
    // Asks in the same frame in which the touch begins, so the event system must already know what
    // lies under the pointer when components update.
    void Update() override {
        if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began)
            answers.push_back(EventSystem::current()->IsPointerOverGameObject());
    }
    std::vector<bool> answers;
};

TEST_F(EventTest, PointerOverAnInterfaceElement) {
    auto* probe = GameObject::Create("Probe")->AddComponent<OverProbe>();
    Image* ghost = Box("Ghost", &canvas->gameObject(), {360, 100}, {100, 100});
    // The ghost has a graphic but does not take part in raycasts, so a tap on it counts as over
    // nothing.
    ghost->raycastTarget = false;
    // The taps hit A, empty canvas, the ghost, and B near its lower edge at y 590.
    const std::pair<Vector2, bool> taps[] = {{{200, 640}, true}, {{360, 900}, false}, {{360, 100}, false}, {{500, 600}, true}};
    for (auto [p, over] : taps) {
        Press(p);
        EXPECT_EQ(events().IsPointerOverGameObject(0), over) << p.x << "," << p.y;
        Release(p);
    }
    EXPECT_EQ(probe->answers, (std::vector<bool>{true, false, false, true}));
    // A move made between frames counts at the next press.
    b->transform().SetLocalPosition({-160, 260, 0});  // now centred at (200, 900)
    Press({200, 900});
    EXPECT_TRUE(events().IsPointerOverGameObject());
    Release({200, 900});
}

}  // namespace
}  // namespace Nabtopia::Platform
