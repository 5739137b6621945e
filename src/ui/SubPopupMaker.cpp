/*
 * Shows the game's small dialogs one at a time on a shared set of widgets, driven by a table with
 * one row per kind. Show queues or drops a kind while another is up, otherwise locks input and
 * lets Build fill the widgets and start the opening. Tweens and routines give input back when they
 * finish. HidePanel ends by resetting the widgets and calling OnClosed, which shows the next
 * queued kind. BindWidgets must run before the first Show, and values such as amount, itemIndex
 * and photo must be set before it too.
 */
#include "ui/SubPopupMaker.h"

#include <algorithm>
#include <random>

#include "core/DateTimeText.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "missions/Customize.h"
#include "localization/LocalizeTextManager.h"
#include "machine/ClawMachine.h"
#include "platform/GameObject.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/Intro.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

using L = PopupLayout;
using T = PopupTexts;
using O = PopupOpening;

// Decided when shown (kind 16 depends on the screen).
constexpr int kCoinByScreen = -2;
// Any negative state left after kCoinByScreen is resolved makes Build skip SetCoinState.
constexpr int kCoinUnchanged = -1;
// Distinct from -1, which stands for no icon; Build tests for this value first and takes the
// sprite from photo instead of the icon list.
constexpr int kPhoto = -2;
// The yes button of a price dialog has no word from the label table: Build writes the number on
// it.
constexpr int kPriceLabel = -1;

// A row reads: kind, layout, icon and its position, message and its position, texts, no and yes
// labels, three palette entries (background, no, yes), opening, coin state and an optional fast
// flag. Kind 15, for example, puts icon 6 at (0, 90) and message 16 at (0, -56), prints a price on
// the yes button and sets coin state 2. The numbering has gaps, and Show ignores a kind without a
// row. The row count is part of the type, so a new row changes it here and in Kinds().
constexpr std::array<KindLook, 29> kKinds{{
    {0, L::Preset1, -1, {}, 0, {0, 32.8f}, T::Two, 0, 1, {17, 12, 13}, O::Vertical, 0},
    {1, L::Preset0, 0, {-31, 81}, 1, {0, -53.7f}, T::AdOffer, 2, 3, {17, 12, 13}, O::Vertical, 4},
    {3, L::Preset0, 3, {0, 90}, 3, {0, -53.7f}, T::Two, 0, 5, {17, 12, 13}, O::Vertical, 0},
    {4, L::Preset0, 4, {0, 90}, 4, {0, -64.7f}, T::Two, 0, 6, {17, 12, 13}, O::Vertical, 0},
    {6, L::Preset1, -1, {}, 7, {0, 26}, T::Price, 0, kPriceLabel, {17, 12, 14}, O::Vertical, 4},
    {7, L::Preset0, -1, {}, 9, {0, 204}, T::Two, 0, 8, {17, 12, 13}, O::Vertical, 0},
    {8, L::OneButton, -1, {}, 5, {0, 32.8f}, T::One, 8, -1, {17, 12, 0}, O::RewardCoins, 4},
    {9, L::Reward, -1, {}, -1, {}, T::None, -1, 12, {0, 0, 0}, O::Gift, 4},
    {10, L::Record, -1, {}, -1, {}, T::None, 2, -1, {0, 0, 0}, O::RecordVertical, 0},
    {11, L::Credit, -1, {}, -1, {}, T::None, 2, -1, {0, 0, 0}, O::PopInCredit, 0},
    {12, L::Preset1, -1, {}, 10, {0, 32.8f}, T::Two, 0, 8, {17, 12, 13}, O::Vertical, 0},
    {13, L::Preset2, kPhoto, {0, 21}, 11, {0, 353}, T::Two, 0, 5, {17, 12, 13}, O::PopInCommon, 0, true},
    {15, L::Preset0, 6, {0, 90}, 16, {0, -56}, T::Price, 0, kPriceLabel, {17, 12, 14}, O::Vertical, 2},
    {16, L::OneButton, -1, {}, 22, {0, 26}, T::One, 8, -1, {17, 12, 0}, O::Vertical, kCoinByScreen},
    {17, L::Status, 7, {0, 90}, 23, {0, -55.5f}, T::None, -1, -1, {0, 0, 0}, O::Horizontal, 0},
    {18, L::OneButton, -1, {}, 25, {0, 24}, T::One, 8, -1, {17, 12, 0}, O::RewardCoins, 4},
    {19, L::Preset1, -1, {}, 26, {0, 26}, T::Price, 0, kPriceLabel, {17, 12, 14}, O::Vertical, 4},
    {20, L::OneButton, -1, {}, 27, {0, 26}, T::One, 8, -1, {17, 12, 0}, O::Vertical, kCoinUnchanged},
    {21, L::Preset1, -1, {}, 28, {0, 32.8f}, T::Two, 0, 8, {17, 12, 13}, O::Vertical, 0},
    {22, L::Result, -1, {}, 29, {0, 26}, T::One, 8, -1, {17, 12, 0}, O::SlideOut, kCoinUnchanged},
    {23, L::Result, -1, {}, 30, {0, 26}, T::One, 8, -1, {17, 12, 0}, O::SlideOut, kCoinUnchanged},
    {25, L::OneButton, -1, {}, 31, {0, 26}, T::One, 8, -1, {17, 12, 0}, O::Vertical, 0},
    {26, L::Preset1, -1, {}, 34, {0, 32.8f}, T::Two, 0, 8, {17, 12, 13}, O::Vertical, 0},
    {27, L::Result, -1, {}, 32, {0, 26}, T::One, 8, -1, {17, 12, 0}, O::SlideOut, kCoinUnchanged},
    {28, L::Result, -1, {}, 33, {0, 26}, T::One, 8, -1, {17, 12, 0}, O::SlideOut, kCoinUnchanged},
    {33, L::Reward, -1, {}, -1, {}, T::None, -1, 12, {0, 0, 0}, O::Gift, 4},
    {35, L::OneButton, -1, {}, 48, {0, 32.8f}, T::One, 8, -1, {17, 12, 0}, O::RewardCoins, 2},
    {36, L::Preset1, -1, {}, 49, {0, 102}, T::Two, 0, 11, {15, 12, 13}, O::PopInCommon, 4, true},
    {37, L::Preset0, 1, {-31, 81}, 1, {0, -53.7f}, T::Two, 2, 15, {17, 12, 13}, O::Vertical, 4},
}};

constexpr float kVerticalSeconds = 0.28f;
constexpr float kHorizontalSeconds = 0.2f;
constexpr float kVerticalFar = -1100.0f;
constexpr int kNoCoinsSound = 12;
constexpr int kWelcomeReward = 8;

// These kinds may take over the progress status of kinds 21 and 26 instead of waiting in the
// queue. A new one also needs its row in the table and its case in SlideOutThen.
bool IsResultKind(int k) { return k == 22 || k == 23 || k == 27 || k == 28; }

