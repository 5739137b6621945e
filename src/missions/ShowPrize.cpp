/*
 * Runs the viewer of one prize, opened either for a prize just won or from a cell of the book.
 * Init finds the children and hides the viewer; Show records the prize, its rank and its copies,
 * switches the control mode and pops the model in; Close puts the mode back and clears the photo
 * and the model. The photo and exchange paths hide the root and hand over to a popup, and
 * RefreshPreview brings the viewer back with a fresh count. These steps share isShowing, previewT
 * and count, so their order matters.
 */
#include "missions/ShowPrize.h"

#include <algorithm>
#include <random>

#include "core/GameManager.h"
#include "localization/LocalizeTextManager.h"
#include "localization/ServiceTexts.h"
#include "machine/ClawMachine.h"
#include "missions/Prizes.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Sprite.h"
#include "ui/ServiceMessage.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

// The preview camera sees only this layer.
constexpr int kPreviewLayer = 8;
constexpr int kSharePopup = 13;
constexpr int kExchangePopup = 36;

// A missing object gives an empty reference instead of a failure, which is why users of these
// fields test them first.
template <class T>
Ref<T> Get(GameObject& root, std::string_view path) {
    GameObject* g = root.Find(path);
    return g ? Ref<T>(g->GetComponent<T>()) : Ref<T>();
}

SaveMachineData* CurrentData() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->user.currMachineId < 0 || gm->user.currMachineId >= static_cast<int>(gm->user.myMachineData.size()))
        return nullptr;
    return &gm->user.myMachineData[static_cast<size_t>(gm->user.currMachineId)];
}

// The cabinet with the current machine's id is preferred; currentMachine is the fallback when the
// id is out of range or its slot is empty.
ClawMachine* CurrentCabinet() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    const int c = gm->user.currMachineId;
    if (c >= 0 && c < static_cast<int>(gm->machines.size()))
        if (ClawMachine* m = gm->machines[static_cast<size_t>(c)].clawMachine.get()) return m;
    return gm->currentMachine.get();
}

SubPopupMaker* Popup(UiManager* ui) { return ui && ui->subPopupMaker ? ui->subPopupMaker.get() : SubPopupMaker::Instance(); }

// One generator, seeded on first use, serves both the blink times and the photo colours.
std::mt19937& Random() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

// The layer is set on each object down the tree, because a child left on another layer would be
// missing from the preview camera's picture.
void JoinPreviewLayer(GameObject& g) {
    g.SetLayer(kPreviewLayer);
    for (int c = 0; c < g.childCount(); ++c) JoinPreviewLayer(*g.GetChild(c));
}

void SetShown(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
void SetShown(const Ref<RectTransform>& r, bool on) {
    if (r) r->gameObject().SetActive(on);
}

}  // namespace

// The blink loop calls these two by name through Invoke, so the strings must match the ones used
// there.
void ShowPrize::Describe(Fields<ShowPrize>& f) {
    f.Method("HintBlinkShut", &ShowPrize::HintBlinkShut).Method("HintBlinkOpen", &ShowPrize::HintBlinkOpen);
}

void ShowPrize::Init() {
    GameObject& self = gameObject();
    background = self.GetComponent<RawImage>();
    previewScreen = Get<RawImage>(self, "Image_Preview");
    if (previewScreen) previewScreen->SetEnabled(false);
    if (ControlManager* controls = ControlManager::Instance(); controls && controls->previewCamera) {
        Transform& camera = controls->previewCamera->transform();
        if (camera.childCount() > 0) {
            // The camera's first child is taken as the backdrop, so the order of its children
            // matters.
            backdrop = &camera.GetChild(0)->gameObject();
            if (Renderer* r = backdrop->GetComponent<Renderer>()) backdropMaterial = r->materials.empty() ? nullptr : r->materials[0];
        }
    }
    if (GameObject* r = self.Find("ShowPrizeRoot")) {
        root = r->rectTransform();
        // The order is fixed by the indices used elsewhere: 0 and 1 are filled for each prize by
        // Show, 2 to 6 by SetLanguage.
        static constexpr const char* kTexts[7] = {"Text/Text_Nickname",         "Text/Text_Name",
                                                  "Text/Text_Label",            "Button_Close/Text_Label",
                                                  "Button_Photo/Text_Label",    "Hint/Image_Background/Text_Label",
                                                  "Button_Exchange/Text_Label"};
        for (size_t i = 0; i < 7; ++i) texts[i] = Get<Text>(*r, kTexts[i]);
        countText = Get<Text>(*r, "Text/Text_Count_Prize");
        hint = r->Find("Hint");
        hintIcon = Get<Image>(*r, "Hint/Image_Icon_Hint");
        // Index 0 is the photo button, 1 close and 2 exchange; Show places and hides them by these
        // numbers.
        static constexpr const char* kButtons[3] = {"Button_Photo", "Button_Close", "Button_Exchange"};
        for (size_t i = 0; i < 3; ++i)
            if (GameObject* b = r->Find(kButtons[i])) buttons[i] = b->rectTransform();
        exchangeGroup = Get<CanvasGroup>(*r, "Button_Exchange");
        for (size_t i = 0; i < 2; ++i)
            if (GameObject* icon = r->Find(i == 0 ? "Image_Icon_New1" : "Image_Icon_New2")) newIcons[i] = icon->rectTransform();
        r->SetActive(false);
    }
    SetShown(newIcons[0], false);
    SetShown(newIcons[1], false);
    SetShown(hint, false);
    self.SetActive(false);
    initialized = true;
}

