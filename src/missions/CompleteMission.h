#pragma once
// The completion screen after a whole mission set. This holds what the interface shell
// and the buttons reach: set-up, language and the collect button's routine; the bonus
// count and the screen's motion come with the screen.

#include "platform/Component.h"
#include "platform/anim/Routine.h"
#include "platform/ui/Font.h"

namespace Nabtopia::Game {

class CompleteMission : public Platform::Component {
    NAB_COMPONENT(CompleteMission)
public:
    static void Describe(Platform::Fields<CompleteMission>& f) {}

    void Init();
    void ApplyLanguage(int language, const Platform::FontPtr& font);
    Platform::Routine CollectRoutine();

    int language = 1;
    bool initialized = false;
};

}  // namespace Nabtopia::Game
