/*
 * Runs a busy banner with two tweens, one fading the whole canvas group and one pulsing the
 * label's alpha, while FixedUpdate turns the icon. Show may be called again during a fade-out and
 * takes over from it. Hide only fades and leaves the switching off to Stop, which can also be
 * called directly.
 */
#include "core/GameCondition.h"

#include <algorithm>

#include "core/GameManager.h"
#include "localization/LocalizeTextManager.h"
#include "platform/Time.h"
#include "platform/anim/Tween.h"

namespace Nabtopia::Game {

using namespace Platform;

void GameCondition::Describe(Fields<GameCondition>& f) {}

void GameCondition::Awake() {
    Bind();
    if (canvas) canvas->SetAlpha(0);
}

// Looks up only what is still empty, so Awake and every Show can call it. The label and icon stay
// null when their child objects are absent, and the code using them tests for that.
void GameCondition::Bind() {
    if (!canvas) canvas = GetComponent<CanvasGroup>();
    if (!canvas) canvas = gameObject().AddComponent<CanvasGroup>();
    if (!label)
        if (GameObject* g = gameObject().Find("Image_Background/Text_Condition")) label = g->GetComponent<Text>();
    if (!icon)
        if (GameObject* g = gameObject().Find("Image_Background/Image_Icon_Condition")) icon = &g->transform();
}

void GameCondition::FixedUpdate() {
    if (!spinning || !icon) return;
    const Vector3 e = icon->localEulerAngles();
    // At -180 degrees a second, a step of 0.02 seconds turns the icon by -3.6 degrees about z.
    icon->SetLocalEulerAngles(e + spinRate * Time::fixedDeltaTime());
}

void GameCondition::Show(int shownKind) {
    Bind();
    kind = shownKind;
    shown = true;
    gameObject().SetActive(true);
    GameManager* gm = GameManager::Instance();
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    if (label && gm && words && kind >= 0 && kind <= 3) {
        // The banner's words stand in the status grid in the order Initialize, Loading,
        // Saving, Equipping.
        static constexpr int kKey[4] = {1, 2, 0, 3};
        // Saving is kind 1 and so reads entry 2. The clamp keeps a stored language number within
        // the known languages.
        label->SetText(words->statusWords(std::clamp(gm->user.language, 0, kLanguageCount - 1), kKey[kind]));
    }
    // A hide still fading would stop the banner just shown: the new show wins.
    Tweens::Cancel(fadeTween_);
    if (canvas) fadeTween_ = Tweens::Alpha(*canvas, 1.0f, 0.2f);
    spinning = true;
    // One pulse at a time, however often it is shown.
    if (label && !Tweens::IsRunning(pulseTween_)) {
        Ref<Text> text = label;
        pulseTween_ = Tweens::Value(gameObject(), 1.0f, 0.5f, 0.3f).SetLoopPingPong().OnUpdate([text](float a) {
            if (!text) return;
            Color c = text->color();
            c.a = a;
            text->SetColor(c);
        });
    }
}

void GameCondition::Hide() {
    // Cleared before the fade starts, so IsShown is already false while the banner is still fading
    // out.
    shown = false;
    if (!gameObject().activeSelf()) return;
    Tweens::Cancel(fadeTween_);
    if (!canvas) {
        Stop();
        return;
    }
    Ref<GameCondition> self = this;
    fadeTween_ = Tweens::Alpha(*canvas, 0.0f, 0.15f).OnComplete([self] {
        if (self) self->Stop();
    });
}

void GameCondition::Stop() {
    spinning = false;
    shown = false;
    Tweens::Cancel(gameObject());
    fadeTween_ = pulseTween_ = 0;
    // Lets the next Show fade in from fully transparent.
    if (canvas) canvas->SetAlpha(0);
    gameObject().SetActive(false);
}

void GameCondition::SetFont(const FontPtr& font) {
    if (label && font) label->font = font;
}

}  // namespace Nabtopia::Game
