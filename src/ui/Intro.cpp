/*
 * Plays the opening in two timed routines: one fades the team logo in and out and then the title
 * in, the other fades title and background away and removes the object. Both find their images by
 * child name and use Fade, which changes only alpha.
 */
#include "ui/Intro.h"

#include "platform/Engine.h"
#include "platform/anim/Tween.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

Image* Intro::FindImage(const char* name) const {
    GameObject* child = gameObject().FindChild(name);
    return child ? child->GetComponent<Image>() : nullptr;
}

// A negative from starts at the image's present alpha. A missing image is skipped, while the
// routine's waits still keep their time.
void Intro::Fade(Image* image, float from, float to, float seconds, Ease ease) {
    if (!image) return;
    Color target = image->color();
    target.a = to;
    auto tween = Tweens::Tint(*image, target, seconds).SetEase(ease);
    if (from >= 0.0f) {
        Color start = image->color();
        start.a = from;
        tween.From(start);
    }
}

// Logo in at 0.2 s, out at 1.2 s, title in at 2.2 s; ends once the title's fade has had its time.
Routine Intro::PlayTitleRoutine() {
    Ref<Image> logo = FindImage("TeamLogo");
    Ref<Image> title = FindImage("GameTitle");
    co_await WaitForSeconds(0.2f);
    Fade(logo, 0.0f, 1.0f, fadeSeconds, Ease::OutQuad);
    co_await WaitForSeconds(1.0f);
    Fade(logo, -1.0f, 0.0f, fadeSeconds, Ease::OutQuad);
    co_await WaitForSeconds(1.0f);
    Fade(title, 0.0f, 1.0f, fadeSeconds, Ease::OutQuad);
    co_await WaitForSeconds(fadeSeconds);
}

Routine Intro::PlayIntroRoutine() {
    Ref<Image> title = FindImage("GameTitle");
    Ref<Image> background = FindImage("Background");
    co_await WaitForSeconds(0.5f);
    Fade(title, -1.0f, 0.0f, fadeSeconds, Ease::OutQuad);
    co_await WaitForSeconds(1.0f);
    Fade(background, 1.0f, 0.0f, backgroundFadeSeconds, Ease::InQuad);
    co_await WaitForSeconds(0.3f);
    // The fades run on child images, so they are stopped before the object goes.
    CancelOwnTweens();
    if (UiManager* ui = UiManager::Instance(); ui && ui->intro.get() == this) ui->intro = nullptr;
    Destroy(&gameObject());
}

void Intro::CancelOwnTweens() const {
    struct Walk {
        static void Cancel(const GameObject& g) {
            Tweens::Cancel(g);
            for (const auto& child : g.children()) Cancel(*child);
        }
    };
    Walk::Cancel(gameObject());
}

}  // namespace Nabtopia::Game
