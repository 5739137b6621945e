#pragma once
// The numbered sub-popup dialog on "Canvas_SubPopup/SubPopup". Every small modal dialog
// of the game is one kind of it, built on the same widget tree: the kind picks the icon,
// the message, the buttons and their labels, the layout, the colours, the opening and the
// top-bar coin look (KindLook). The Yes, OK and Get buttons call OnButtonPressed; No, X,
// Done and the back key call Close. A dialog asked for while another is open waits in a
// queue until the first has closed, so that each keeps its way back.

#include <array>
#include <deque>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Routine.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"
#include "ui/UiTypes.h"

namespace Nabtopia::Game {

// How a kind lays out its panel.
enum class PopupLayout {
    Preset0,    // two buttons, 640 x 510
    Preset1,    // two buttons, 640 x 420
    Preset2,    // two buttons, 628 x 796 (the photo)
    OneButton,  // "Done" only
    Status,     // icon and message, no buttons
    Reward,     // the reward panel
    Record,     // the record panel
    Credit,     // the credit panel
    Result,     // slides the open dialog out, then shows a result message
};

// The texts' building block of a two-button kind.
enum class PopupTexts { Two, Price, AdOffer, One, None };

enum class PopupOpening { Vertical, Horizontal, PopInCommon, PopInCredit, RecordVertical, RewardCoins, Gift, SlideOut };

struct KindLook {
    int kind = 0;
    PopupLayout layout = PopupLayout::Preset1;
    int icon = -1;  // index of popupIcons, -1 none (-2 the photo)
    Platform::Vector2 iconPos{};
    int message = -1;  // key of popupMessages
    Platform::Vector2 messagePos{};
    PopupTexts texts = PopupTexts::Two;
    int noLabel = 0;   // key of buttonLabels
    int yesLabel = 0;  // key of buttonLabels, -1 the price
    std::array<int, 3> colors{17, 12, 13};  // palette: background, No, Yes
    PopupOpening opening = PopupOpening::Vertical;
    int coinState = 0;  // -1 leaves the top-bar coin as it is; -2 decided when shown
    bool coinFast = false;
};

class SubPopupMaker : public Platform::Component {
    NAB_COMPONENT(SubPopupMaker)
public:
    // The dialog that woke last, else the shell's own.
    static SubPopupMaker* Instance();
    static void Describe(Platform::Fields<SubPopupMaker>& f);
    // The look of a kind; null for a number no dialog uses.
    static const KindLook* LookOf(int kind);
    // Every kind in use, in number order.
    static const std::array<KindLook, 29>& Kinds();

    void Awake() override;
    void OnDestroy() override;

    // Builds and opens the dialog of a kind (queued while another dialog is open).
    void Show(int kind);
    // The dismissing action of the shown kind.
    void Close();
    // The confirming action of the shown kind.
    void OnButtonPressed();
    // Finds the widgets once and hides them.
    void BindWidgets();
    void SetLanguage(int language, const Platform::FontPtr& font);
    bool IsOpen() const { return gameObject().activeSelf(); }
    // Dialogs waiting for the open one to close.
    size_t queuedCount() const { return queue_.size(); }

    // Delayed ends of a confirm (called by name).
    void HideWithoutInput();
    void HideAfterRespawn();
    void FillRecordPanel();
    // Weighted index into giftWeights for a draw r in [0, total].
    static int PickGiftIndex(float r);
    int PickGiftIndex();

    // Pays `amount` through the coin routine: the coins 0.2 s later, the close 0.8 s after.
    Platform::Routine AddCoinRoutine(int coins);
    Platform::Routine RewardCoinsRoutine(int coins);
    Platform::Routine GiftRoutine(bool fromGiftBox);
    // Continuations of the cloud sequence.
    void ShowCloudSaving();
    void ShowCloudLoading();
    void ShowResultMessage(int message);
    // The language panel marks one language (the previewed one).
    void ShowLanguageMarks(int language);
    // A flag of the language dialog pressed: its mark moves there, nothing is applied yet.
    void PreviewLanguage(int language);
    // The language previewed in the language dialog.
    int previewLanguage = -1;

    // ---- inputs callers set before Show ----
    int amount = 0;
    int itemIndex = 0;
    Platform::SpritePtr photo;
    bool ratingPending = false;

    // ---- state ----
    int kind = 0;
    int language = 1;

