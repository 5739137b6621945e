#pragma once
// The prize shop and collection book of main page 3. This holds what the interface
// shell and the buttons reach: set-up, language, the page switch, the tab badges and the
// name bubble's open and close; the shop's and book's contents come with their screens.

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Routine.h"
#include "platform/ui/Font.h"

namespace Nabtopia::Game {

class Prizes : public Platform::Component {
    NAB_COMPONENT(Prizes)
public:
    static void Describe(Platform::Fields<Prizes>& f);

    void Init();
    void Refresh();
    void SetLanguage(int language, const Platform::FontPtr& font);
    // Shop (0) or book (1) shown; interface input comes back.
    void SwitchPage(int page);
    // A locked prize of the shop was tapped: its purchase dialog comes with the shop.
    void OnLockedPrize(int prize);
    // The name bubble of a prize of the book, until CloseNameLabel.
    Platform::Routine ShowNameLabelRoutine(int prize);
    void CloseNameLabel();
    void SetTabNewBadges(const std::array<bool, 2>& on);

    // Tab badges: [0] shop, [1] book (scene).
    std::vector<Platform::Ref<Platform::GameObject>> tabNewBadges;
    int page = 0;
    int language = 1;
    // Prize whose name bubble is open, -1 when none.
    int nameLabelPrize = -1;
    bool initialized = false;
};

}  // namespace Nabtopia::Game
