/*
 * Runs one tutorial overlay from showing to removal, with kind choosing its texts, its motion and
 * the player flag it sets. Enabling the object calls Show, which resets the pages and buttons and
 * fades in; NextPage and PreviousPage keep the page, the first and last flags and the buttons in
 * step. Close fades out and leads to OnFaded, which records the guide as seen, gives input and the
 * back key back and destroys the object. Input is a switch shared through UiManager, so each path
 * that turns it off must lead to one that turns it on.
 */
#include "ui/Guide.h"

#include <algorithm>

#include "core/GameManager.h"
#include "localization/LocalizeTextManager.h"
#include "platform/anim/Tween.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
// Also the length of the panel's slide, so slide and fade take equally long.
constexpr float kFadeSeconds = 0.2f;
constexpr float kPageTurnSeconds = 0.3f;
constexpr int kSlotReward = 35;

User* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? &gm->user : nullptr;
}

void SetInput(bool on) {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = on;
}
}  // namespace

// EnableBackKey is listed because Invoke and CancelInvoke find it by this name; the strings must
// stay the same.
void Guide::Describe(Fields<Guide>& f) {
    f.Field("kind", &Guide::kind)
        .Field("pages", &Guide::pages)
        .Field("buttons", &Guide::buttons)
        .Field("texts", &Guide::texts)
        .Field("panel", &Guide::panel)
        .Field("group", &Guide::group)
        .Method("EnableBackKey", &Guide::EnableBackKey);
}

// Without a player the guide counts as not seen. The default case serves kind 3.
bool Guide::Seen() const {
    const User* u = Player();
    if (!u) return false;
    switch (kind) {
    case 0: return u->prizeShopTutorial;
    case 1: return u->exchangeCoinTutorial;
    case 2: return u->tutorial;
    default: return u->control02Tutorial;
    }
}

// The shell creates the guide hidden; showing its object shows the guide.
void Guide::OnEnable() {
    // A group set in the data file wins; otherwise the one on the guide's own object is used, if
    // there is one.
    if (!group) group = GetComponent<CanvasGroup>();
    Show();
}

// A guide may have fewer buttons than four, so a missing one is skipped. Only the upper end is
// checked: i must not be negative.
void Guide::ShowButton(int i, bool on) {
    if (i < static_cast<int>(buttons.size()) && buttons[static_cast<size_t>(i)])
        buttons[static_cast<size_t>(i)]->gameObject().SetActive(on);
}

// Moves the button sideways only and keeps its height; the second number of a buttonSlots entry is
// not used here.
void Guide::SetButtonX(int i, float x) {
    if (i >= static_cast<int>(buttons.size()) || !buttons[static_cast<size_t>(i)]) return;
    RectTransform& r = *buttons[static_cast<size_t>(i)];
    r.SetAnchoredPosition({x, r.anchoredPosition.y});
}

void Guide::ShowPage(int i, bool on) {
    if (i >= 0 && i < pageCount() && pages[static_cast<size_t>(i)]) pages[static_cast<size_t>(i)]->SetActive(on);
}