void ShowPrize::SetLanguage(int shownLanguage, const FontPtr& font) {
    language = shownLanguage;
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    // The clamp guards the table lookups, while the language field keeps the value as it was
    // given.
    const int L = std::clamp(shownLanguage, 0, kLanguageCount - 1);
    if (words) {
        if (texts[2]) texts[2]->SetText(words->popupMessages(17, L));
        if (texts[3]) texts[3]->SetText(words->buttonLabels(2, L));
        if (texts[4]) texts[4]->SetText(words->buttonLabels(4, L));
        if (texts[5]) texts[5]->SetText(words->hintTexts(0, L));
        if (texts[6]) texts[6]->SetText(words->buttonLabels(14, L));
    }
    if (font)
        for (auto& t : texts)
            if (t) t->font = font;
}

// Opens the viewer, or changes the prize in an open one. With fromGrab it shows the hint and the
// new icons and no exchange button; otherwise it offers the exchange and clears the prize's new
// mark in the book.
void ShowPrize::Show(int shownPrize, bool fromGrab, int cell) {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    ClawMachine* m = CurrentCabinet();
    SaveMachineData* d = CurrentData();
    if (gm && gm->gameScreen == 2 && gm->currentMachine) gm->currentMachine->gameObject().SetActive(false);
    // A second Show over an open viewer keeps the mode found by the first.
    const bool wasShowing = isShowing;
    if (ControlManager* controls = ControlManager::Instance()) {
        // Read before the mode is switched, and skipped on a second Show, which would otherwise
        // store PrizeView as the mode to return to.
        if (!wasShowing) modeBefore = controls->controlMode;
        controls->SetControlMode(ControlManager::ControlMode::PrizeView);
    }
    isShowing = true;
    gameObject().SetActive(true);
    // Started once per opening, since scrollTweenId can hold one tween and a second would leave
    // the first running after Close.
    if (!wasShowing) StartBackgroundScroll();
    won = fromGrab;
    prize = shownPrize;
    cellIndex = cell;
    const bool known = m && prize >= 0 && prize < static_cast<int>(m->prizes.size());
    rank = known ? m->prizes[static_cast<size_t>(prize)].rank : 0;
    // With no save entry for the prize the count is 0, which also greys out the exchange button
    // below.
    count = d && prize >= 0 && prize < static_cast<int>(d->collectionCount.size()) ? d->collectionCount[static_cast<size_t>(prize)] : 0;
    if (countText) countText->SetText(std::to_string(count));
    auto place = [this](size_t button, size_t position) {
        if (buttons[button]) buttons[button]->SetAnchoredPosition(buttonPositions[position]);
    };
    if (fromGrab) {
        if (ui) {
            ui->SetTopCoinState(0, false);
            ui->SetUiState(UiState::WonPrize);
        }
        place(0, 1);
        place(1, 0);
        SetShown(buttons[2], false);
        spinNewIcon = true;
        SetShown(newIcons[0], true);
        SetShown(newIcons[1], true);
        SetShown(hint, true);
        // Drops a blink still pending from an earlier Show, so that two loops do not run side by
        // side.
        CancelInvoke();
        HintBlinkShut();
    } else {
        if (ui) ui->SetUiState(UiState::CollectionPrize);
        // A prize stays in the book after its copies are exchanged, so a count of 0 is a normal
        // case here.
        SetExchangeEnabled(count > 0);
        place(0, 3);
        place(1, 2);
        SetShown(buttons[2], true);
        // The new mark goes the first time the prize is viewed from the book. The save is left to
        // saveOnClose rather than written here.
        if (d && prize >= 0 && static_cast<size_t>(prize) < d->newCollection.size() && d->newCollection[static_cast<size_t>(prize)]) {
            d->newCollection[static_cast<size_t>(prize)] = false;
            if (ui && ui->prizes) ui->prizes->SetCollectionNewBadge(prize, false);
            if (ui) {
                ui->saveOnClose = true;
                ui->RefreshNewBadges(1);
            }
        }
    }
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    // The name tables are read for prizes 0 to 17 and machines 0 to 2; for another prize the old
    // texts stay.
    if (words && gm && prize >= 0 && prize < 18) {
        const int c = std::clamp(gm->user.currMachineId, 0, 2), L = std::clamp(gm->user.language, 0, kLanguageCount - 1);
        if (texts[0]) texts[0]->SetText(words->prizeNames(c, prize, L));
        if (texts[1]) texts[1]->SetText(words->prizeCaptions(c, prize, L));
    }
    // Another prize while open: the model shown so far goes.
    Transform* model = known ? m->prizes[static_cast<size_t>(prize)].previewT.get() : nullptr;
    if (previewT && previewT.get() != model) HideModel();
    // Set after HideModel, which works on previewT and would otherwise hide the new model instead
    // of the old one.
    previewT = model;
    PopInModel();
}

