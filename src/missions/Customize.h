#pragma once
// Claw, claw box and colour customization of main page 2: three lists for the current
// machine, a 3D preview above them, trying (on the live cabinet for colours), buying and
// equipping. Built once for the largest tables, filled per machine when the page opens.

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

class ClawMachine;
struct PropsInfo;

class Customize : public Platform::Component {
    NAB_COMPONENT(Customize)
public:
    enum class Mode { Idle = 0, Try = 1, Equip = 2, Buy = 3 };

    // One item cell.
    struct Prop {
        Platform::Ref<Platform::GameObject> propGo;
        Platform::Ref<Platform::GameObject> newGo;
        std::vector<Platform::Ref<Platform::GameObject>> buttonGo;  // owned, locked, equipped
        std::vector<Platform::Ref<Platform::Image>> image;          // background, icon
        std::array<Platform::Ref<Platform::Text>, 3> text;
    };
    struct TempValues {
        int prevContentId = 0;
        int prevClawId = 0;
        int prevClawBoxId = 0;
        int prevColorId = 0;
        bool init = false;
    };
    struct Props {
        std::vector<Prop> claws, clawBoxes, colors;
        std::vector<TempValues> tempValues;
        std::array<Platform::Ref<Platform::Text>, 2> text;  // name, description
        std::array<std::string, 2> propLabel;
    };

    static constexpr int kEmptyPerPage = 5;

    static void Describe(Platform::Fields<Customize>& f);

    void Init();
    void Refresh();
    void SetLanguage(int language, const Platform::FontPtr& font);
    void ResetTempValues();
    void ShowItemTexts(int t);
    void SetTabColors(int t);

    Platform::Routine SwitchTabRoutine(int tab);
    Platform::Routine TryRoutine(int index, int kind);
    void OnLockedProp(int index, int kind);
    Platform::Routine EquipRoutine(int kind, int index);
    Platform::Routine BuyRoutine();
    void MakeBuyRoutine();
    void SelectProp(int list, int index, bool shrinkPreview);
    // Equip and buy: the item becomes the focused one; true when a new claw or box must
    // take the preview's place after a moment (SwapFocusedPreview).
    bool FocusItem(int kind, int index);
    void SwapFocusedPreview(int kind);
    void SetCellState(int state, Prop& cell);
    void StartCellBlink(int t);
    void ResetCellColor(int t);

    void ShowPreview();
    void ApplyTriedColor();
    void SwapPreviewModel(Platform::Transform* model);
    void SetPreviewVisible(bool visible);
    void ClosePreview();
    void SetTabNewBadges(const std::array<bool, 3>& on);

    Props props;
    Mode current = Mode::Idle;
    std::array<int, 2> pendingPurchase{};
    std::vector<Platform::Ref<Platform::RectTransform>> pages;
    std::vector<UiButton> tabs;
    std::vector<Platform::Ref<Platform::GameObject>> tabNewBadges;
    Platform::Ref<Platform::Text> subtitle;
    Platform::Ref<Platform::ScrollRect> scroll;
    std::vector<Platform::Ref<Platform::GameObject>> emptyCells;  // five per page
    Platform::Ref<Platform::RawImage> previewBackground;
    // Shows the preview camera's picture between the pattern and the item's name.
    Platform::Ref<Platform::RawImage> previewScreen;
    Platform::Ref<Platform::GameObject> cellTemplate;   // scene; released by Init
    Platform::Ref<Platform::GameObject> emptyTemplate;  // scene; released by Init
    bool textsDirty = false;
    int blinkTweenId = 0;
    int scrollTweenId = 0;
    Platform::Ref<Platform::Transform> previewT;
    std::array<int, 3> maxItems{};
    int language = 1;
    bool initialized = false;
    // The machine whose tried colour waits to be applied (cancelled by ClosePreview).
    bool triedColorPending = false;

private:
    std::vector<Prop>& List(int kind);
    int& Focus(TempValues& t, int kind);
    int Equipped(const ClawMachine& m, int kind) const;
    PropsInfo* Info(ClawMachine& m, int kind, int index) const;
    int ItemCount(const ClawMachine& m, int kind) const;
    std::vector<bool>* NewFlags(int kind) const;
    std::vector<bool>* UnlockFlags(int kind) const;
    Platform::Transform* PreviewModelFor(ClawMachine& m, int tab, const TempValues& t) const;
    TempValues* Temp();
    void BuildPropCell(int kind, Platform::GameObject& parent, int index);
    void EquipOn(ClawMachine& m, int kind, int index);
    void CancelBlink();
    void LayoutPages();
    Platform::Routine SwapAfterShrink(Platform::Transform* model);
};

}  // namespace Nabtopia::Game