// Resets everything a previous showing may have changed, closing_ included, before any motion
// starts.
void Guide::Show() {
    UiManager* ui = UiManager::Instance();
    closing_ = false;
    SetLocalizedTexts();
    page = 0;
    onFirstPage = true;
    onLastPage = false;
    for (int i = 0; i < pageCount(); ++i) ShowPage(i, i == 0);
    ShowButton(2, false);
    ShowButton(3, false);
    ShowButton(1, true);
    // Must follow the three button defaults above, because a guide of one page overrides them.
    SetDoneLook(Seen());
    // Input stays off during the fade, so no press reaches a half-shown guide; the fade's end
    // turns it on.
    SetInput(false);
    if (ui) {
        // A guide keeps the back key while it shows; the press that may have opened it
        // must not free the key 0.2 s later.
        ui->backKeyBlocked = true;
        ui->CancelInvoke("EnableBackKey");
        ui->SetTopCoinState(kind == 1 ? 4 : 0, false);
    }
    const float shift = ui ? ui->pageShift : 800.0f;
    if (panel && kind <= 1) {
        // The tween keeps its own reference and tests it at each step, so a panel that has gone is
        // skipped.
        Ref<RectTransform> p = panel;
        panel->SetAnchoredPosition({-shift, panel->anchoredPosition.y});
        auto move = Tweens::Value(gameObject(), -shift, 0.0f, kFadeSeconds).OnUpdate([p](float v) {
            if (p) p->SetAnchoredPosition({v, p->anchoredPosition.y});
        });
        if (ui && ui->easeCurves.size() > 4) move.SetEase(ui->easeCurves[4]);
        else move.SetEase(Ease::OutCubic);
    }
    // With no group there is no fade to wait for, so input has to come back here.
    if (!group) {
        SetInput(true);
        return;
    }
    group->SetAlpha(0);
    // Kind 3 waits 0.2 s first, so its input returns after about 0.4 s instead of 0.2 s.
    Tweens::Alpha(*group, 1.0f, kFadeSeconds)
        .SetEase(Ease::InOutSine)
        .SetDelay(kind == 3 ? 0.2f : 0.0f)
        .OnComplete([] { SetInput(true); });
}

// Text i takes row i of the kind's grid, and texts beyond the grid's last row are emptied. Without
// the word table or a player the texts stay as they are.
void Guide::SetLocalizedTexts() {
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    const User* u = Player();
    UiManager* ui = UiManager::Instance();
    if (!words || !u) return;
    // Keeps the column inside the five languages: 7 becomes 4 and -1 becomes 0.
    const int L = std::clamp(u->language, 0, 4);
    const FontPtr font = ui ? ui->FontFor(L) : nullptr;
    for (size_t i = 0; i < texts.size(); ++i) {
        Text* t = texts[i].get();
        if (!t) continue;
        const int row = static_cast<int>(i);
        std::string s;
        switch (kind) {
        case 0: s = row < 17 ? words->missionSlotGuideTexts(row, L) : ""; break;
        case 1: s = row < 12 ? words->exchangeGuideTexts(row, L) : ""; break;
        case 2: s = row < 16 ? words->controlGuideTexts(row, L) : ""; break;
        default: {
            // Kind 3 has no grid of its own: its three texts borrow rows 0, 1 and 14 of the
            // control guide.
            const int rows[3] = {0, 1, 14};
            s = row < 3 ? words->controlGuideTexts(rows[row], L) : "";
            break;
        }
        }
        t->SetText(s);
        if (font) t->font = font;
    }
}

// Sets the buttons for the first page, both in Show and when PreviousPage returns there. A player
// who has seen the guide gets the close button at once; for a new one the next button moves to x =
// 0 and no close button is shown.
void Guide::SetDoneLook(bool seen) {
    ShowButton(0, false);
    // A single page ends where it starts: only Done.
    if (pageCount() <= 1) {
        ShowButton(1, false);
        ShowButton(3, false);
        ShowButton(2, true);
        onLastPage = true;
        return;
    }
    if (seen) ShowButton(3, true);
    else SetButtonX(1, buttonSlots[kind == 2 ? 3 : 1][0]);
}

// Turns one page forward. On the last page nothing changes, but EnableBackKey is still scheduled,
// so input that is off comes back after 0.3 s either way.
void Guide::NextPage() {
    if (closing_) return;
    const int last = std::max(pageCount() - 1, 0);
    const int from = page;
    // With 3 pages, page 2 gives clamp(3, 0, 2) = 2 and so no turn; with no pages last is 0 and
    // page stays 0.
    page = std::clamp(page + 1, 0, last);
    if (page != from) {
        // Leaving the first page brings in the previous button, hides close and moves next aside
        // to x = 153.
        if (onFirstPage) {
            onFirstPage = false;
            ShowButton(0, true);
            const bool closeShown = buttons.size() > 3 && buttons[3] && buttons[3]->gameObject().activeSelf();
            if (closeShown) ShowButton(3, false);
            SetButtonX(1, buttonSlots[kind == 2 ? 2 : 0][0]);
        }
        ShowPage(from, false);
        ShowPage(page, true);
        if (page == last) {
            onLastPage = true;
            ShowButton(1, false);
            ShowButton(2, true);
        }
    }
    Invoke("EnableBackKey", kPageTurnSeconds);
}

