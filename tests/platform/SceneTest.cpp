/*
 * Checks the life of objects and components in a scene: hook order, activation through the
 * hierarchy, deferred destruction, lookup, sibling order, reparenting, pause and delayed calls.
 * Most tests attach a Recorder, whose hooks write "<object>.<hook>" lines into the shared Journal,
 * then compare that journal with an exact list. Many clear the journal after setup so that only
 * the hooks under test remain. Frames advance only when a test calls RunFrame or RunFor.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/Log.h"

namespace Nabtopia::Platform {
namespace {

using Testing::Journal;
using Testing::Recorder;

// Each test gets a new fixture and so a new Engine, but the journal is static and outlives them,
// hence the clearing in SetUp. The engine is destroyed after TearDown, so any hooks that fire then
// are wiped by the next SetUp.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        Log::SetQuiet(true);
    }
    void TearDown() override { Log::SetQuiet(false); }
    Engine engine;
};

TEST_F(SceneTest, CreationRunsAwakeAndOnEnableThenStartBeforeFirstUpdate) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    // Both hooks have run by the time AddComponent returns; Start waits for the first frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    EXPECT_EQ(r->updates, 0);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start"}));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(SceneTest, DeactivatingAParentDisablesEverythingBelowAndReactivationDoesNotAwakeAgain) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    GameObject* grandchild = GameObject::Create("G", child);
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    auto* g = grandchild->AddComponent<Recorder>();
    engine.RunFrame(1.0 / 60);
    Journal().clear();

    parent->SetActive(false);
    // Hooks run from the top down, parent before child.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // The object's own flag is untouched; only the state combined with its ancestors has changed.
    EXPECT_TRUE(grandchild->activeSelf());
    int before = g->updates;
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(g->updates, before);

    Journal().clear();
    child->SetActive(false);  // while the parent is inactive: no hook
    // The child now has its own flag off, so it and the grandchild below it stay disabled and only
    // P hears OnEnable.
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"P.OnEnable"}));
    Journal().clear();
    child->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C.OnEnable", "G.OnEnable"}));
}

TEST_F(SceneTest, ComponentOnAnInactiveObjectWaitsForActivationToAwake) {
    GameObject* a = GameObject::Create("A");
    a->SetActive(false);
    auto* r = a->AddComponent<Recorder>();
    // Turning the component off before activation separates the two conditions: Awake needs only
    // an active object, while OnEnable also needs the component enabled.
    r->SetEnabled(false);
    EXPECT_TRUE(Journal().empty());
    a->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake"}));  // awake even though disabled
    r->SetEnabled(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndReferencesThenReadNull) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    b->AddComponent<Recorder>();
    // The references are taken before the destruction, and they must notice it by themselves.
    Ref<GameObject> refA(a), refB(b);
    Ref<Recorder> refR(b->GetComponent<Recorder>());
    Journal().clear();

    engine.Destroy(a);
    EXPECT_TRUE(refA);  // still there until the frame ends
    EXPECT_TRUE(Journal().empty());
    engine.RunFrame(1.0 / 60);
    // Start still ran in that frame: the object lived until its end.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B.Start", "B.OnDisable", "B.OnDestroy"}));
    // Destroying A takes its child B and B's component along, so all three references read null.
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_EQ(refR.get(), nullptr);
    // Access through a dead reference throws, whereas get() and the comparison below merely report
    // null.
    EXPECT_THROW(refR->Ping(), NullReferenceError);
    EXPECT_THROW((void)refB->name(), NullReferenceError);
    EXPECT_TRUE(refB == nullptr);
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(SceneTest, DestroyWithADelayWaitsForScaledTime) {
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> ref(a);
    engine.Destroy(a, 0.5f);
    // The clock stands at about 0.45 s here, short of the 0.5 s delay; the next run takes it to
    // about 0.55 s and past it.
    engine.RunFor(0.45, 0.05);
    EXPECT_TRUE(ref);
    engine.RunFor(0.1, 0.05);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, DestroyingOneComponentLeavesItsObject) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    // Given a component, Destroy removes only that component, again at the end of the frame.
    engine.Destroy(r);
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Journal().back(), "A.OnDestroy");
}

TEST_F(SceneTest, PathLookupByPathIndexAndName) {
    GameObject* root = GameObject::Create("Machine");
    GameObject* r = GameObject::Create("Root", root);
    GameObject* mover = GameObject::Create("ClawMover_Z", r);
    GameObject* box = GameObject::Create("ClawBox", mover);
    GameObject* rope = GameObject::Create("Rope", box);
    GameObject::Create("Collider", r);

    // Find on an object takes a path relative to it, without its own name, while engine.Find and
    // Path() include the root's name.
    EXPECT_EQ(root->Find("Root/ClawMover_Z/ClawBox/Rope"), rope);
    EXPECT_EQ(root->transform().Find("Root/ClawMover_Z/ClawBox"), &box->transform());
    // A missing link in the middle gives null, even though a ClawBox exists elsewhere in the tree.
    EXPECT_EQ(root->Find("Root/Missing/ClawBox"), nullptr);
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(r->GetChild(1)->name(), "Collider");
    // Root has two children, so the valid indices are 0 and 1; an index past the end gives null.
    EXPECT_EQ(r->GetChild(2), nullptr);
    EXPECT_EQ(engine.Find("Machine/Root/ClawMover_Z"), mover);
    EXPECT_EQ(rope->Path(), "Machine/Root/ClawMover_Z/ClawBox/Rope");
}

TEST_F(SceneTest, SiblingOrderCanBeSet) {
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    GameObject* c = GameObject::Create("c", p);
    // The order goes from a,b,c to c,a,b here, then to c,b,a when a moves last, and to b,c,a when
    // b is set to index 0.
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    a->transform().SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    b->SetSiblingIndex(0);
    EXPECT_EQ((std::vector<GameObject*>{p->GetChild(0), p->GetChild(1), p->GetChild(2)}),
              (std::vector<GameObject*>{b, c, a}));
    EXPECT_EQ(a->GetSiblingIndex(), 2);
}

TEST_F(SceneTest, ReparentingKeepsOrResetsTheWorldPose) {
    GameObject* p = GameObject::Create("P");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* c = GameObject::Create("C");
    c->transform().SetPosition({1, 2, 3});

    // Passing true keeps the world pose, so the local pose has to be recomputed against the moved
    // and turned parent.
    c->SetParent(p, true);
    Vector3 w = c->transform().position();
    EXPECT_NEAR(w.x, 1, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(w.z, 3, 1e-4);

    GameObject* d = GameObject::Create("D");
    d->transform().SetLocalPosition({0, 0, 1});
    // Passing false keeps the local pose: (0, 0, 1) turned by the parent becomes (1, 0, 0), and
    // adding the parent's (10, 0, 0) gives x = 11.
    d->SetParent(p, false);
    Vector3 dw = d->transform().position();
    // Forward of a parent turned 90 degrees about y is +x.
    EXPECT_NEAR(dw.x, 11, 1e-4);
    EXPECT_NEAR(dw.z, 0, 1e-4);

    // d is already a child of p, so this would close a loop in the hierarchy and is refused.
    EXPECT_THROW(p->SetParent(d), std::logic_error);
}

TEST_F(SceneTest, ReparentingUnderAnInactiveObjectDisables) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    Journal().clear();
    // A's own flag stays on; the inactive parent alone disables it, and moving A back to the top
    // level enables it again.
    a->SetParent(off);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnDisable"}));
    a->SetParent(nullptr);
    EXPECT_EQ(Journal().back(), "A.OnEnable");
}

TEST_F(SceneTest, ApplicationPauseReachesActiveComponents) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>();
    // Deactivated before the journal is cleared, so B's OnDisable is not recorded and a stray
    // "B.Pause" would fail the exact comparison.
    b->SetActive(false);
    Journal().clear();
    bool heard = false;
    engine.AddPauseListener([&](bool p) { heard = p; });
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(true);  // no change, no second call
    EXPECT_TRUE(heard);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Pause"}));
    engine.SetApplicationPaused(false);
    EXPECT_EQ(Journal().back(), "A.Resume");
}

TEST_F(SceneTest, DelayedCallsSurviveDisablingAndDieWithTheComponent) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    engine.RunFrame(0.1);
    Journal().clear();

    r->Invoke("Ping", 0.25f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    a->SetActive(false);
    engine.RunFor(0.2, 0.1);
    EXPECT_TRUE(Journal().empty() || Journal().back() != "A.Ping");
    // The call was due at 0.25 s; the earlier run stopped at 0.2 s and this one reaches 0.3 s,
    // with the object inactive all the while.
    engine.RunFor(0.1, 0.1);
    EXPECT_EQ(Journal().back(), "A.Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));

    a->SetActive(true);
    r->Invoke("Ping", 0.1f);
    r->Invoke("Ping", 0.2f);
    // Cancelling by name drops every pending call of that name, here both of them.
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));

    Journal().clear();
    r->Invoke("Ping", 0.1f);
    // The object goes at the end of the first 0.1 s frame, about when the call falls due, and even
    // then Ping must not run.
    engine.Destroy(a);
    engine.RunFor(0.5, 0.1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.Ping"), 0);
}

TEST_F(SceneTest, RepeatingDelayedCallsAndUnknownOperations) {
    Log::SetCapture(true);
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    r->InvokeRepeating("Ping", 0.1f, 0.1f);
    // Calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s. Stopping at 0.55 s, halfway to the sixth,
    // keeps rounding from changing the count.
    engine.RunFor(0.55, 0.05);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.Ping"), 5);
    r->CancelInvoke();
    // An unknown name is logged rather than thrown, and this happens in the call itself, since no
    // frame runs before the log is read.
    r->Invoke("NoSuchOperation", 0.0f);
    EXPECT_NE(Log::Captured().find("NoSuchOperation"), std::string::npos);
    Log::SetCapture(false);
}

}  // namespace
}  // namespace Nabtopia::Platform