GameManager* Manager() { return GameManager::Instance(); }
UiManager* Ui() { return UiManager::Instance(); }

void SetInput(bool on) {
    if (UiManager* ui = Ui()) ui->inputEnabled = on;
}

void SetBackKeyBlocked(bool on) {
    if (UiManager* ui = Ui()) ui->backKeyBlocked = on;
}

void PlaySfx(int n) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(n);
}

void SetShown(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

template <class C>
void ShowOf(const Ref<C>& c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

void Place(const Ref<RectTransform>& r, Vector2 p) {
    if (r) r->SetAnchoredPosition(p);
}

void Put(const Ref<Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

// The shell's ease curve of that slot, else the nearest built-in ease.
template <class B>
B& EaseBy(B&& tween, const UiManager* ui, size_t index, Ease fallback) {
    // The result refers to the tween passed in, often a temporary, so it has to be used within the
    // same statement, as the chained calls below do. Slots 4 and 5 serve panels coming in and
    // going out, 2 and 3 the gift.
    if (ui && index < ui->easeCurves.size()) tween.SetEase(ui->easeCurves[index]);
    else tween.SetEase(fallback);
    return tween;
}

int MachinePrizeCount(const GameManager& gm, size_t machine) {
    const ClawMachine* m = gm.machines[machine].clawMachine.get();
    return m ? static_cast<int>(m->prizes.size()) : 0;
}

}  // namespace

const std::array<KindLook, 29>& SubPopupMaker::Kinds() { return kKinds; }

const KindLook* SubPopupMaker::LookOf(int k) {
    // Null for a number without a row, negative ones included. Show relies on this to turn unknown
    // kinds away.
    for (const KindLook& look : kKinds)
        if (look.kind == k && k >= 0) return &look;
    return nullptr;
}

SubPopupMaker* SubPopupMaker::Instance() {
    // Until Awake has registered the object, the shell's reference stands in for it.
    if (instance_) return instance_;
    UiManager* ui = Ui();
    return ui ? ui->subPopupMaker.get() : nullptr;
}

void SubPopupMaker::Describe(Fields<SubPopupMaker>& f) {
    // The names are how delayed calls find these methods; StopRunning cancels two of them by the
    // same strings, so a rename has to be made in both places.
    f.Method("HideWithoutInput", &SubPopupMaker::HideWithoutInput)
        .Method("HideAfterRespawn", &SubPopupMaker::HideAfterRespawn)
        .Method("ShowCloudSaving", &SubPopupMaker::ShowCloudSaving)
        .Method("ShowCloudLoading", &SubPopupMaker::ShowCloudLoading);
}

void SubPopupMaker::Awake() { instance_ = this; }

void SubPopupMaker::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

// ---- resources ----

std::string SubPopupMaker::Message(int key) const {
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    // The bounds are those of the message table. The table of kinds uses -1 for no message, which
    // comes out here as an empty text.
    if (!words || key < 0 || key >= 50) return {};
    return words->popupMessages(key, language);
}

std::string SubPopupMaker::Label(int key) const {
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    if (!words || key < 0 || key >= 16) return {};
    return words->buttonLabels(key, language);
}

Color SubPopupMaker::Palette(int index) const {
    UiManager* ui = Ui();
    return ui ? ui->PaletteColor(index) : Color{1, 1, 1, 1};
}

SpritePtr SubPopupMaker::PopupIcon(int index) const {
    UiManager* ui = Ui();
    // Callers get null for an index outside the list and then leave the image size alone.
    if (!ui || index < 0 || index >= static_cast<int>(ui->popupIcons.size())) return nullptr;
    return ui->popupIcons[static_cast<size_t>(index)];
}

FontPtr SubPopupMaker::LanguageFont() const {
    UiManager* ui = Ui();
    return ui ? ui->FontFor(language) : nullptr;
}

// ---- widgets ----

void SubPopupMaker::BindWidgets() {
    // Looks up every widget by its path in the template. A path that is missing leaves a null
    // reference, which the helpers skip, so the dialogs lose that part and keep working with the
    // others. The index order of the arrays filled here is relied on by the rest of the code.
    GameObject& own = gameObject();
    auto rect = [&](const char* path) -> RectTransform* {
        GameObject* g = own.Find(path);
        return g ? g->rectTransform() : nullptr;
    };
    auto text = [&](const char* path) -> Text* {
        GameObject* g = own.Find(path);
        return g ? g->GetComponent<Text>() : nullptr;
    };
    auto image = [&](const char* path) -> Image* {
        GameObject* g = own.Find(path);
        return g ? g->GetComponent<Image>() : nullptr;
    };
    auto object = [&](const char* path) -> GameObject* { return own.Find(path); };

    fader = own.GetComponent<CanvasRenderer>();
    common = rect("Common");
    message = {text("Common/Text_Label"), rect("Common/Text_Label")};
    // Entry 0 is the panel background, entry 1 the picture of the dialog.
    images[0] = {image("Common/Image_Background"), rect("Common/Image_Background")};
    images[1] = {image("Common/Image_Icon"), rect("Common/Image_Icon")};
    const char* buttonPaths[2] = {"Common/Button/Button_No", "Common/Button/Button_Yes"};
    for (size_t i = 0; i < 2; ++i) {
        GameObject* b = object(buttonPaths[i]);
        Text* label = nullptr;
        // The label is taken to be the button's first child, so the order of children in the
        // template matters.
        if (b && b->transform().childCount() > 0) label = b->transform().GetChild(0)->gameObject().GetComponent<Text>();
        buttons[i] = {b ? b->GetComponent<Image>() : nullptr, label, b ? b->rectTransform() : nullptr};
    }
    // Pairs the icon's image with the whole button's rectangle: colouring touches the icon alone,
    // while placing and hiding act on the button.
    closeIcon = {image("Common/Button/Button_X/Image_Icon"), rect("Common/Button/Button_X")};
    yesIcon = {image("Common/Button/Button_Yes/Image_Icon"), rect("Common/Button/Button_Yes/Image_Icon")};
    yesLabel = rect("Common/Button/Button_Yes/Text_Label");
    // The size as laid out, taken before a price dialog narrows the label. SetPriceTexts computes
    // from it and ResetWidgets restores it.
    if (yesLabel) yesLabelSize = yesLabel->sizeDelta;
    languagePanel = object("Common/Language");
    exchangePanel = object("Common/Exchange");
    exchangeRows = {rect("Common/Exchange/Image_Background/Text01"), rect("Common/Exchange/Image_Background/Text02")};
    exchangeTexts = {text("Common/Exchange/Image_Background/Text01/Text_Count"),
                     text("Common/Exchange/Image_Background/Text02/Text_Result"),
                     text("Common/Exchange/Image_Background/Text02/Text_Label")};
    rankIcon = image("Common/Exchange/Image_Background/Image_IconRank");
    recordPanel = rect("Record");
    // The order carries meaning: 0 to 4 are the record's labels, 5 to 9 the counts beside them, 10
    // the subtitle, 11 and 12 the close labels of record and credit. SetLanguage and
    // FillRecordPanel address the texts by these numbers.
    const char* recordPaths[13] = {
        "Record/Text_Label01", "Record/Text_Label02", "Record/Text_Label03", "Record/Text_Label04",
        "Record/Text_Label05", "Record/Text_Count01", "Record/Text_Count02", "Record/Text_Count03",
        "Record/Text_Count04", "Record/Text_Count05", "Record/Image_Subtitle/Text_Subtitle",
        "Record/Button_Close/Text_Close", "Credit/Button_Close/Text_Close"};
    for (size_t i = 0; i < recordTexts.size(); ++i) recordTexts[i] = text(recordPaths[i]);
    creditPanel = rect("Credit");
    rewardPanel = object("Reward");
    sparkle = object("Reward/Fx_Sparkle");
    const char* groupPaths[2] = {"Reward/Image_Subtitle", "Reward/Button_Get"};
    for (size_t i = 0; i < 2; ++i) {
        GameObject* g = object(groupPaths[i]);
        rewardGroups[i] = {g ? g->rectTransform() : nullptr, g ? g->GetComponent<CanvasGroup>() : nullptr};
    }
    const char* imagePaths[2] = {"Reward/Image_Seq", "Reward/Image_White"};
    for (size_t i = 0; i < 2; ++i) {
        GameObject* g = object(imagePaths[i]);
        rewardImages[i] = {g ? g->rectTransform() : nullptr, g ? g->GetComponent<CanvasRenderer>() : nullptr};
    }
    seqImage = image("Reward/Image_Seq");
    rewardTexts = {text("Reward/Text_Coin"), text("Reward/Image_Subtitle/Text_Label"), text("Reward/Button_Get/Text_Label")};
    // The gift animation moves this picture sideways, so its place in the template is kept for
    // putting it back.
    if (rewardImages[0].rectT) seqHome_ = rewardImages[0].rectT->anchoredPosition;

    // Everything starts hidden, because Build switches on just what a dialog needs and does not
    // hide every leftover.
    ShowOf(buttons[0].rectT, false);
    ShowOf(buttons[1].rectT, false);
    ShowOf(yesIcon.rectT, false);
    SetShown(languagePanel, false);
    SetShown(exchangePanel, false);
    ShowOf(images[1].rectT, false);
    ShowOf(common, false);
    ShowOf(recordPanel, false);
    ShowOf(creditPanel, false);
    ResetRewardWidgets();
    queue_.clear();
    own.SetActive(false);
}

void SubPopupMaker::SetLanguage(int shownLanguage, const FontPtr& font) {
    // The same clamp is applied in Show, so language is in the range 0 to 4 when the word tables
    // are read.
    language = std::clamp(shownLanguage, 0, 4);
    Put(rewardTexts[1], Message(24));
    Put(rewardTexts[2], Label(12));
    Put(recordTexts[12], Label(2));
    // The words above have changed by now; without a font the texts keep the one they had.
    if (!font) return;
    // The coin amount (entry 0) and the record's counts (entries 5 to 9 below) are numbers and
    // keep their own font, whatever the language.
    for (const Ref<Text>& t : rewardTexts)
        if (t && t != rewardTexts[0]) t->font = font;
    for (size_t i = 0; i < recordTexts.size(); ++i)
        if (recordTexts[i] && (i < 5 || i > 9)) recordTexts[i]->font = font;
    for (UiButton& b : buttons)
        if (b.text) b.text->font = font;
    if (message.text) message.text->font = font;
}

// ---- building blocks ----

void SubPopupMaker::SetTwoButtonLayout(int preset) {
    const size_t p = static_cast<size_t>(std::clamp(preset, 0, 2));
    // Reads kind, so Show has to set it before calling Build. Kind 13 is the one dialog with its
    // own panel position.
    Place(common, kind == 13 ? sharePanelPos : Vector2{0, 0});
    if (images[0].rectT) {
        images[0].rectT->SetSizeDelta(panelSizes[p]);
        images[0].rectT->gameObject().SetActive(true);
    }
    Place(buttons[0].rectT, noButtonPos[p]);
    Place(buttons[1].rectT, yesButtonPos[p]);
    Place(closeIcon.rectT, closeButtonPos[p]);
    ShowOf(buttons[0].rectT, true);
    ShowOf(buttons[1].rectT, true);
    ShowOf(closeIcon.rectT, true);
}

void SubPopupMaker::SetOneButtonLayout() {
    Place(common, {0, 0});
    if (images[0].rectT) {
        images[0].rectT->SetSizeDelta({640, 420});
        images[0].rectT->gameObject().SetActive(true);
    }
    // The single button is the "no" button moved to the middle; the "yes" button is hidden, so the
    // dialog's one answer comes from entry 0.
    Place(buttons[0].rectT, {0, -147});
    Place(closeIcon.rectT, {274, 161});
    ShowOf(buttons[0].rectT, true);
    ShowOf(closeIcon.rectT, true);
    ShowOf(buttons[1].rectT, false);
}

void SubPopupMaker::SetIcon(const SpritePtr& sprite, Vector2 position) {
    if (!images[1].image) return;
    images[1].image->sprite = sprite;
    if (sprite) images[1].image->SetNativeSize();
    Place(images[1].rectT, position);
    images[1].rectT->gameObject().SetActive(true);
}

void SubPopupMaker::SetMessage(int key, Vector2 position, int colour) {
    if (!message.text) return;
    Place(message.rectT, position);
    message.text->SetText(Message(key));
    message.text->SetColor(Palette(colour));
}

void SubPopupMaker::SetTwoButtonTexts(int key, int noKey, int yesKey, Vector2 messagePos) {
    Place(yesLabel, {0, 4.3f});
    // Kind 36 has background entry 15 where the other two-button dialogs have 17, and its message
    // and close icon go with it by using entry 16 instead of 18.
    SetMessage(key, messagePos, kind == 36 ? 16 : 18);
    Put(buttons[0].text, Label(noKey));
    Put(buttons[1].text, Label(yesKey));
}

void SubPopupMaker::SetTwoButtonColors(int background, int no, int yes) {
    if (images[0].image) images[0].image->SetColor(Palette(background));
    if (buttons[0].image) buttons[0].image->SetColor(Palette(no));
    if (buttons[1].image) buttons[1].image->SetColor(Palette(yes));
    if (closeIcon.image) closeIcon.image->SetColor(Palette(kind == 36 ? 16 : 18));
}

void SubPopupMaker::SetOneButtonTexts(int key, Vector2 messagePos) {
    SetMessage(key, messagePos, 18);
    Put(buttons[0].text, Label(8));
}

void SubPopupMaker::SetOneButtonColors() {
    if (images[0].image) images[0].image->SetColor(Palette(17));
    if (buttons[0].image) buttons[0].image->SetColor(Palette(12));
    if (closeIcon.image) closeIcon.image->SetColor(Palette(18));
}

void SubPopupMaker::SetPriceTexts(int key, Vector2 messagePos, float labelX) {
    // Dresses the yes button as a price: a coin icon with a left-aligned number beside it. The
    // number itself is not written here; Build puts it in afterwards. ResetWidgets undoes the
    // icon, alignment, size and font, so the next dialog finds a plain button.
    if (yesIcon.image) {
        yesIcon.image->sprite = PopupIcon(12);
        if (yesIcon.image->sprite) yesIcon.image->SetNativeSize();
        yesIcon.rectT->SetLocalScale(Vector3::One());
        yesIcon.rectT->SetAnchoredPosition(yesIconPlacement[0]);
        yesIcon.rectT->gameObject().SetActive(true);
    }
    if (Text* t = buttons[1].text.get()) {
        t->alignment = TextAnchor::MiddleLeft;
        t->fontSize = 42;
        t->resizeTextMaxSize = 42;
        // The number uses the first font in every language, as other dialogs may have left a
        // language font here.
        if (UiManager* ui = Ui(); ui && !ui->fonts.empty()) t->font = ui->fonts[0];
    }
    // The number starts at labelX, right of the coin, and may run to the label's right
    // edge as laid out (a label centred there would start under the coin).
    if (yesLabel) {
        // With a label 200 wide and labelX 9, the right edge is 100, the width 91 and the centre 9
        // + 45.5 = 54.5, so the text runs from 9 to 100. The lower limit of 1 keeps the width
        // positive when labelX lies at or past the edge.
        const float right = yesLabelSize.x * 0.5f;
        const float width = std::max(right - labelX, 1.0f);
        yesLabel->SetSizeDelta({width, yesLabelSize.y});
        Place(yesLabel, {labelX + width * 0.5f, 6.4f});
    }
    SetMessage(key, messagePos, 18);
    Put(buttons[0].text, Label(0));
}

void SubPopupMaker::SetAdOfferTexts(int key, int noKey, int yesKey, Vector2 messagePos, Vector2 labelPos) {
    if (yesIcon.image) {
        yesIcon.image->sprite = PopupIcon(13);
        if (yesIcon.image->sprite) yesIcon.image->SetNativeSize();
        // The third entry of yesIconPlacement is a scale, unlike the first two, which are
        // positions for the price icon and for this one.
        yesIcon.rectT->SetLocalScale({yesIconPlacement[2].x, yesIconPlacement[2].y, 1});
        yesIcon.rectT->SetAnchoredPosition(yesIconPlacement[1]);
        yesIcon.rectT->gameObject().SetActive(true);
    }
    Place(yesLabel, labelPos);
    SetMessage(key, messagePos, 18);
    Put(buttons[0].text, Label(noKey));
    Put(buttons[1].text, Label(yesKey));
}

void SubPopupMaker::ShowStatus(int sprite, int key, float iconY) {
    // Shows an icon and a message with no panel behind them. Both buttons and the close button are
    // hidden, so nothing here can be clicked away; the cloud progress is later replaced by its
    // result.
    SetIcon(PopupIcon(sprite), {0, iconY});
    SetMessage(key, {0, -55.5f}, 17);
    ShowOf(images[0].rectT, false);
    ShowOf(buttons[0].rectT, false);
    ShowOf(buttons[1].rectT, false);
    ShowOf(closeIcon.rectT, false);
}

void SubPopupMaker::FillExchange() {
    UiManager* ui = Ui();
    // On entry itemIndex holds the rank and amount the number of items to exchange.
    const int rank = itemIndex;
    // A rank outside the icon table shows no icon rather than reading past it.
    const bool known = ui && rank >= 1 && rank <= static_cast<int>(ui->rankIcons.size());
    if (rankIcon) {
        rankIcon->sprite = known ? ui->rankIcons[static_cast<size_t>(rank - 1)] : nullptr;
        rankIcon->gameObject().SetActive(known);
    }
    Put(exchangeTexts[0], std::to_string(amount));
    // From here on amount is the coins to be paid, not the item count: 3 items of rank 2 show 3 in
    // the first row and 6 in the second. A second call for the same dialog would multiply again,
    // so it runs once per Build. A negative rank pays 0.
    amount = amount * std::max(rank, 0);
    ShowOf(exchangeRows[0], true);
    Place(exchangeRows[1], {0, 0});
    Put(exchangeTexts[1], std::to_string(amount));
    if (LocalizeTextManager* words = LocalizeTextManager::Instance(); words && exchangeTexts[2]) {
        exchangeTexts[2]->SetText(words->menuWords(language, 1));
        if (ui && ui->fonts.size() > 1) exchangeTexts[2]->font = ui->fonts[language == 0 ? 0 : 1];
    }
    SetShown(exchangePanel, true);
}

// ---- openings and closings ----

void SubPopupMaker::CancelTweens() {
    // Entry 0 moves the panel and entry 1 fades it; an id of 0 means that no tween is held.
    for (int& id : tweens_) {
        if (id) Tweens::Cancel(id);
        id = 0;
    }
}

void SubPopupMaker::OpenPanel(RectTransform& panel, bool vertical) {
    CancelTweens();
    UiManager* ui = Ui();
    const float shift = ui ? ui->pageShift : 800.0f;
    const float drop = ui ? ui->pageDrop : 1400.0f;
    const float far = vertical ? kVerticalFar : -shift;
    // The panel is put outside the view before it is activated, so it does not flash at its old
    // place. Vertical dialogs come up from below, horizontal ones in from the left.
    panel.SetAnchoredPosition(vertical ? Vector2{0, -drop} : Vector2{-shift, 0});
    panel.gameObject().SetActive(true);
    // The tween may outlive the panel, so its callback goes through a checked reference.
    Ref<RectTransform> p = &panel;
    tweens_[0] = EaseBy(Tweens::Value(panel.gameObject(), far, 0.0f, vertical ? kVerticalSeconds : kHorizontalSeconds), ui, 4, Ease::OutBack)
                     .OnUpdate([p, vertical](float v) {
                         if (p) p->SetAnchoredPosition(vertical ? Vector2{0, v} : Vector2{v, 0});
                     });
    if (!fader) return;
    // The fade runs as long as the movement, and its completion is what gives input back.
    fader->SetAlpha(0);
    // The reward dialogs give input back from their routine, once the coins are paid.
    const bool giveInput = LookOf(kind) == nullptr || LookOf(kind)->opening != PopupOpening::RewardCoins;
    tweens_[1] = Tweens::Alpha(*fader, 1.0f, vertical ? kVerticalSeconds : kHorizontalSeconds)
                     .SetEase(Ease::InOutSine)
                     .OnComplete([giveInput] {
                         if (giveInput) SetInput(true);
                     });
}

void SubPopupMaker::HidePanel(RectTransform& panel, bool vertical, bool enableInput) {
    CancelTweens();
    // While this is set, a request for the same kind is queued as a new dialog instead of being
    // dropped as a duplicate.
    closing_ = true;
    UiManager* ui = Ui();
    const float shift = ui ? ui->pageShift : 800.0f;
    const float far = vertical ? kVerticalFar : shift;
    Ref<RectTransform> p = &panel;
    tweens_[0] = EaseBy(Tweens::Value(panel.gameObject(), 0.0f, far, vertical ? kVerticalSeconds : kHorizontalSeconds), ui, 5, Ease::InBack)
                     .OnUpdate([p, vertical](float v) {
                         if (p) p->SetAnchoredPosition(vertical ? Vector2{0, v} : Vector2{v, 0});
                     });
    Ref<SubPopupMaker> self = this;
    auto done = [self, enableInput] {
        if (!self) return;
        // The order matters. The reset deactivates the dialog, then input returns, and OnClosed
        // comes last because it may show the next queued dialog, which locks input again. Giving
        // input back after that would unlock the interface beneath the new dialog.
        self->ResetWidgets();
        // A hide without input leaves the lock to whoever holds it: a purchase routine
        // may have given input back already.
        if (enableInput) SetInput(true);
        self->OnClosed();
    };
    if (!fader) {
        // Without a fade there is no completion to wait for, so the hide finishes at once.
        done();
        return;
    }
    fader->SetAlpha(1);
    tweens_[1] = Tweens::Alpha(*fader, 0.0f, vertical ? kVerticalSeconds : kHorizontalSeconds)
                     .SetEase(Ease::InOutSine)
                     .OnComplete(done);
}

void SubPopupMaker::SlideOutThen(RectTransform& panel, bool vertical) {
    CancelTweens();
    UiManager* ui = Ui();
    const float shift = ui ? ui->pageShift : 800.0f;
    const float far = vertical ? kVerticalFar : shift;
    Ref<RectTransform> p = &panel;
    Ref<SubPopupMaker> self = this;
    // Remembered so that the completion can tell whether the dialog is still the one that slid
    // out; if another has taken its place, the swap is skipped.
    const int shown = kind;
    tweens_[0] = EaseBy(Tweens::Value(panel.gameObject(), 0.0f, far, vertical ? kVerticalSeconds : kHorizontalSeconds), ui, 5, Ease::InBack)
                     .OnUpdate([p, vertical](float v) {
                         if (p) p->SetAnchoredPosition(vertical ? Vector2{0, v} : Vector2{v, 0});
                     })
                     .OnComplete([self, shown] {
                         if (!self || self->kind != shown) return;
                         // The panel is out of view now and can change its content: kinds 21 and
                         // 26 turn into their progress status, the result kinds into their
                         // message. The message numbers repeat those in the table of kinds.
                         switch (shown) {
                         case 21: self->ShowCloudSaving(); break;
                         case 26: self->ShowCloudLoading(); break;
                         case 22: self->ShowResultMessage(29); break;
                         case 23: self->ShowResultMessage(30); break;
                         case 27: self->ShowResultMessage(32); break;
                         case 28: self->ShowResultMessage(33); break;
                         default: break;
                         }
                     });
}

void SubPopupMaker::SlideIn(RectTransform& panel, bool vertical, bool unblock) {
    CancelTweens();
    UiManager* ui = Ui();
    const float shift = ui ? ui->pageShift : 800.0f;
    const float far = vertical ? kVerticalFar : -shift;
    panel.SetAnchoredPosition(vertical ? Vector2{0, far} : Vector2{far, 0});
    panel.gameObject().SetActive(true);
    // The fader may be part way through a fade just cancelled. This entrance moves without fading,
    // so the alpha is set to full at once.
    if (fader) fader->SetAlpha(1);
    Ref<RectTransform> p = &panel;
    tweens_[0] = EaseBy(Tweens::Value(panel.gameObject(), far, 0.0f, vertical ? kVerticalSeconds : kHorizontalSeconds), ui, 4, Ease::OutBack)
                     .OnUpdate([p, vertical](float v) {
                         if (p) p->SetAnchoredPosition(vertical ? Vector2{0, v} : Vector2{v, 0});
                     })
                     .OnComplete([unblock] {
                         // Input waits for the end of the movement. The back key is freed only on
                         // request: results ask for it, while the cloud progress leaves the key as
                         // it is.
                         SetInput(true);
                         if (unblock) SetBackKeyBlocked(false);
                     });
}

void SubPopupMaker::ShowResultMessage(int key) {
    SetBackKeyBlocked(false);
    // The progress status may have left its icon on the shared image; a result has none.
    ShowOf(images[1].rectT, false);
    SetOneButtonLayout();
    SetOneButtonTexts(key, {0, 26});
    SetOneButtonColors();
    if (common) SlideIn(*common, true, true);
}

void SubPopupMaker::ShowCloudSaving() {
    // The icon swings between its y of 60 and 100 until it is cancelled. Its id is kept apart from
    // tweens_ because SlideIn below cancels those.
    ShowStatus(11, 35, 60);
    if (images[1].rectT)
        bobTween_ = Tweens::MoveAnchoredY(*images[1].rectT, 100, 0.2f).SetEase(Ease::InOutSine).SetLoopPingPong();
    if (common) SlideIn(*common, false, false);
}

void SubPopupMaker::ShowCloudLoading() {
    ShowStatus(11, 36, 60);
    if (images[1].rectT)
        bobTween_ = Tweens::MoveAnchoredY(*images[1].rectT, 100, 0.2f).SetEase(Ease::InOutSine).SetLoopPingPong();
    if (common) SlideIn(*common, false, false);
}

void SubPopupMaker::ResetWidgets() {
    // Returns the shared widgets to the state BindWidgets left them in, so a dialog does not
    // inherit marks, icons or fonts from the one before. It also clears payable_, after which a
    // pending reward is no longer paid.
    SetShown(languagePanel, false);
    ShowOf(recordPanel, false);
    SetShown(exchangePanel, false);
    ShowOf(creditPanel, false);
    if (bobTween_) Tweens::Cancel(bobTween_);
    bobTween_ = 0;
    // A visible icon means a price or ad offer moved the label, and the price may have narrowed
    // it; both are undone together.
    if (yesIcon.rectT && yesIcon.rectT->gameObject().activeSelf()) {
        yesIcon.rectT->gameObject().SetActive(false);
        Place(yesLabel, {0, 0});
        if (yesLabel) yesLabel->SetSizeDelta(yesLabelSize);
    }
    if (Text* t = buttons[1].text.get()) {
        t->alignment = TextAnchor::MiddleCenter;
        t->fontSize = 34;
        t->resizeTextMaxSize = 34;
        if (FontPtr f = LanguageFont()) t->font = f;
    }
    ShowOf(images[0].rectT, false);
    ShowOf(images[1].rectT, false);
    if (images[1].image) images[1].image->sprite = nullptr;
    ShowOf(common, false);
    photo = nullptr;
    closing_ = false;
    payable_ = false;
    gameObject().SetActive(false);
}

void SubPopupMaker::GiftReset() {
    SetCoinState(3, false);
    ResetRewardWidgets();
}

void SubPopupMaker::ResetRewardWidgets() {
    // Puts the gift panel back to its first frame: faded out, closed box, picture at its home
    // place. It also deactivates the whole dialog, like ResetWidgets.
    SetShown(sparkle, false);
    ShowOf(rewardTexts[0], false);
    for (UiCanvasR& r : rewardImages)
        if (r.canvasR) r.canvasR->SetAlpha(0);
    for (UiCanvasG& g : rewardGroups)
        if (g.canvasG) g.canvasG->SetAlpha(0);
    // The faded-out Get button must not take presses; GiftRoutine turns this on again when the
    // prize may be collected.
    if (rewardGroups[1].canvasG) rewardGroups[1].canvasG->blocksRaycasts = false;
    if (rewardImages[0].rectT) {
        rewardImages[0].rectT->SetLocalScale({2, 2, 1});
        rewardImages[0].rectT->SetAnchoredPosition(seqHome_);
    }
    if (seqImage) {
        seqImage->sprite = PopupIcon(8);
        if (seqImage->sprite) seqImage->SetNativeSize();
    }
    // The drawn prize is lost here, so whoever pays it has to read amount first.
    amount = 0;
    Put(rewardTexts[0], "");
    SetShown(rewardPanel, false);
    closing_ = false;
    payable_ = false;
    gameObject().SetActive(false);
}

void SubPopupMaker::StopRunning() {
    // Ends whatever the previous dialog left running. The routine goes first, so that it cannot
    // start new tweens after the old ones are cancelled.
    routine_.Kill();
    routine_ = {};
    CancelTweens();
    if (bobTween_) Tweens::Cancel(bobTween_);
    bobTween_ = 0;
    // A hide still in flight must not close the dialog about to open.
    CancelInvoke("HideWithoutInput");
    CancelInvoke("HideAfterRespawn");
    // The gift's tweens are not kept in tweens_, so they are cancelled through the objects they
    // run on; the same goes for other tweens on the panels below.
    for (int i = 0; i < 2; ++i) {
        if (rewardGroups[static_cast<size_t>(i)].rectT) Tweens::Cancel(rewardGroups[static_cast<size_t>(i)].rectT->gameObject());
        if (rewardImages[static_cast<size_t>(i)].rectT) Tweens::Cancel(rewardImages[static_cast<size_t>(i)].rectT->gameObject());
    }
    if (common) Tweens::Cancel(common->gameObject());
    if (recordPanel) Tweens::Cancel(recordPanel->gameObject());
    closing_ = false;
}

void SubPopupMaker::BlockBackKey() {
    UiManager* ui = Ui();
    if (!ui) return;
    ui->backKeyBlocked = true;
    // The shell frees the key 0.2 s after each press; that release belongs to the press,
    // not to this dialog, which frees it itself.
    ui->CancelInvoke("EnableBackKey");
}

void SubPopupMaker::SetCoinState(int state, bool fast) {
    if (UiManager* ui = Ui()) ui->SetTopCoinState(state, fast);
}

void SubPopupMaker::Restore() {
    if (UiManager* ui = Ui()) ui->RestorePreviousUiState();
}

void SubPopupMaker::Hide() {
    // The animated hide resets the widgets and gives input back at its end. Without the panel
    // there is nothing to animate, so both happen at once below.
    if (common) {
        HidePanel(*common, true, true);
        return;
    }
    ResetWidgets();
    SetInput(true);
}

bool SubPopupMaker::IntroShowing() {
    UiManager* ui = Ui();
    return ui && ui->intro && ui->intro->gameObject().activeInHierarchy();
}

// A dialog that waited for the intro opens once it has gone. The wait runs on the shell,
// which stays active while the hidden dialog does not.
Routine SubPopupMaker::WaitForIntro(Ref<SubPopupMaker> self) {
    co_await WaitUntil([] { return !IntroShowing(); });
    // The dialog object may be gone by the end of the wait. OnClosed is used here for its second
    // half, which opens the first kind in the queue.
    if (self) self->OnClosed();
}

void SubPopupMaker::OnClosed() {
    // The customize page gets its preview back once no dialog is open and that page is still the
    // one on show.
    if (UiManager* ui = Ui();
        ui && ui->popupOpen && ui->shownPage == UiManager::kCustomizePage && ui->customize && !IsOpen())
        ui->customize->SetPreviewVisible(true);
    if (queue_.empty() || IsOpen()) return;
    // One kind is shown per call, oldest first; the others wait for the next close. It is popped
    // before Show, because Show searches the queue for duplicates and may put the kind back to
    // wait for the intro.
    const int next = queue_.front();
    queue_.pop_front();
    Show(next);
}

// ---- show ----

void SubPopupMaker::Show(int shownKind) {
    const KindLook* look = LookOf(shownKind);
    if (!look) return;
    UiManager* ui = Ui();
    GameManager* gm = Manager();
    // The welcome reward comes at the end of the start-up: it waits for the intro to go.
    if (shownKind == kWelcomeReward && IntroShowing()) {
        // A repeated request is queued once, and one running wait serves them. The shell can be
        // dereferenced here because IntroShowing() is false without it.
        if (std::find(queue_.begin(), queue_.end(), shownKind) == queue_.end()) queue_.push_back(shownKind);
        if (!introWait_.IsRunning()) introWait_ = Routines::Start(WaitForIntro(this), Phase::Frame, *ui);
        return;
    }
    if (IsOpen()) {
        // The result of a cloud call replaces its progress status in place.
        const bool replacesStatus = IsResultKind(shownKind) && (kind == 21 || kind == 26);
        if (!replacesStatus) {
            // The same dialog asked for twice (a duplicate result) opens once.
            const bool duplicate = (shownKind == kind && !closing_) ||
                                   std::find(queue_.begin(), queue_.end(), shownKind) != queue_.end();
            if (!duplicate) queue_.push_back(shownKind);
            return;
        }
    }
    // Reached when no dialog is up, or when a result takes over from a progress status, whose
    // tweens have to stop first.
    StopRunning();
    if (!IsOpen() && ui) ui->SetUiState(UiState::SubPopup);
    if (gm) language = std::clamp(gm->user.language, 0, 4);
    if (closing_ || !IsOpen()) {
        // A dialog whose hide was cut short starts from a clean tree.
        if (IsOpen()) ResetWidgets();
    }
    gameObject().SetActive(true);
    if (fader) fader->SetAlpha(1);
    // Set before Build, since the layout, text colour and opening helpers read kind rather than
    // take it as an argument.
    kind = shownKind;
    // Locked until the opening finishes; OpenPanel, SlideIn and the reward routines give input
    // back.
    if (ui) ui->inputEnabled = false;
    Build(shownKind);
    // Without its panel nothing would give input back.
    if (!common && ui) ui->inputEnabled = true;
}

void SubPopupMaker::Build(int k) {
    // The row is dereferenced unchecked, so k must be a kind that has one; Show has tested this.
    // The first switch fills the widgets, the second starts the opening, and the coin display
    // comes last.
    const KindLook& look = *LookOf(k);
    UiManager* ui = Ui();
    GameManager* gm = Manager();

    switch (look.layout) {
    case L::Preset0:
    case L::Preset1:
    case L::Preset2: {
        if (k == 1 || k == 37) PlaySfx(kNoCoinsSound);
        if (k == 4 && gm && !gm->user.rating) SetBackKeyBlocked(false);
        if (k == 15) SetBackKeyBlocked(false);
        if (k == 7) ShowLanguageMarks(language);
        SetTwoButtonLayout(look.layout == L::Preset0 ? 0 : look.layout == L::Preset1 ? 1 : 2);
        if (look.icon == kPhoto) SetIcon(photo, look.iconPos);
        else if (look.icon >= 0) SetIcon(PopupIcon(look.icon), look.iconPos);
        switch (look.texts) {
        case T::Price: {
            // The respawn dialog (kind 19) takes its price from the game status; kinds 6 and 15
            // show amount, which must be set before Show.
            const int price = k == 19 && gm ? gm->gameStatus.respawnCoin : amount;
            // The number starts further left for kind 6, at -17 instead of 9, which gives it 26
            // more units of width.
            SetPriceTexts(look.message, look.messagePos, k == 6 ? -17.0f : 9.0f);
            // Has to follow SetPriceTexts, which prepares the label but leaves its old text.
            Put(buttons[1].text, std::to_string(price));
            break;
        }
        case T::AdOffer: SetAdOfferTexts(look.message, look.noLabel, look.yesLabel, look.messagePos, {29.3f, 2.8f}); break;
        default: SetTwoButtonTexts(look.message, look.noLabel, look.yesLabel, look.messagePos); break;
        }
        SetTwoButtonColors(look.colors[0], look.colors[1], look.colors[2]);
        if (k == 7) SetShown(languagePanel, true);
        if (k == 36) FillExchange();
        break;
    }
    case L::OneButton:
        if (k == 16) PlaySfx(kNoCoinsSound);
        SetOneButtonLayout();
        SetOneButtonTexts(look.message, look.messagePos);
        SetOneButtonColors();
        break;
    case L::Status: ShowStatus(look.icon, look.message, look.iconPos.y); break;
    case L::Result:
        if (bobTween_) Tweens::Cancel(bobTween_);
        bobTween_ = 0;
        // Nothing is filled in yet: the old status slides out first, and SlideOutThen puts the
        // result's message in when it has gone.
        if (common) SlideOutThen(*common, false);
        break;
    case L::Reward:
    case L::Record:
    case L::Credit: break;
    }

    switch (look.opening) {
    case O::Vertical:
    case O::Horizontal:
        if (common) OpenPanel(*common, look.opening == O::Vertical);
        break;
    case O::PopInCommon:
        if (common && ui) {
            // The same position rule as in SetTwoButtonLayout, applied again before the panel pops
            // in.
            Place(common, k == 13 ? sharePanelPos : Vector2{0, 0});
            ui->PopIn(*common);
        }
        break;
    case O::PopInCredit:
        if (creditPanel && ui) ui->PopIn(*creditPanel);
        break;
    case O::RecordVertical:
        FillRecordPanel();
        if (recordPanel) OpenPanel(*recordPanel, true);
        break;
    case O::RewardCoins: {
        BlockBackKey();
        // Kinds 8, 18 and 35 open this way, so the fixed 50 belongs to kind 35.
        const int coins = k == 8 ? (gm ? gm->gameStatus.firstRewardCoin : 0)
                          : k == 18 ? (gm ? gm->gameStatus.viewAdsRewardCoin : 0)
                                    : 50;
        // Marks the reward as owed. The routine clears it when it pays, so the coins go out once.
        payable_ = true;
        routine_ = Routines::Start(RewardCoinsRoutine(coins), Phase::Frame, *this);
        break;
    }
    case O::Gift:
        BlockBackKey();
        SetShown(rewardPanel, true);
        // The gift cannot be collected yet; GiftRoutine sets this once the prize has been
        // revealed.
        payable_ = false;
        routine_ = Routines::Start(GiftRoutine(k == 33), Phase::Frame, *this);
        break;
    case O::SlideOut: break;
    }

    int coin = look.coinState;
    // Kind 16 gets state 2 on the mission maker screen with the menu unlocked, and 4 everywhere
    // else.
    if (coin == kCoinByScreen)
        coin = gm && gm->gameScreen == GameManager::kMissionMakerScreen && ui && !ui->IsMenuLocked() ? 2 : 4;
    if (coin >= 0) SetCoinState(coin, look.coinFast);
}

// ---- routines ----

Routine SubPopupMaker::RewardCoinsRoutine(int coins) {
    // The panel opens in 0.28 s, the coins come at 0.45 s, and 0.7 s later the back key and input
    // return, with a save in between. OpenPanel leaves input locked for this opening, so this
    // routine has to run to its end.
    ShowOf(images[0].rectT, true);
    if (common) OpenPanel(*common, true);
    co_await WaitForSeconds(0.45f);
    if (payable_) {
        // Cleared before the coins are added, so that nothing reached from AddCoin finds the
        // reward still owed.
        payable_ = false;
        if (GameManager* gm = Manager()) {
            gm->user.secondPlay = true;
            gm->AddCoin(coins);
        }
    }
    co_await WaitForSeconds(0.7f);
    SetBackKeyBlocked(false);
    // Saved after the payment, so that the new coins are in the save.
    if (GameManager* gm = Manager()) gm->SaveUser(false);
    SetInput(true);
}

int SubPopupMaker::PickGiftIndex(float r) {
    // Adds up the weights until the sum passes r. With weights 50, 30 and 20, a draw of 60 is not
    // passed by 50 but is by 80, which gives index 1. The strict comparison means an entry of
    // weight 0 is not chosen; a draw at or above the total gives index 0.
    float running = 0;
    for (size_t i = 0; i < giftWeights.size(); ++i) {
        running += giftWeights[i];
        if (running > r) return static_cast<int>(i);
    }
    return 0;
}

int SubPopupMaker::PickGiftIndex() {
    // Seeded once and kept between calls, so each draw continues the same sequence.
    static std::mt19937 rng{std::random_device{}()};
    float total = 0;
    for (float w : giftWeights) total += w;
    // The distribution leaves out its upper bound, so the bound is moved one float past the total
    // to let the total itself be drawn. The weights need not add up to 1 or 100.
    std::uniform_real_distribution<float> draw(0.0f, std::nextafter(total, total * 2));
    return PickGiftIndex(std::min(draw(rng), total));
}

Routine SubPopupMaker::GiftRoutine(bool fromGiftBox) {
    UiManager* ui = Ui();
    if (fader) fader->SetAlpha(1);
    // The prize is settled before the animation starts; its text stays hidden until the box has
    // opened.
    amount = giftAmounts[static_cast<size_t>(PickGiftIndex())];
    Put(rewardTexts[0], std::to_string(amount));
    if (seqImage) {
        seqImage->sprite = PopupIcon(8);
        if (seqImage->sprite) seqImage->SetNativeSize();
    }
    if (rewardImages[0].rectT) {
        rewardImages[0].rectT->SetLocalScale({1.4f, 1.4f, 1});
        rewardImages[0].rectT->SetAnchoredPosition(seqHome_);
    }
    co_await WaitForSeconds(0.1f);
    if (rewardGroups[0].canvasG) Tweens::Alpha(*rewardGroups[0].canvasG, 1, 0.3f).SetEase(Ease::InOutSine);
    co_await WaitForSeconds(0.3f);
    if (rewardImages[0].canvasR) Tweens::Alpha(*rewardImages[0].canvasR, 1, 0.3f).SetEase(Ease::InOutSine);
    co_await WaitForSeconds(0.7f);
    if (rewardImages[0].rectT)
        EaseBy(Tweens::MoveLocalX(*rewardImages[0].rectT, -40, 0.3f), ui, 2, Ease::OutBack);
    co_await WaitForSeconds(0.1f);
    // Two rattles, then the picture changes to the next stage with its own sound.
    PlaySfx(24);
    co_await WaitForSeconds(0.1f);
    PlaySfx(24);
    co_await WaitForSeconds(0.12f);
    if (seqImage) {
        seqImage->sprite = PopupIcon(9);
        if (seqImage->sprite) seqImage->SetNativeSize();
    }
    PlaySfx(21);
    co_await WaitForSeconds(0.03f);
    if (rewardImages[1].canvasR)
        EaseBy(Tweens::Alpha(*rewardImages[1].canvasR, 1, 0.7f), ui, 3, Ease::OutCubic);
    co_await WaitForSeconds(0.35f);
    // The white flash is still fading in, for 0.7 s in all, when the amount and the last picture
    // appear beneath it after 0.35 s.
    ShowOf(rewardTexts[0], true);
    if (seqImage) {
        seqImage->sprite = PopupIcon(10);
        if (seqImage->sprite) seqImage->SetNativeSize();
    }
    if (rewardImages[0].rectT) rewardImages[0].rectT->SetLocalScale(Vector3::One());
    SetShown(sparkle, true);
    co_await WaitForSeconds(0.5f);
    // About 2.3 s in, the prize may be collected; before this point payable_ is false.
    payable_ = true;
    if (rewardGroups[1].canvasG) {
        Ref<CanvasGroup> get = rewardGroups[1].canvasG;
        Tweens::Alpha(*get, 1, 0.3f).SetEase(Ease::InOutSine).OnComplete([get] {
            if (get) get->blocksRaycasts = true;
        });
    }
    if (ui) ui->SetCoinHighlight(2);
    co_await WaitForSeconds(0.5f);
    // Kind 33 comes with true and leaves the free reward alone; kind 9 restarts it.
    if (!fromGiftBox) {
        RestartFreeReward();
    }
    // Get takes its press whatever the alpha tween did meanwhile.
    if (rewardGroups[1].canvasG) {
        rewardGroups[1].canvasG->SetAlpha(1);
        rewardGroups[1].canvasG->blocksRaycasts = true;
    }
    SetInput(true);
}

Routine SubPopupMaker::AddCoinRoutine(int coins) {
    // The coins follow the press after 0.2 s, and the dialog stays another 0.8 s before it closes.
    co_await WaitForSeconds(0.2f);
    if (GameManager* gm = Manager()) gm->AddCoin(coins);
    co_await WaitForSeconds(0.8f);
    // The confirm held the dialog against other closes until now.
    routine_ = {};
    closing_ = false;
    Close();
}

// ---- record ----

void SubPopupMaker::FillRecordPanel() {
    GameManager* gm = Manager();
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    if (!gm) return;
    int total = 0;
    int collected = 0;
    for (size_t m = 0; m < gm->machines.size(); ++m) {
        // The total counts the prizes of every machine, with 0 for one that has no claw machine.
        // The collected part comes from the save, where a machine may have no entry yet. Two
        // machines of 10 prizes with 3 and 4 won give 7 of 20.
        total += MachinePrizeCount(*gm, m);
        if (m < gm->user.myMachineData.size())
            for (bool won : gm->user.myMachineData[m].collection)
                if (won) ++collected;
    }
    if (recordTexts[5]) UiManager::SetFractionText(*recordTexts[5], collected, total);
    // Message keys for the five labels, in the order of the counts written around them: prizes
    // collected, coins used, prizes won, best combo, score.
    const int keys[5] = {14, 15, 43, 44, 45};
    for (size_t i = 0; i < 5; ++i) Put(recordTexts[i], Message(keys[i]));
    Put(recordTexts[6], std::to_string(gm->user.totalUseCoin));
    Put(recordTexts[7], std::to_string(gm->user.totalGetPrize));
    Put(recordTexts[8], std::to_string(gm->user.maxCombo));
    Put(recordTexts[9], std::to_string(gm->user.score));
    if (words) Put(recordTexts[10], words->settingsWords(language, 8));
    Put(recordTexts[11], Label(2));
}

// ---- delayed hides ----

void SubPopupMaker::HideWithoutInput() {
    // Meant for a delayed call, so the dialog may have closed in the meantime; hiding it again
    // would run the closing steps twice.
    if (common && IsOpen()) HidePanel(*common, true, false);
}

// The respawn has been paid and started: the dialog goes and gives the interface back.
void SubPopupMaker::HideAfterRespawn() {
    if (!IsOpen()) return;
    if (common) HidePanel(*common, true, true);
    // These run as soon as the hide has started, not at its end, so the coin display and the
    // interface change while the dialog is still leaving.
    SetCoinState(3, false);
    Restore();
}

}  // namespace Nabtopia::Game
