#pragma once
// The mission maker screen with its slot machine. This holds what the interface shell
// and the buttons reach: set-up, language and the three buttons; the reels, the draw
// and applying a set come with the screen.

#include "platform/Component.h"
#include "platform/anim/Routine.h"
#include "platform/ui/Font.h"

namespace Nabtopia::Game {

class MissionMaker : public Platform::Component {
    NAB_COMPONENT(MissionMaker)
public:
    static void Describe(Platform::Fields<MissionMaker>& f) {}

    void Init();
    void ApplyLanguage(int language, const Platform::FontPtr& font);
    Platform::Routine ApplyRoutine();
    void OnRespinPressed();
    void OnSpinPressed();

    int language = 1;
    bool initialized = false;
    int spins = 0;
};

}  // namespace Nabtopia::Game