void ShowPrize::StartBackgroundScroll() {
    Ref<ShowPrize> self(this);
    // The offset runs from 0 to -1, one whole picture width in 0.8 s, so with a repeating texture
    // the restart does not show as a jump.
    scrollTweenId = Tweens::Value(gameObject(), 0.0f, 1.0f, 0.8f).SetLoopRestart(-1).OnUpdate([self](float t) {
        if (self && self->background) self->background->uvRect = Rect{-t, 0, kBackgroundRect.width, kBackgroundRect.height};
    });
}

void ShowPrize::StopBackgroundScroll() {
    if (scrollTweenId) Tweens::Current().Cancel(scrollTweenId);
    scrollTweenId = 0;
    if (background) background->uvRect = kBackgroundRect;
}

// Brings the model in from its rest scale; used by Show and again by RefreshPreview after a
// dialog.
void ShowPrize::PopInModel() {
    UiManager* ui = UiManager::Instance();
    ControlManager* controls = ControlManager::Instance();
    if (previewT) {
        Transform& model = *previewT;
        auto known = std::find_if(restScales_.begin(), restScales_.end(), [&](const auto& e) { return e.first.get() == &model; });
        // The scale is recorded the first time a model is shown, before a pop-in has touched it.
        // Later calls reuse that record, so a pop-in cut off halfway cannot become the new size.
        if (known == restScales_.end()) known = restScales_.insert(restScales_.end(), {Ref<Transform>(&model), model.localScale()});
        Tweens::Cancel(model.gameObject());
        // The old tweens are cancelled first, or they would write over this scale, and the model
        // is back at rest size before it is framed.
        model.SetLocalScale(known->second);
        JoinPreviewLayer(model.gameObject());
        if (controls && previewScreen) controls->ShowPreviewOn(*previewScreen);
        if (controls) FrameForPhoto(*controls, model);
    }
    // With a model, root and model pop in together. Without one, the root pops in alone and the
    // rig is switched on here; with no root, input is simply given back.
    if (root && ui && previewT) {
        ui->PopInWithChild(*root, root->gameObject(), *previewT);
    } else if (root && ui) {
        if (controls && controls->previewRig) controls->previewRig->SetActive(true);
        ui->PopIn(*root);
    } else if (ui) {
        ui->inputEnabled = true;
    }
}

void ShowPrize::FrameForPhoto(ControlManager& controls, Transform& model) {
    controls.FramePreview(model);
    // Framed for the whole width, the model would not fit the photo's square: back off
    // until it fits that instead.
    if (!controls.previewCamera) return;
    Transform& camera = controls.previewCamera->transform();
    // The factor is target width over photo width: a target twice as wide as the photo doubles the
    // camera's distance from its parent's origin. It builds on the position left by FramePreview,
    // so applying it twice in a row would back off twice.
    camera.SetLocalPosition(camera.localPosition() * (static_cast<float>(kTargetWidth) / photoSize.x));
}

// Leaves the model inactive and at its rest scale, but keeps previewT; callers that are done with
// the model replace or clear it themselves.
void ShowPrize::HideModel() {
    if (!previewT) return;
    Tweens::Cancel(previewT->gameObject());
    for (const auto& [model, scale] : restScales_)
        if (model.get() == previewT.get()) previewT->SetLocalScale(scale);
    previewT->gameObject().SetActive(false);
}

