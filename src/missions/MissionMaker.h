#pragma once
// The mission maker screen: the current machine's slot machine draws three missions,
// the result panel shows them with their bonus, and the player re-spins for coins or
// applies the set, after which the machine is filled with the new prizes.

#include <array>
#include <vector>

#include "missions/PrizeMissionSlot.h"
#include "platform/Component.h"
#include "platform/anim/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Game {

class MissionMaker : public Platform::Component {
    NAB_COMPONENT(MissionMaker)
public:
    struct SlotMachine {
        Platform::Ref<Platform::GameObject> missionslotGo;
        Platform::Ref<PrizeMissionSlot> missionSlotScript;
    };
    struct CurrentMissionSlot {
        Platform::Ref<Platform::Image> icon;
        Platform::Ref<Platform::Image> rank;
        Platform::Ref<Platform::Text> prizeCountText;
        Platform::Ref<Platform::Text> resultText;
        Platform::Ref<Platform::GameObject> newPrize;
    };
    struct Fade {
        Platform::Ref<Platform::RectTransform> rect;
        Platform::Ref<Platform::CanvasGroup> group;
    };

    static void Describe(Platform::Fields<MissionMaker>& f);

    void Init();
    void ApplyLanguage(int language, const Platform::FontPtr& font);
    void OnEnable() override;
    void OnDisable() override;

    Platform::Routine OpenRoutine();
    void OnSpinPressed();
    Platform::Routine SpinRoutine();
    void OnRespinPressed();
    Platform::Routine RespinRoutine();
    Platform::Routine ApplyRoutine();
    void PrepareMachine(int machine);
    void RefreshCurrentReels();
    void ShowCurrentMission();
    void StartHintBlink();
    void EndHintBlink();
    void ScrollBackground(float t);
    // The three missions of the last spin into the result rows; returns the total.
    int FillResultRows();

    SpinResults spinResults{};
    Platform::Ref<Platform::RawImage> background;
    std::array<Platform::Ref<Platform::Text>, 11> labels{};
    std::array<Platform::Ref<Platform::RectTransform>, 2> hint{};
    Platform::Ref<Platform::Image> hintIcon;
    std::array<CurrentMissionSlot, 3> currentSlots{};
    std::array<Platform::Ref<Platform::RectTransform>, 2> panels{};
    std::vector<SlotMachine> slotMachines;
    Platform::Ref<Platform::Text> totalBonusText;
    int totalBonus = 0;
    int scrollTweenId = 0;
    // The first enable and disable come from the set-up's own show and hide.
    bool initialized = false;
    Fade spinButton;
    Fade infoButton;
    // A respin paid and not yet shown, so that a second confirmation pays nothing.
    bool respinPending = false;
    bool spinRunning = false;
    int language = 1;

private:
    PrizeMissionSlot* CurrentSlotMachine() const;
    void SetSpinButtons(bool on);
};

}  // namespace Nabtopia::Game
