#pragma once
// The prize viewer, opened for a prize just won (photo mode) or from a book cell
// (exchange mode): the turning model, names, the copies held, a photo of the model on a
// coloured backdrop to share, and the exchange of all copies for coins.

#include <array>
#include <utility>
#include <vector>

#include "controls/ControlManager.h"
#include "platform/Component.h"
#include "platform/anim/Routine.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Nabtopia::Game {

class ShowPrize : public Platform::Component {
    NAB_COMPONENT(ShowPrize)
public:
    static void Describe(Platform::Fields<ShowPrize>& f);

    void Init();
    void SetLanguage(int language, const Platform::FontPtr& font);
    // Opens the viewer on a prize of the current machine; won is true for a prize just won.
    void Show(int prize, bool won, int cell);
    void Close();
    void TakePhoto();
    Platform::Routine PhotoRoutine();
    void OnExchangeButton();
    // Sub-popup 36 confirmed: the copies are gone (the dialog pays them).
    void ExchangeCollection();
    // Sub-popup 13 confirmed: the last photo goes to the share.
    void SharePhoto();
    // Sub-popup 13 or 36 has closed: the viewer comes back.
    void RefreshPreview();
    void SetExchangeEnabled(bool enabled);
    void HintBlinkShut();
    void HintBlinkOpen();
    void FixedUpdate() override;
    bool IsOpen() const { return isShowing; }
    bool IsShowing() const { return isShowing; }

    // Where "Button_Photo" and "Button_Close" stand: photo mode 1 and 0, exchange mode 3 and 2.
    static constexpr std::array<Platform::Vector2, 4> buttonPositions{
        {{-155, 203}, {155, 203}, {-155, 78}, {155, 78}}};
    static constexpr int kTargetWidth = 720, kTargetHeight = 1280;
    static constexpr Platform::Vector2 photoSize{580, 580};
    static constexpr Platform::Rect kBackgroundRect{0, 0, 6.02f, 10.44f};

    std::array<Platform::Ref<Platform::Text>, 7> texts{};
    Platform::Ref<Platform::Text> countText;
    Platform::Ref<Platform::RectTransform> root;
    Platform::Ref<Platform::GameObject> hint;
    Platform::Ref<Platform::Image> hintIcon;
    std::array<Platform::Ref<Platform::RectTransform>, 2> newIcons{};
    std::array<Platform::Ref<Platform::RectTransform>, 3> buttons{};
    Platform::Ref<Platform::CanvasGroup> exchangeGroup;
    Platform::Ref<Platform::RawImage> background;
    // Shows what the preview camera draws, above the background and below the root.
    Platform::Ref<Platform::RawImage> previewScreen;
    Platform::Ref<Platform::GameObject> backdrop;
    Platform::MaterialPtr backdropMaterial;
    Platform::Ref<Platform::Transform> previewT;
    // The last picture taken, dropped on close.
    Platform::TexturePtr photo;
    bool isShowing = false;
    bool won = false;
    bool spinNewIcon = false;
    bool photoRunning = false;
    int scrollTweenId = 0;
    int prize = -1;
    int cellIndex = 0;
    int rank = 0;
    int count = 0;
    // The control mode found on Show, given back on Close.
    ControlManager::ControlMode modeBefore = ControlManager::ControlMode::Off;
    int language = 1;
    bool initialized = false;

private:
    void StartBackgroundScroll();
    void StopBackgroundScroll();
    void PopInModel();
    void FrameForPhoto(ControlManager& controls, Platform::Transform& model);
    void HideModel();
    // A model's scale as first seen: a pop-in cut short never shrinks it for good.
    std::vector<std::pair<Platform::Ref<Platform::Transform>, Platform::Vector3>> restScales_;
    Platform::RoutineHandle photoRoutine_;
};

}  // namespace Nabtopia::Game