void ShowPrize::FixedUpdate() {
    // Turning by 55 degrees a second, the icon needs about 6.5 s for a full round.
    if (spinNewIcon && newIcons[0]) newIcons[0]->Rotate({0, 0, -55.0f * Time::fixedDeltaTime()});
}

void ShowPrize::SetExchangeEnabled(bool enabled) {
    if (!exchangeGroup) return;
    exchangeGroup->SetAlpha(enabled ? 1.0f : 0.3f);
    exchangeGroup->interactable = enabled;
    exchangeGroup->blocksRaycasts = enabled;
}

// Shut and open schedule each other, so the blink goes on until CancelInvoke in Close or in a new
// Show.
void ShowPrize::HintBlinkShut() {
    UiManager* ui = UiManager::Instance();
    if (hintIcon && ui && ui->hintSprites.size() > 1) hintIcon->sprite = ui->hintSprites[1];
    Invoke("HintBlinkOpen", 0.15f);
}

void ShowPrize::HintBlinkOpen() {
    UiManager* ui = UiManager::Instance();
    if (hintIcon && ui && !ui->hintSprites.empty()) hintIcon->sprite = ui->hintSprites[0];
    const Vector3 limits = ui ? ui->blinkIntervals : Vector3{0.07f, 1.5f, 2.0f};
    const float limit = std::array<float, 3>{limits.x, limits.y, limits.z}[std::uniform_int_distribution<int>(0, 2)(Random())];
    // The wait lies between 1 s and the limit drawn. Limits can be on either side of 1, hence min
    // and max: 0.07 gives 0.07 to 1 s, 1.5 gives 1 to 1.5 s.
    Invoke("HintBlinkShut", std::uniform_real_distribution<float>(std::min(1.0f, limit), std::max(1.0f, limit))(Random()));
}

// Also copes with a viewer that is not open: the control mode and the UI state are restored only
// if it was showing, as modeBefore means nothing otherwise.
void ShowPrize::Close() {
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    const bool wasShowing = isShowing;
    if (gm && gm->gameScreen == 2 && gm->currentMachine) gm->currentMachine->gameObject().SetActive(true);
    // The hint is switched on for a prize just won, so its being active tells that the top coin
    // state and the icons have to be put back.
    if (hint && hint->activeSelf()) {
        if (ui) {
            ui->SetTopCoinState(1, false);
            ui->backKeyBlocked = false;
        }
        SetShown(hint, false);
        SetShown(newIcons[0], false);
        SetShown(newIcons[1], false);
        spinNewIcon = false;
    }
    CancelInvoke();
    // Stopped before the photo and the model are let go, so that the routine cannot resume and
    // open the share popup over a closed viewer.
    Routines::Kill(photoRoutine_);
    photoRunning = false;
    StopBackgroundScroll();
    if (wasShowing)
        if (ControlManager* controls = ControlManager::Instance()) controls->SetControlMode(modeBefore);
    if (ControlManager* controls = ControlManager::Instance()) {
        if (controls->previewRig) controls->previewRig->SetActive(false);
        if (previewScreen) controls->ReleasePreviewScreen(*previewScreen);
    }
    if (backdrop) backdrop->SetActive(false);
    photo = nullptr;
    // Has to come before previewT is cleared, because it finds the model through it.
    HideModel();
    previewT = nullptr;
    gameObject().SetActive(false);
    isShowing = false;
    prize = -1;
    if (ui) {
        if (wasShowing) ui->ResolveBackUiState();
        ui->inputEnabled = true;
    }
}

void ShowPrize::TakePhoto() {
    if (!isShowing || photoRunning) {
        if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = true;
        return;
    }
    // Set before the routine starts, so a second press during the shot ends in the branch above.
    photoRunning = true;
    photoRoutine_ = Routines::Start(PhotoRoutine(), Phase::Fixed, *this, "photo");
}

