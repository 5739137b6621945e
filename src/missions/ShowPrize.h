#pragma once
// The prize viewer, opened for a prize just won (photo mode) or from a book cell
// (exchange mode): names, the copies held, and the exchange of all copies for coins.

#include "controls/ControlManager.h"
#include "platform/Component.h"
#include "platform/anim/Routine.h"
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
    void OnExchangeButton();
    // Sub-popup 36 confirmed: every copy becomes rank coins, once.
    void ExchangeCollection();
    Platform::Routine ExchangeRoutine(int coins);
    void HintBlinkShut();
    void HintBlinkOpen();
    bool IsOpen() const { return isShowing; }
    bool IsShowing() const { return isShowing; }

    std::array<Platform::Ref<Platform::Text>, 7> texts{};
    Platform::Ref<Platform::Text> countText;
    Platform::Ref<Platform::RectTransform> root;
    Platform::Ref<Platform::GameObject> hint;
    Platform::Ref<Platform::Image> hintIcon;
    bool isShowing = false;
    bool won = false;
    int prize = -1;
    int cellIndex = 0;
    int rank = 0;
    int count = 0;
    // The control mode found on Show, given back on Close.
    ControlManager::ControlMode modeBefore = ControlManager::ControlMode::Off;
    int language = 1;
    bool initialized = false;
};

}  // namespace Nabtopia::Game
