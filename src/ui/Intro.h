#pragma once
// The start-up screen: the team logo, then the game title over a full-screen background,
// on the top canvas while the machines and the save load. Its three images are children
// named "TeamLogo", "GameTitle" and "Background". The start-up runs the title part before
// the machines are built and the intro part once the interface is ready; start both tied
// to the intro (Routines::Start(intro.PlayTitleRoutine(), phase, intro)). The intro part
// removes the intro for good.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Ease.h"
#include "platform/anim/Routine.h"
#include "platform/ui/Graphic.h"

namespace Nabtopia::Game {

class Intro : public Platform::Component {
    NAB_COMPONENT(Intro)
public:
    static void Describe(Platform::Fields<Intro>& f) {}

    // Team logo in and out, then the title in (2.9 s).
    Platform::Routine PlayTitleRoutine();
    // Title out, background out, then the intro destroys itself (1.8 s).
    Platform::Routine PlayIntroRoutine();

    // The intro's images by name, null when the template lacks one.
    Platform::Image* FindImage(const char* name) const;

    static constexpr float fadeSeconds = 0.7f;
    static constexpr float backgroundFadeSeconds = 0.5f;

private:
    // Alpha tween of an image; `from` below zero starts from the image's own alpha.
    static void Fade(Platform::Image* image, float from, float to, float seconds, Platform::Ease ease);
    // Only the intro's own tweens: the rest of the game may be tweening already.
    void CancelOwnTweens() const;
};

}  // namespace Nabtopia::Game