// Draws the model once into a target of its own, copies the middle square into a texture and opens
// the share popup with it. The backdrop is on just for that one render.
Routine ShowPrize::PhotoRoutine() {
    UiManager* ui = UiManager::Instance();
    ControlManager* controls = ControlManager::Instance();
    Camera* camera = controls ? controls->previewCamera.get() : nullptr;
    if (backdropMaterial && ui) backdropMaterial->SetColor("_Color", ui->PaletteColor(std::uniform_int_distribution<int>(21, 23)(Random())));
    if (backdrop) backdrop->SetActive(true);

    auto target = std::make_shared<RenderTexture>(kTargetWidth, kTargetHeight, 24);
    auto picture = std::make_shared<Texture>(static_cast<int>(photoSize.x), static_cast<int>(photoSize.y), "ShareImage");
    picture->mipmaps = false;
    bool taken = false;
    RenderTexturePtr shown;
    if (camera) {
        // Kept so that the viewer's own picture can be put back on the camera after the shot.
        shown = camera->targetTexture;
        camera->targetTexture = target;
        taken = camera->Render();
    }
    if (backdrop) backdrop->SetActive(false);
    // The square in the middle of the target.
    const RectInt square{(kTargetWidth - picture->width()) / 2, (kTargetHeight - picture->height()) / 2, picture->width(),
                         picture->height()};
    // Pixels are read only after a successful render. The square is centred: a target 1000 wide
    // and a photo 600 wide would give a left edge of 200.
    taken = taken && target->ReadPixels(square, *picture, 0, 0);
    target->Release();
    // The camera goes back to the picture that the viewer shows.
    if (camera) camera->targetTexture = shown;

    if (!taken) {
        // No renderer (a run without a window): there is no picture to share, and the
        // player is told so instead of being shown an empty one.
        Log::Warning("the prize photo could not be taken: nothing draws in this run");
        // The routine ends here with the model still in view, so the flag is cleared and input
        // given back for another try.
        photoRunning = false;
        if (ServiceMessage* message = ServiceMessage::Require()) {
            const int L = GameManager::Instance() ? GameManager::Instance()->user.language : language;
            message->Show(std::string(ServiceTexts::Text(ServiceTexts::Key::PictureNotTaken, L)), "");
        }
        if (ui) ui->inputEnabled = true;
        co_return;
    }
    picture->Apply();
    photo = picture;
    if (previewT) previewT->gameObject().SetActive(false);
    co_await NextStep{};

    photoRunning = false;
    // The viewer's state is checked again, because it may have changed during the wait of one
    // step.
    if (!isShowing) co_return;
    if (controls && controls->previewRig) controls->previewRig->SetActive(false);
    SetShown(root, false);
    SubPopupMaker* popup = Popup(ui);
    if (!popup) {
        // With no popup to show the photo, the model hidden above is popped in again.
        RefreshPreview();
        co_return;
    }
    popup->photo = Sprite::Create(photo, "ShareImage");
    popup->Show(kSharePopup);
}

// Works on the photo kept from the last shot; Close clears it, so a call after that does nothing.
void ShowPrize::SharePhoto() {
    if (!photo) return;
    if (GameManager* gm = GameManager::Instance()) gm->ShareScreenshot(photo->EncodePng());
}

// Returns from a dialog to the viewer. If the save entry cannot be found, the last known count
// stays.
void ShowPrize::RefreshPreview() {
    if (!isShowing) return;
    // The copies may have gone while the dialog was up.
    SaveMachineData* d = CurrentData();
    if (d && prize >= 0 && static_cast<size_t>(prize) < d->collectionCount.size()) count = d->collectionCount[static_cast<size_t>(prize)];
    if (countText) countText->SetText(std::to_string(count));
    if (!won) SetExchangeEnabled(count > 0);
    PopInModel();
}

void ShowPrize::OnExchangeButton() {
    UiManager* ui = UiManager::Instance();
    SubPopupMaker* popup = Popup(ui);
    if (count <= 0 || !popup) {
        if (ui) ui->inputEnabled = true;
        return;
    }
    if (ControlManager* controls = ControlManager::Instance(); controls && controls->previewRig) controls->previewRig->SetActive(false);
    SetShown(root, false);
    // The popup gets the rank, not the prize number, together with the number of copies. Nothing
    // is taken from the save yet.
    popup->itemIndex = rank;
    popup->amount = count;
    popup->Show(kExchangePopup);
}

// Gives up all copies at once, so 3 copies become 0. The count in the viewer drops too, which
// makes a repeated call return early.
void ShowPrize::ExchangeCollection() {
    SaveMachineData* d = CurrentData();
    if (count <= 0 || !d || prize < 0 || static_cast<size_t>(prize) >= d->collectionCount.size()) return;
    // The prize stays in the book, with no copies.
    d->collectionCount[static_cast<size_t>(prize)] = 0;
    count = 0;
    SetExchangeEnabled(false);
    if (countText) countText->SetText("0");
    UiManager* ui = UiManager::Instance();
    // The book is addressed by the cell the viewer was opened from, while the save entry above
    // goes by prize.
    if (ui && ui->prizes) ui->prizes->SetCollectionCountZero(cellIndex);
    if (ui) ui->saveOnClose = true;
}

}  // namespace Nabtopia::Game
