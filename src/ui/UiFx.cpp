#include "ui/UiFx.h"

#include "platform/Time.h"
#include "platform/anim/Tween.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

// An object on its way out (destroyed itself or under a destroyed ancestor).
bool BeingDestroyed(const GameObject& g) {
    for (const GameObject* p = &g; p; p = p->parent())
        if (p->destroyPending()) return true;
    return false;
}

}  // namespace

void UiFx::Describe(Fields<UiFx>& f) {
    f.Field("kind", &UiFx::kind)
        .Method("FinishText", &UiFx::FinishText)
        .Method("FinishFlight", &UiFx::FinishFlight)
        .Method("ResetAndHide", &UiFx::ResetAndHide);
}

void UiFx::Awake() {
    rect = gameObject().rectTransform();
    mainCamera = Camera::main();
    // The canvas the effect draws on; the toolkit lays a root canvas over the whole screen.
    if (Canvas* canvas = gameObject().GetComponentInParent<Canvas>()) canvasRect = canvas->rootCanvas()->gameObject().rectTransform();
    if (kind == UiFxKind::Text) {
        group = GetComponent<CanvasGroup>();
        FindText();
    }
}

Text* UiFx::FindText() {
    if (!text) {
        if (GameObject* child = gameObject().FindChild("TextFx")) {
            text = child->GetComponent<Text>();
            textRect = child->rectTransform();
        }
    }
    return text.get();
}

void UiFx::OnEnable() {
    if (!armed) {
        gameObject().SetActive(false);
        return;
    }
    // A reused copy may still have its last run's hide pending.
    CancelInvoke();
    if (kind == UiFxKind::Flyer) flight_ = Routines::Start(FlyRoutine(), Phase::Fixed, *this);
    else StartText();
}

void UiFx::OnDisable() {
    flight_.Kill();
    StopTweens();
    if (group) group->SetAlpha(1.0f);
    armed = false;
    // A flyer hidden in flight still counts its prize, once; nothing counts while the
    // interface itself is being torn down.
    if (BeingDestroyed(gameObject())) onArrival_ = nullptr;
    else ReportArrival();
}

void UiFx::ReportArrival() {
    if (!onArrival_) return;
    // Taken out first: the callback may spawn again and re-arm this very copy.
    Arrival arrival = std::move(onArrival_);
    onArrival_ = nullptr;
    arrival(slot);
}

Vector2 UiFx::CanvasPosition(const Vector3& world) const {
    if (!mainCamera) const_cast<UiFx*>(this)->mainCamera = Camera::main();
    // A root canvas covers the logical screen, whatever its own rectangle says.
    Vector2 size = RectTransform::RootSize();
    if (!mainCamera) return {};
    Vector3 v = mainCamera->WorldToViewportPoint(world);
    return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}

// Canvas positions and world positions of interface elements both land in the effect's
// own parent space, where its anchored position lives.
static Vector2 InParentSpace(const RectTransform& rt, const Vector3& world) {
    Transform* parent = rt.parent();
    Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    return {local.x, local.y};
}

int UiFx::DrawArc() {
    std::uniform_int_distribution<int> pick(0, 4);
    int i = pick(random);
    // One redraw on a repeat, taken as it comes.
    if (i == lastArc) i = pick(random);
    else lastArc = i;
    return i;
}

Vector2 UiFx::StartPosition() const {
    Vector2 p = CanvasPosition(worldPosition);
    Vector3 world = canvasRect ? canvasRect->TransformPoint({p.x, p.y, 0}) : Vector3{p.x, p.y, 0};
    return InParentSpace(*rect, world);
}

Routine UiFx::FlyRoutine() {
    RectTransform& rt = *rect;
    Vector2 start = StartPosition();
    // The slot is read once: a slot that moves later does not bend the path.
    Vector2 end = target ? InParentSpace(rt, target->position()) : start;
    float h = arcOffsets[DrawArc()];
    float t = 0.0f;
    while (t < 1.0f) {
        Vector2 p = Vector2::Lerp(start, end, t);
        // A sideways bow, widest (h / 2) halfway.
        p.x += 2.0f * h * (t - t * t);
        rt.SetAnchoredPosition(p);
        // The fixed step's time, also for the first step, which runs in whatever phase
        // spawned the flyer.
        t += Time::fixedDeltaTime() / flightSeconds;
        co_await NextStep();
    }
    // Done before the report, so that a spawn made by the report finds this copy free
    // instead of cutting a flight that is already over.
    FinishFlight();
    ReportArrival();
}

void UiFx::StartText() {
    StopTweens();
    if (group) group->SetAlpha(1.0f);
    if (rect) rect->SetAnchoredPosition(StartPosition());
    if (textRect) {
        // From the bottom at once, not only from the tween's first step.
        textRect->SetAnchoredPosition({textRect->anchoredPosition.x, 0.0f});
        Tweens::MoveAnchoredY(*textRect, textRise, textRiseSeconds).From(0.0f).SetEase(Ease::OutSine);
    }
    Ref<CanvasGroup> g = group;
    Tweens::Value(gameObject(), 1.0f, 0.0f, textFadeSeconds)
        .SetDelay(textRiseSeconds)
        .OnUpdate([g](float a) {
            if (g) g->SetAlpha(a);
        })
        .OnComplete([this] { FinishText(); });
}

void UiFx::StopTweens() {
    Tweens::Cancel(gameObject());
    if (textRect) Tweens::Cancel(textRect->gameObject());
}

void UiFx::FinishText() {
    armed = false;
    gameObject().SetActive(false);
    if (group) group->SetAlpha(1.0f);
}

void UiFx::FinishFlight() {
    armed = false;
    Invoke("ResetAndHide", flightLinger);
}

void UiFx::ResetAndHide() {
    if (rect) rect->SetAnchoredPosition({0, 0});
    gameObject().SetActive(false);
}

}  // namespace Nabtopia::Game