void Guide::PreviousPage() {
    if (closing_) return;
    const int from = page;
    page = std::clamp(page - 1, 0, std::max(pageCount() - 1, 0));
    if (page != from) {
        // Undoes the swap of next for done before the page changes. In a guide of two pages this
        // and the first-page step below both run.
        if (onLastPage) {
            onLastPage = false;
            ShowButton(2, false);
            ShowButton(1, true);
        }
        ShowPage(from, false);
        ShowPage(page, true);
        if (page == 0) {
            SetDoneLook(Seen());
            onFirstPage = true;
        }
    }
    Invoke("EnableBackKey", kPageTurnSeconds);
}

void Guide::EnableBackKey() { SetInput(true); }

// closing_ lets only the first call through and also stops page turns during the fade.
void Guide::Close() {
    if (closing_) return;
    closing_ = true;
    SetInput(false);
    // A page turn made just before would otherwise switch input on again in the middle of the
    // fade.
    CancelInvoke("EnableBackKey");
    UiManager* ui = UiManager::Instance();
    const float shift = ui ? ui->pageShift : 800.0f;
    if (panel && kind <= 1) {
        Ref<RectTransform> p = panel;
        auto move = Tweens::Value(gameObject(), 0.0f, shift, kFadeSeconds).OnUpdate([p](float v) {
            if (p) p->SetAnchoredPosition({v, p->anchoredPosition.y});
        });
        if (ui && ui->easeCurves.size() > 5) move.SetEase(ui->easeCurves[5]);
        else move.SetEase(Ease::InCubic);
    }
    Ref<Guide> self = this;
    // Without a group the guide finishes at once, and the slide started above is not waited for.
    if (!group) {
        OnFaded();
        return;
    }
    group->SetAlpha(1);
    // The reference is tested at the end of the fade, as the guide may have been destroyed by
    // then.
    Tweens::Alpha(*group, 0.0f, kFadeSeconds).SetEase(Ease::InOutSine).OnComplete([self] {
        if (self) self->OnFaded();
    });
}

void Guide::OnFaded() {
    UiManager* ui = UiManager::Instance();
    GameManager* gm = GameManager::Instance();
    User* u = Player();
    // Read before the flag is set below; afterwards Seen() would be true and the save, the info
    // button and the reward would all be skipped.
    const bool firstTime = !Seen();
    if (ui) {
        Ref<GameObject>* field = kind == 0   ? &ui->missionSlotGuide
                                 : kind == 1 ? &ui->exchangeCoinGuide
                                 : kind == 2 ? &ui->control01Guide
                                             : &ui->control02Guide;
        // Clears the shell's reference only if it still points to this guide, so a newer copy is
        // not forgotten.
        if (field->get() == &gameObject()) *field = nullptr;
    }
    if (u) {
        switch (kind) {
        case 0: u->prizeShopTutorial = true; break;
        case 1: u->exchangeCoinTutorial = true; break;
        case 2: u->tutorial = true; break;
        default: u->control02Tutorial = true; break;
        }
    }
    // Kept at once: a guide seen is not shown again after the game was stopped.
    if (firstTime && gm) gm->SaveUser(false);
    if (ui) {
        if (kind == 1 && firstTime) {
            ui->saveOnClose = true;
            // Seen once, the guide is one tap away on the prizes page.
            ui->SetInfoButtonVisible(true);
        }
        ui->SetTopCoinState(kind == 0 ? 0 : kind == 1 ? 3 : 1, false);
        ui->backKeyBlocked = false;
        ui->inputEnabled = true;
    }
    // The first close of the mission-slot guide pays its reward.
    if (kind == 0 && firstTime)
        if (SubPopupMaker* popup = SubPopupMaker::Instance()) popup->Show(kSlotReward);
    Destroy(&gameObject());
}

}  // namespace Nabtopia::Game
