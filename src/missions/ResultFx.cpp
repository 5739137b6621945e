/*
 * Plays both banners as a set of delayed tweens and timers. A show call binds the children,
 * cancels what is still pending on its own object, sets the tier, then pops the label in, squashes
 * it and fades it out; the end of that fade runs Finish, which hides the object. The blink is a
 * separate loop of two Invoke calls that goes on until CancelInvoke. Both parts meet in tier,
 * which picks the label's picture, so it is set before a frame is shown.
 */
#include "missions/ResultFx.h"

#include "platform/anim/Tween.h"

namespace Nabtopia::Game {

using namespace Platform;

// Invoke finds the two blink methods by these names, so a rename has to change the strings here
// and in the Invoke calls.
void ResultFx::Describe(Fields<ResultFx>& f) {
    f.Field("countSprites", &ResultFx::countSprites)
        .Field("labelSprites", &ResultFx::labelSprites)
        .Method("ShowLitFrame", &ResultFx::ShowLitFrame)
        .Method("ShowBaseFrame", &ResultFx::ShowBaseFrame);
}

void ResultFx::Start() {
    Bind();
    gameObject().SetActive(false);
}

void ResultFx::Bind() {
    // The show calls come through here too, so they have the children even when Start has not run
    // yet. A missing child leaves its reference empty.
    if (bound_) return;
    bound_ = true;
    if (GameObject* g = gameObject().Find("Image_Text")) {
        label = g->GetComponent<Image>();
        labelRect = g->rectTransform();
    }
    if (GameObject* g = gameObject().Find("Complete")) {
        complete = g->rectTransform();
        completeGroup = g->GetComponent<CanvasGroup>();
    }
    if (GameObject* g = gameObject().Find("Complete/Image_Count")) completeImage = g->GetComponent<Image>();
}

void ResultFx::SetLabel(int sprite) {
    if (!label || sprite < 0 || sprite >= static_cast<int>(labelSprites.size())) return;
    label->sprite = labelSprites[static_cast<size_t>(sprite)];
    label->SetNativeSize();
}

void ResultFx::SetBaseFrame() {
    const int t = static_cast<int>(tier);
    // Pictures come in pairs, base then lit: tier 3 takes sprite 6 here and sprite 7 in
    // ShowLitFrame.
    SetLabel(t >= 1 && t <= 4 ? 2 * t : 0);
}

void ResultFx::ShowLitFrame() {
    const int t = static_cast<int>(tier);
    SetLabel(t < 5 ? 2 * t + 1 : 0);
    Invoke("ShowBaseFrame", 0.12f);
}

void ResultFx::ShowBaseFrame() {
    SetBaseFrame();
    Invoke("ShowLitFrame", 0.12f);
}

void ResultFx::StartBlink() { ShowLitFrame(); }

void ResultFx::Finish() {
    CancelInvoke();
    if (complete && complete->gameObject().activeSelf()) complete->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

// The label's alpha lives in its colour.
void ResultFx::FadeLabel(float to, float duration, float delay, bool finishAfter) {
    // Without a label the tween is a plain timer, so the banner still ends.
    if (!label) {
        if (finishAfter) Tweens::Value(gameObject(), 0.0f, 1.0f, duration).SetDelay(delay).OnComplete([this] { Finish(); });
        return;
    }
    Ref<Image> img = label;
    // The start value is the opposite of the target, so the target has to be 0 or 1.
    auto t = Tweens::Value(gameObject(), 1.0f - to, to, duration).SetDelay(delay).SetEase(Ease::InOutSine);
    t.OnUpdate([img](float a) {
        if (!img) return;
        Color c = img->color();
        c.a = a;
        img->SetColor(c);
    });
    if (finishAfter) t.OnComplete([this] { Finish(); });
}

void ResultFx::Squash(float yDelay, float xDelay) {
    if (!labelRect) return;
    Ref<RectTransform> r = labelRect;
    // Each axis takes the other from the live scale, so the two overlapping tweens do not undo
    // each other.
    Tweens::Value(gameObject(), 1.0f, 0.05f, 0.13f).SetDelay(yDelay).SetEase(Ease::InOutSine).OnUpdate([r](float y) {
        if (r) r->SetLocalScale({r->localScale().x, y, 1});
    });
    Tweens::Value(gameObject(), 1.0f, 2.3f, 0.18f).SetDelay(xDelay).SetEase(Ease::InOutSine).OnUpdate([r](float x) {
        if (r) r->SetLocalScale({x, r->localScale().y, 1});
    });
}

// The label lands from large and starts blinking.
void ResultFx::PopLabel() {
    if (labelRect) {
        labelRect->SetLocalScale({2.4f, 2.4f, 1});
        Tweens::Scale(*labelRect, {1, 1, 1}, 0.15f).SetEase(Ease::InOutSine).OnComplete([this] { StartBlink(); });
    }
    FadeLabel(1, 0.1f, 0, false);
}

void ResultFx::ShowMissionComplete(int index, int shownTier) {
    Bind();
    Tweens::Current().Cancel(gameObject());
    CancelInvoke();
    tier = static_cast<ComboTier>(std::clamp(shownTier, 0, 4));
    gameObject().SetActive(true);
    SetBaseFrame();
    if (completeImage && index >= 0 && index < static_cast<int>(countSprites.size())) {
        completeImage->sprite = countSprites[static_cast<size_t>(index)];
        completeImage->SetNativeSize();
    }
    if (complete) {
        complete->SetAnchoredPosition({611, 144.6f});
        complete->gameObject().SetActive(true);
        Tweens::MoveAnchoredX(*complete, 0, 0.15f).SetDelay(0.25f).SetEase(Ease::InOutSine);
    }
    if (completeGroup) {
        completeGroup->SetAlpha(1);
        Tweens::Alpha(*completeGroup, 0, 0.1f).SetDelay(1.8f).SetEase(Ease::InOutSine);
    }
    PopLabel();
    Squash(1.68f, 1.7f);
    // Finish comes at 1.8 + 0.1 = 1.9 s, just after the stretch ends at 1.7 + 0.18 = 1.88 s.
    FadeLabel(0, 0.1f, 1.8f, true);
}

void ResultFx::ShowCombo(int shownTier) {
    Bind();
    Tweens::Current().Cancel(gameObject());
    CancelInvoke();
    if (complete) complete->gameObject().SetActive(false);
    tier = static_cast<ComboTier>(std::clamp(shownTier, 0, 4));
    gameObject().SetActive(true);
    SetBaseFrame();
    PopLabel();
    Squash(1.15f, 1.17f);
    FadeLabel(0, 0.1f, 1.2f, true);
}

}  // namespace Nabtopia::Game