    // ---- widgets (BindWidgets) ----
    Platform::Ref<Platform::CanvasRenderer> fader;
    Platform::Ref<Platform::RectTransform> common;
    UiText message;
    std::array<UiImage, 2> images{};  // [0] background, [1] icon
    std::array<UiButton, 2> buttons{};  // [0] No, [1] Yes
    UiImage closeIcon;  // the X's icon image, the X's rectangle
    UiImage yesIcon;
    Platform::Ref<Platform::RectTransform> yesLabel;
    // The Yes label's size as laid out; a price narrows it to start right of the coin.
    Platform::Vector2 yesLabelSize{};
    Platform::Ref<Platform::GameObject> languagePanel;
    Platform::Ref<Platform::GameObject> exchangePanel;
    std::array<Platform::Ref<Platform::RectTransform>, 2> exchangeRows{};
    std::array<Platform::Ref<Platform::Text>, 3> exchangeTexts{};
    Platform::Ref<Platform::Image> rankIcon;
    Platform::Ref<Platform::RectTransform> recordPanel;
    std::array<Platform::Ref<Platform::Text>, 13> recordTexts{};
    Platform::Ref<Platform::RectTransform> creditPanel;
    Platform::Ref<Platform::GameObject> rewardPanel;
    Platform::Ref<Platform::GameObject> sparkle;
    std::array<UiCanvasG, 2> rewardGroups{};
    std::array<UiCanvasR, 2> rewardImages{};
    Platform::Ref<Platform::Image> seqImage;
    std::array<Platform::Ref<Platform::Text>, 3> rewardTexts{};

    // ---- layout tables ----
    static constexpr std::array<Platform::Vector2, 3> panelSizes{{{640, 510}, {640, 420}, {628, 796}}};
    static constexpr std::array<Platform::Vector2, 3> noButtonPos{{{-153, -185}, {-153, -147}, {-153, -335}}};
    static constexpr std::array<Platform::Vector2, 3> yesButtonPos{{{153, -185}, {153, -147}, {153, -335}}};
    static constexpr std::array<Platform::Vector2, 3> closeButtonPos{{{274, 214}, {274, 161}, {274, 357}}};
    static constexpr Platform::Vector2 sharePanelPos{0, -21};
    static constexpr std::array<Platform::Vector2, 3> yesIconPlacement{{{-76.7f, 3.8f}, {-89.7f, 2.3f}, {0.9f, 0.9f}}};
    static constexpr std::array<int, 4> giftAmounts{25, 30, 35, 55};
    static constexpr std::array<float, 4> giftWeights{0.4f, 0.1f, 0.05f, 0.02f};

private:
    void Build(int kind);
    void SetTwoButtonLayout(int preset);
    void SetOneButtonLayout();
    void SetIcon(const Platform::SpritePtr& sprite, Platform::Vector2 position);
    void SetMessage(int key, Platform::Vector2 position, int colour);
    void SetTwoButtonTexts(int message, int noLabel, int yesLabel, Platform::Vector2 messagePos);
    void SetTwoButtonColors(int background, int no, int yes);
    void SetOneButtonTexts(int message, Platform::Vector2 messagePos);
    void SetOneButtonColors();
    void SetPriceTexts(int message, Platform::Vector2 messagePos, float labelX);
    void SetAdOfferTexts(int message, int noLabel, int yesLabel, Platform::Vector2 messagePos, Platform::Vector2 labelPos);
    void ShowStatus(int sprite, int message, float iconY);
    void FillExchange();
    void OpenPanel(Platform::RectTransform& panel, bool vertical);
    void HidePanel(Platform::RectTransform& panel, bool vertical, bool enableInput);
    void SlideOutThen(Platform::RectTransform& panel, bool vertical);
    void SlideIn(Platform::RectTransform& panel, bool vertical, bool unblock);
    void ResetWidgets();
    void GiftReset();
    void ResetRewardWidgets();
    void Hide();
    // Ends whatever the last dialog left running: its routine, its tweens and delayed calls.
    void StopRunning();
    // The back key stays blocked: the shell's delayed release of its own press is dropped.
    void BlockBackKey();
    // The dialog is gone: the next queued one opens.
    void OnClosed();
    static bool IntroShowing();
    static Platform::Routine WaitForIntro(Platform::Ref<SubPopupMaker> self);
    void SetCoinState(int state, bool fast);
    void Restore();
    std::string Message(int key) const;
    std::string Label(int key) const;
    Platform::Color Palette(int index) const;
    Platform::SpritePtr PopupIcon(int index) const;
    Platform::FontPtr LanguageFont() const;
    void CancelTweens();
    // The free gift was taken: the cooldown starts again from now.
    void RestartFreeReward();
    // Starts the coin video; false when none can be shown.
    bool ShowRewardedVideo();
    // The shown prize's copies are exchanged for the dialog's amount.
    void ExchangeCollection();

    static inline SubPopupMaker* instance_ = nullptr;
    Platform::RoutineHandle routine_;
    Platform::RoutineHandle introWait_;
    // The reward of the open dialog is still to be paid (one payment per opening).
    bool payable_ = false;
    bool closing_ = false;
    std::deque<int> queue_;
    std::array<int, 4> tweens_{};
    int bobTween_ = 0;
    int videoRequest_ = 0;
    Platform::Vector2 seqHome_{};
};

}  // namespace Nabtopia::Game
