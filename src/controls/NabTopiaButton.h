#pragma once
// Every tappable control of the game: a click is dispatched on the button's group and
// kind (with up to two arguments) to the one handler of that action; the same component
// gives each button its press pulse and click sound, and carries the claw hold button,
// the fast-forward button and the music and sound toggles.

#include <array>
#include <string_view>
#include <utility>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Nabtopia::Game {

// Which handler a click goes to. Groups None and Other only pulse.
enum class ButtonGroup {
    None = 0,
    CustomizeItems = 1,
    PrizeBook = 2,
    MachineActions = 3,
    MachineSelect = 4,
    MainMenuTab = 5,
    PrizeViewer = 6,
    Settings = 7,
    Popup = 8,
    Mission = 9,
    CoinShop = 10,
    GuidePages = 11,
    Other = 12,
};

// Names for data files ("group": "MachineActions").
constexpr auto NabEnumNames(ButtonGroup) {
    using P = std::pair<std::string_view, ButtonGroup>;
    return std::array{P{"None", ButtonGroup::None},
                      P{"CustomizeItems", ButtonGroup::CustomizeItems},
                      P{"PrizeBook", ButtonGroup::PrizeBook},
                      P{"MachineActions", ButtonGroup::MachineActions},
                      P{"MachineSelect", ButtonGroup::MachineSelect},
                      P{"MainMenuTab", ButtonGroup::MainMenuTab},
                      P{"PrizeViewer", ButtonGroup::PrizeViewer},
                      P{"Settings", ButtonGroup::Settings},
                      P{"Popup", ButtonGroup::Popup},
                      P{"Mission", ButtonGroup::Mission},
                      P{"CoinShop", ButtonGroup::CoinShop},
                      P{"GuidePages", ButtonGroup::GuidePages},
                      P{"Other", ButtonGroup::Other}};
}

// What a click did with the interface lock it took.
enum class ClickOutcome {
    Ignored,   // input was locked or the button blocked: nothing happened
    Released,  // the action ran (or there was none) and gave input back at once
    Pending,   // the routine, dialog or screen the action started gives input back
};

class NabTopiaButton : public Platform::Component,
                       public Platform::IPointerDownHandler,
                       public Platform::IPointerUpHandler,
                       public Platform::IPointerClickHandler {
    NAB_COMPONENT(NabTopiaButton)
public:
    static void Describe(Platform::Fields<NabTopiaButton>& f);

    // Sound numbers of the clicks by group and kind; -1 for no sound.
    static int ClickSound(ButtonGroup group, int kind);
    // The music (index 0) and sound (index 1) toggles' look.
    static constexpr int kToggleOnColor = 10;
    static constexpr int kToggleOffColor = 9;
    static constexpr float kPulseScale = 1.03f;
    static constexpr float kPulseSeconds = 0.03f;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;
    void OnPointerClick(Platform::PointerEventData& eventData) override;

    // The click as the event system delivers it; returns what became of the lock.
    ClickOutcome Click();
    // toggleOn and its look, then the sound player's switch.
    void SetToggle(bool on);
    // Reads the toggle's state from the player state again (after a load).
    void RefreshToggleFromUser();
    void SetLocked(bool on);
    bool IsLocked() const { return locked; }
    // Reached only as a delayed call by name (the leave button).
    void LeaveMachine();
    bool IsToggle() const { return group == ButtonGroup::Settings && kind == 0; }
    // A press of the hold button is in progress.
    bool isHolding() const { return holding_; }

    ButtonGroup group = ButtonGroup::None;
    bool isHoldButton = false;
    bool isFastButton = false;
    bool scaleFirstChild = false;
    int kind = 0;
    int index = 0;
    int subIndex = 0;
    // A toggle's state; for a main-menu tab, its page is open.
    bool toggleOn = false;
    // Clicks are ignored and the press pulse is skipped.
    bool inputBlocked = false;
    std::array<Platform::SpritePtr, 2> toggleSprites{};  // [0] on, [1] off
    bool locked = false;
    Platform::Ref<Platform::GameObject> lockIcon;
    std::array<Platform::Ref<Platform::Image>, 2> toggleImages{};
    Platform::Ref<Platform::RectTransform> scaleTarget;
    Platform::Vector2 baseScale{1, 1};

private:
    ClickOutcome Dispatch();
    void ApplyToggleLook();
    void Pulse(float scale, bool easeOut);
    void EndHold();
    bool holding_ = false;
    bool prepared_ = false;
};

}  // namespace Nabtopia::Game
