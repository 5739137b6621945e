#pragma once
// The mission panel of the play screen and the counting of won prizes: three slots, each
// with the prize of one mission and its progress, and the result sequence after a grab.

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Routine.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Game {

class ClawMachine;
struct SaveMachineData;

class MissionHud : public Platform::Component {
    NAB_COMPONENT(MissionHud)
public:
    struct Hud {
        Platform::Ref<Platform::RectTransform> RootRectT;
        Platform::Ref<Platform::Image> PrizeImage;
        Platform::Ref<Platform::Image> CountBar;
        Platform::Ref<Platform::Text> CountText;
    };

    static MissionHud* Instance() { return instance_; }
    static void Describe(Platform::Fields<MissionHud>& f);

    void Awake() override;
    void OnDestroy() override;

    // The shell's set-up and language change.
    void Init();
    void ApplyLanguage(int language, const Platform::FontPtr& font);
    void ApplySlotLanguage(int slot, int language, const Platform::FontPtr& font);

    void Show(float delay);
    void Hide();
    void Deactivate();
    void ResetSlots();
    void RefreshSlot(int slot);

    bool IsProcessing() const { return processing; }
    // A prize fell into the basket: it leaves the cabinet and flies to its slot.
    void OnPrizeInBasket(Platform::GameObject& prize);
    // The flying icon reached its slot.
    void AddMissionCount(int slot);
    // Plays the combo sound; the banner tier of the current combo (0..4).
    int ComboRank();
    static int ComboTierOf(int combo);
    void FinishUncounted();
    void ShowComboStart();
    void ShowComboCount();
    Platform::Routine ResultRoutine();

    Platform::RoutineHandle resultRoutine;
    std::vector<int> newPrizes;
    std::vector<int> progressedSlots;
    std::array<Hud, 3> slots{};
    Platform::Ref<Platform::RectTransform> root;
    int completedInSet = 0;
    bool processing = false;
    int rankPoints = 0;
    bool comboPending = false;
    // Missions of the set whose completion was already celebrated: a mission raises
    // completedInSet once, however many of its prizes arrive in one grab.
    std::array<bool, 3> celebrated{};
    // Prizes taken out of the cabinet by the basket (a statistic of the run).
    int prizesReceived = 0;
    int language = 1;

private:
    SaveMachineData* CurrentData() const;
    Platform::Routine AdBreak();
    Platform::Routine WaitForPopup();
    Platform::Routine GiftBoxWait(bool twice);
    void SetCompleteText(Hud& hud, int language, const Platform::FontPtr& font);

    static inline MissionHud* instance_ = nullptr;
};

}  // namespace Nabtopia::Game
