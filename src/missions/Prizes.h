#pragma once
// The prize shop and collection book of main page 3, always for the current machine:
// page 0 lists every prize with its price or "Added", page 1 holds the prizes won. Built
// once for the largest prize table, filled per machine when the page opens.

#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Routine.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/UiTypes.h"

namespace Nabtopia::Game {

class NabTopiaButton;
class ClawMachine;
struct SaveMachineData;

class Prizes : public Platform::Component {
    NAB_COMPONENT(Prizes)
public:
    // One shop row.
    struct PrizeList {
        Platform::Ref<Platform::RectTransform> listT;
        Platform::Ref<Platform::GameObject> newGo;
        std::array<Platform::Ref<Platform::GameObject>, 2> buttonGo;  // 0 unlocked look, 1 price button
        Platform::Ref<Platform::Image> icon;
        std::array<Platform::Ref<Platform::Text>, 2> text;  // 0 "Added", 1 the price
    };
    // One book cell.
    struct Collection {
        Platform::Ref<Platform::GameObject> prizeGo;
        Platform::Ref<Platform::GameObject> newGo;
        Platform::Ref<NabTopiaButton> button;
        std::array<Platform::Ref<Platform::Image>, 2> icon;  // 0 prize, 1 rank
        std::array<Platform::Ref<Platform::Text>, 2> countText;  // 0 "Total :", 1 the count
    };
    // The name bubble over a shop row.
    struct NameLabel {
        Platform::Ref<Platform::GameObject> dialogueButton;
        Platform::Ref<Platform::RectTransform> labelT;
        Platform::Ref<Platform::RectTransform> bodyT;
        std::array<Platform::Ref<Platform::Text>, 2> texts;
    };

    static constexpr int kEmptyCells = 15;

    static void Describe(Platform::Fields<Prizes>& f);

    void Init();
    void Refresh();
    void SetLanguage(int language, const Platform::FontPtr& font);
    void SwitchPage(int page);
    Platform::Routine SwitchPageRoutine(int page);
    void OnLockedPrize(int prize);
    Platform::Routine ShowNameLabelRoutine(int prize);
    void CloseNameLabel();
    void MakeUnlockRoutine(int prize);
    Platform::Routine UnlockPrizeRoutine(int prize);
    void SetCollectionCountZero(int cell);
    void SetCollectionNewBadge(int cell, bool on);
    void ResetFlags();
    void SetTabNewBadges(const std::array<bool, 2>& on);
    void SetTabColors(int page);
    void SetRowLocked(int i, bool locked, const ClawMachine& machine);
    bool NameLabelOpen() const { return nameLabel.labelT && nameLabel.labelT->gameObject().activeSelf(); }

    NameLabel nameLabel;
    std::vector<UiButton> tabs;
    Platform::Ref<Platform::Text> subtitle;
    std::vector<PrizeList> lists;
    std::vector<Collection> collections;
    std::vector<Platform::Ref<Platform::GameObject>> emptyCells;
    Platform::Ref<Platform::ScrollRect> scroll;
    std::vector<Platform::Ref<Platform::GameObject>> tabNewBadges;
    std::vector<UiObject> pages;
    std::vector<bool> builtFor;
    std::vector<int> pageOfMachine;
    int maxPrizes = 0;
    int language = 1;
    bool initialized = false;

private:
    int CurrentMachineId() const;
    void ShowCollectionCell(int i, const ClawMachine& machine, const SaveMachineData& d);
    void SetSubtitleForPage(int page);
    void LayoutPages();
    void ClearPrizeNewBadge(int prize);
};

}  // namespace Nabtopia::Game
