#pragma once
// Claw, claw box and colour customization of main page 2. This holds what the interface
// shell and the buttons reach: set-up, refresh, language, the tab switch, the tab badges
// and the preview's close; trying, buying and equipping come with the screen.

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Routine.h"
#include "platform/ui/Font.h"

namespace Nabtopia::Game {

class Customize : public Platform::Component {
    NAB_COMPONENT(Customize)
public:
    static void Describe(Platform::Fields<Customize>& f);

    void Init();
    void Refresh();
    void SetLanguage(int language, const Platform::FontPtr& font);
    // Tab 0 claws, 1 claw boxes, 2 colours.
    Platform::Routine SwitchTabRoutine(int tab);
    Platform::Routine TryRoutine(int tab, int item);
    void OnLockedProp(int tab, int item);
    Platform::Routine EquipRoutine(int tab, int item);
    void ClosePreview();
    void SetTabNewBadges(const std::array<bool, 3>& on);

    // Tab badges: [0] claw, [1] claw box, [2] colour (scene).
    std::vector<Platform::Ref<Platform::GameObject>> tabNewBadges;
    int tab = 0;
    int language = 1;
    bool initialized = false;
};

}  // namespace Nabtopia::Game
