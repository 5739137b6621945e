/*
 * Runs the prize screen of the current machine: a shop page of rows to buy, a book page of
 * collected prizes, tabs and a name label. Init builds one pool of rows and cells, large enough
 * for the biggest machine, and must come first. Refresh fills the pool in full when builtFor says
 * it shows another machine, and otherwise updates only what changed. pageOfMachine remembers the
 * open page per machine. Page switches and unlocks turn input off at their start and on again at
 * every exit; ShopPurchase supplies the machine, the save data and the payment.
 */
#include "missions/Prizes.h"

#include <algorithm>
#include <string>

#include "controls/NabTopiaButton.h"
#include "core/FxManager.h"
#include "core/GameManager.h"
#include "core/SaveMachineData.h"
#include "core/SoundManager.h"
#include "localization/LocalizeTextManager.h"
#include "machine/ClawMachine.h"
#include "missions/MissionMaker.h"
#include "missions/PrizeIcon.h"
#include "missions/PrizeMissionSlot.h"
#include "missions/ShopGrid.h"
#include "missions/ShopPurchase.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Sprite.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

constexpr int kSelectedTabColour = 7;
constexpr int kOtherTabColour = 9;
const std::string kZero = "0";

// An index outside the list reads as false, so a save list shorter than the prize table simply
// means not set.
bool Flag(const std::vector<bool>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) && v[static_cast<size_t>(i)]; }
// Limits the figure to 0 to 999 for the cell: 1200 shows as 999 and a missing entry as 0.
int Count(const std::vector<int32_t>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? std::clamp(v[static_cast<size_t>(i)], 0, 999) : 0;
}

// Null when either the path or the component is absent; the results are stored as they are and
// tested where they are used.
template <class T>
T* Part(GameObject& root, std::string_view path) {
    GameObject* o = root.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

void SetInput(bool on) {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = on;
}

// White stands in while there is no UiManager.
Color Palette(int index) {
    UiManager* ui = UiManager::Instance();
    return ui ? ui->PaletteColor(index) : Color{1, 1, 1, 1};
}

// Sprite k of a prize's icons in its table (0 the book, 1 the mission display, 2 the shop
// when bought, 3 the shop when locked).
SpritePtr PrizeIcon(const ClawMachine& machine, int prize, int k) { return PrizeIconSprite(machine, prize, k); }

}  // namespace

void Prizes::Describe(Fields<Prizes>& f) { f.Field("tabNewBadges", &Prizes::tabNewBadges); }

// Gives 0 without a GameManager, which need not be a valid index, so callers check it against
// their own lists.
int Prizes::CurrentMachineId() const {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->user.currMachineId : 0;
}

// Sizes everything from the GameManager's machine list, so that list has to be filled before this
// runs.
void Prizes::Init() {
    GameManager* gm = GameManager::Instance();
    const size_t machineCount = gm ? gm->machines.size() : 0;
    // Each machine starts on page 0, the shop, with nothing built yet.
    pageOfMachine.assign(machineCount, 0);
    builtFor.assign(machineCount, false);
    maxPrizes = 0;
    // The pool is shared by all machines, so the longest prize table sets its size. Tables of 8,
    // 12 and 10 prizes give 12 rows and 12 cells; a smaller machine leaves the last ones hidden.
    if (gm)
        for (const ClawMachineInfo& info : gm->machines)
            if (info.clawMachine) maxPrizes = std::max(maxPrizes, static_cast<int>(info.clawMachine->prizes.size()));

    GameObject& self = gameObject();
    subtitle = Part<Text>(self, "Top/Image_Subtitle/Text_Subtitle");
    scroll = Part<ScrollRect>(self, "Scroll View");
    GameObject* viewport = self.Find("Scroll View/Viewport");
    GameObject* tapButtons = self.Find("Top/TapButton");
    pages.clear();
    tabs.clear();
    tabNewBadges.clear();
    const float height = UiManager::GetGridContentHeight(maxPrizes);
    for (int i = 0; viewport && i < viewport->childCount(); ++i) {
        GameObject* page = viewport->GetChild(i);
        pages.push_back({page, page->rectTransform()});
        page->rectTransform()->SetSizeDelta({720, height});
        page->SetActive(false);
        GameObject* tab = tapButtons && i < tapButtons->childCount() ? tapButtons->GetChild(i) : nullptr;
        UiButton b;
        if (tab) {
            b = {tab->GetComponent<Image>(), Part<Text>(*tab, "Text_Label"), tab->rectTransform()};
            tabNewBadges.push_back(tab->FindChild("Image_Icon_New"));
        }
        // Added even when the tab is absent, so that tabs[i] always belongs to pages[i].
        tabs.push_back(b);
    }

    // Without this prefab labelT stays empty and ShowNameLabelRoutine ends at its first check.
    if (const GameObject* tpl = Resources::Load("Prefabs/Ui/Prizes_NameLabel")) {
        GameObject* top = self.Find("Top");
        GameObject* label = Instantiate(*tpl, top ? top : &self);
        nameLabel.labelT = label->rectTransform();
        nameLabel.bodyT = label->childCount() > 0 ? label->GetChild(0)->rectTransform() : nullptr;
        if (nameLabel.bodyT) {
            nameLabel.texts[0] = Part<Text>(nameLabel.bodyT->gameObject(), "Text_Name01");
            nameLabel.texts[1] = Part<Text>(nameLabel.bodyT->gameObject(), "Text_Name02");
        }
        label->SetActive(false);
    }
    if (UiManager* ui = UiManager::Instance())
        nameLabel.dialogueButton = ui->gameObject().Find("Canvas_MainMenu/Image_DialogueButton");
    // Stays off until the label has finished opening; ShowNameLabelRoutine turns it on and
    // CloseNameLabel off.
    if (nameLabel.dialogueButton) nameLabel.dialogueButton->SetActive(false);

    const GameObject* rowTpl = Resources::Load("Prefabs/Ui/Prizes_List");
    const GameObject* cellTpl = Resources::Load("Prefabs/Ui/Prizes_Collection");
    const GameObject* emptyTpl = Resources::Load("Prefabs/Ui/Prizes_Collection_Empty");
    // Page 0 is the shop and page 1 the book. Rows and cells are created under each page's first
    // child, the same object that LayoutPages arranges.
    GameObject* shop = pages.size() > 0 && pages[0].go->childCount() > 0 ? pages[0].go->GetChild(0) : nullptr;
    GameObject* book = pages.size() > 1 && pages[1].go->childCount() > 0 ? pages[1].go->GetChild(0) : nullptr;
    // Sized in full even if a prefab is absent: indexing by prize then stays within range and only
    // the references inside are empty.
    lists.assign(static_cast<size_t>(maxPrizes), {});
    collections.assign(static_cast<size_t>(maxPrizes), {});
    for (int i = 0; i < maxPrizes; ++i) {
        if (rowTpl && shop) {
            GameObject* row = Instantiate(*rowTpl, shop);
            row->SetName("Prizes_List" + std::to_string(i));
            PrizeList& r = lists[static_cast<size_t>(i)];
            r.listT = row->rectTransform();
            r.newGo = row->FindChild("Image_New");
            // Entry 0 is the part shown for an unlocked prize and entry 1 the one for a locked
            // prize; text below keeps the same order.
            r.buttonGo = {row->FindChild("Button_Unlock"), row->FindChild("Button_Lock")};
            r.icon = Part<Image>(*row, "Image_Icon_Prize");
            r.text = {Part<Text>(*row, "Button_Unlock/Text_Label"), Part<Text>(*row, "Button_Lock/Text_Price")};
            // The row and its lock button both carry the prize index, so a press on either can be
            // traced to the same prize.
            if (auto* b = row->GetComponent<NabTopiaButton>()) b->index = i;
            if (r.buttonGo[1])
                if (auto* b = r.buttonGo[1]->GetComponent<NabTopiaButton>()) b->index = i;
            row->SetActive(false);
        }
        if (cellTpl && book) {
            GameObject* cell = Instantiate(*cellTpl, book);
            cell->SetName("Prizes_Collection" + std::to_string(i));
            Collection& c = collections[static_cast<size_t>(i)];
            c.prizeGo = cell;
            c.newGo = cell->FindChild("Image_New");
            c.button = cell->GetComponentInChildren<NabTopiaButton>(true);
            c.icon = {Part<Image>(*cell, "Image_Icon_Prize"), Part<Image>(*cell, "Image_Icon_Rank")};
            c.countText = {Part<Text>(*cell, "Image_Background/Text_Label"), Part<Text>(*cell, "Image_Background/Text_Count")};
            if (c.button) c.button->subIndex = i;
            cell->SetActive(false);
        }
    }
    emptyCells.clear();
    for (int k = 0; emptyTpl && book && k < kEmptyCells; ++k) {
        GameObject* e = Instantiate(*emptyTpl, book);
        e->SetActive(false);
        emptyCells.push_back(e);
    }
    // Page 0 starts in view and the others wait one page shift to the right; 792 is the shift used
    // without a UiManager.
    for (size_t i = 0; i < pages.size(); ++i) {
        const float shift = UiManager::Instance() ? UiManager::Instance()->pageShift : 792.0f;
        pages[i].rectT->SetAnchoredPosition({i == 0 ? 0.0f : shift, 0});
    }
    initialized = true;
}

// The index must be valid for both the cells and the machine's prizes; Refresh sees to that by
// stopping at n.
void Prizes::ShowCollectionCell(int i, const ClawMachine& machine, const SaveMachineData& d) {
    Collection& c = collections[static_cast<size_t>(i)];
    if (!c.prizeGo) return;
    c.prizeGo->SetActive(true);
    if (c.button) c.button->index = i;
    if (c.icon[0]) {
        c.icon[0]->sprite = PrizeIcon(machine, i, 0);
        // Only with a sprite, since the native size is taken from the picture.
        if (c.icon[0]->sprite) c.icon[0]->SetNativeSize();
    }
    UiManager* ui = UiManager::Instance();
    const int rank = machine.prizes[static_cast<size_t>(i)].rank;
    // Ranks count from 1 and the icon list from 0, so rank 1 takes entry 0. A rank outside the
    // list leaves the icon as it was.
    if (c.icon[1] && ui && rank >= 1 && rank <= static_cast<int>(ui->rankIcons.size()))
        c.icon[1]->sprite = ui->rankIcons[static_cast<size_t>(rank - 1)];
    if (c.countText[1]) c.countText[1]->SetText(std::to_string(Count(d.collectionCount, i)));
}

void Prizes::Refresh() {
    GameManager* gm = GameManager::Instance();
    ClawMachine* machine = ShopPurchase::Machine();
    SaveMachineData* d = ShopPurchase::Data();
    const int m = CurrentMachineId();
    if (!gm || !machine || !d || m < 0 || m >= static_cast<int>(builtFor.size())) return;
    // Limited to the pool as well, in case the machine's table is longer than the largest one Init
    // saw.
    const int n = std::min(static_cast<int>(machine->prizes.size()), maxPrizes);
    const int shownPage = pageOfMachine[static_cast<size_t>(m)];

    // The pool still shows another machine, or nothing: hide all of it first, as the old machine
    // may have used more cells and rows than this one will.
    if (!builtFor[static_cast<size_t>(m)]) {
        for (Collection& c : collections)
            if (c.prizeGo) c.prizeGo->SetActive(false);
        for (auto& e : emptyCells)
            if (e) e->SetActive(false);
        for (PrizeList& r : lists)
            if (r.listT) r.listT->gameObject().SetActive(false);
        int j = 0;
        for (int i = 0; i < n; ++i) {
            if (!Flag(d->collection, i)) continue;
            ShowCollectionCell(i, *machine, *d);
            SetCollectionNewBadge(i, Flag(d->newCollection, i));
            ++j;
        }
        // Each collected prize takes the place of one empty cell: with 5 collected, empty cells 0
        // to 4 are hidden and the rest shown.
        for (int k = 0; k < static_cast<int>(emptyCells.size()); ++k)
            if (emptyCells[static_cast<size_t>(k)]) emptyCells[static_cast<size_t>(k)]->SetActive(k >= j);
        // The full build has just shown all collected prizes, so the partial update need not do it
        // again.
        gm->collectionGrew = false;
        std::vector<int> hits;
        for (int i = 0; i < n; ++i) {
            PrizeList& r = lists[static_cast<size_t>(i)];
            if (!r.listT) continue;
            r.listT->gameObject().SetActive(true);
            if (r.newGo) r.newGo->SetActive(Flag(d->newPrize, i));
            const Prize& p = machine->prizes[static_cast<size_t>(i)];
            // The price sits on the lock button, so an unlocked prize needs none.
            if (!p.unlock && r.text[1]) r.text[1]->SetText(std::to_string(p.price));
            SetRowLocked(i, !p.unlock, *machine);
            if (p.hitPrize) hits.push_back(i);
        }
        for (size_t k = 0; k < hits.size(); ++k)
            lists[static_cast<size_t>(hits[k])].listT->SetSiblingIndex(static_cast<int>(k));
        for (size_t i = 0; i < pages.size(); ++i) {
            const bool shown = static_cast<int>(i) == shownPage;
            pages[i].go->SetActive(shown);
            // The scroll view must be given the visible page as its content, or it would scroll a
            // hidden one.
            if (shown) {
                pages[i].rectT->SetAnchoredPosition({0, 0});
                if (scroll) scroll->content = pages[i].rectT;
            }
        }
        // Applied after the hit prizes were moved to the front. Moving one row shifts others, so
        // the direction of this loop, last prize to first, is part of the resulting order.
        for (int i = n - 1; i >= 0; --i)
            if (lists[static_cast<size_t>(i)].listT)
                lists[static_cast<size_t>(i)].listT->SetSiblingIndex(machine->prizes[static_cast<size_t>(i)].arrayNumber);
        // Only one machine can occupy the pool, so building machine 1 of three leaves false, true,
        // false, and going back to another one builds it again.
        for (size_t k = 0; k < builtFor.size(); ++k) builtFor[k] = static_cast<int>(k) == m;
    } else {
        if (shownPage >= 0 && shownPage < static_cast<int>(pages.size()))
            pages[static_cast<size_t>(shownPage)].rectT->SetAnchoredPosition({0, 0});
        // Just the labels are rewritten here; cells, order and badges stay as they are.
        if (gm->collectionCountChanged) {
            gm->collectionCountChanged = false;
            for (int i = 0; i < n; ++i)
                if (Text* t = collections[static_cast<size_t>(i)].countText[1].get())
                    t->SetText(std::to_string(Count(d->collectionCount, i)));
        }
        // A newly collected prize brings a further cell into view, so the empty cells are counted
        // again too.
        if (gm->collectionGrew) {
            gm->collectionGrew = false;
            int j = 0;
            for (int i = 0; i < n; ++i) {
                if (!Flag(d->collection, i)) continue;
                ShowCollectionCell(i, *machine, *d);
                // Only turns badges on; one that is already showing is not cleared here.
                if (Flag(d->newCollection, i)) SetCollectionNewBadge(i, true);
                ++j;
            }
            for (int k = 0; k < static_cast<int>(emptyCells.size()); ++k)
                if (emptyCells[static_cast<size_t>(k)]) emptyCells[static_cast<size_t>(k)]->SetActive(k >= j);
        }
    }
    SetTabColors(shownPage);
    SetSubtitleForPage(shownPage);
    // Comes last, when cells and rows have been shown, hidden and reordered, so that the grid is
    // laid out from the final set.
    LayoutPages();
}

// Arranges hidden pages too, so a page is in order before it slides in.
void Prizes::LayoutPages() {
    for (UiObject& page : pages)
        if (page.go && page.go->childCount() > 0)
            if (RectTransform* content = page.go->GetChild(0)->rectTransform()) ShopGrid::Layout(*content);
}

void Prizes::SetTabColors(int page) {
    if (page < 0 || page > 1) return;
    for (size_t i = 0; i < tabs.size() && i < 2; ++i)
        if (tabs[i].image) tabs[i].image->SetColor(Palette(static_cast<int>(i) == page ? kSelectedTabColour : kOtherTabColour));
}

// Changes only the row's look, the icon and which of the two buttons shows; the unlock itself is
// recorded by the caller.
void Prizes::SetRowLocked(int i, bool locked, const ClawMachine& machine) {
    if (i < 0 || i >= static_cast<int>(lists.size()) || i >= static_cast<int>(machine.prizes.size())) return;
    PrizeList& r = lists[static_cast<size_t>(i)];
    if (r.icon) {
        r.icon->sprite = PrizeIcon(machine, i, locked ? 3 : 2);
    }
    if (r.buttonGo[0]) r.buttonGo[0]->SetActive(!locked);
    if (r.buttonGo[1]) r.buttonGo[1]->SetActive(locked);
}

void Prizes::SetSubtitleForPage(int page) {
    LocalizeTextManager* loc = LocalizeTextManager::Instance();
    if (!subtitle || !loc || page < 0 || page > 1) return;
    subtitle->SetText(loc->listTitles(language, page == 0 ? 3 : 4));
}

void Prizes::SetLanguage(int shownLanguage, const FontPtr& font) {
    // Stored before the check below, so texts set later use the new language even if nothing can
    // be translated now.
    language = shownLanguage;
    LocalizeTextManager* loc = LocalizeTextManager::Instance();
    if (!loc) return;
    if (subtitle) subtitle->font = font;
    const int m = CurrentMachineId();
    // Follows the page the current machine has open, or page 0 if the machine index is not valid.
    SetSubtitleForPage(m >= 0 && m < static_cast<int>(pageOfMachine.size()) ? pageOfMachine[static_cast<size_t>(m)] : 0);
    // Covers the whole pool, hidden rows included, because Refresh sets prices but neither this
    // label nor the fonts.
    for (PrizeList& r : lists)
        if (r.text[0]) {
            r.text[0]->SetText(loc->customizeWords(language, 7));
            r.text[0]->font = font;
            if (r.text[1]) r.text[1]->font = font;
        }
    for (Collection& c : collections)
        if (c.countText[0]) {
            c.countText[0]->SetText(loc->popupMessages(17, language));
            c.countText[0]->font = font;
            if (c.countText[1]) c.countText[1]->font = font;
        }
    for (size_t i = 0; i < tabs.size() && i < 2; ++i)
        if (tabs[i].text) {
            tabs[i].text->SetText(loc->customizeWords(language, i == 0 ? 3 : 4));
            tabs[i].text->font = font;
        }
    // Only the font changes here; the words depend on the prize and are set when the label opens.
    for (auto& t : nameLabel.texts)
        if (t) t->font = font;
}

void Prizes::SwitchPage(int page) { Routines::Start(SwitchPageRoutine(page), Phase::Fixed, *this); }

Routine Prizes::SwitchPageRoutine(int page) {
    // Off for the whole slide, so that a second tap cannot start another one halfway.
    SetInput(false);
    const int m = CurrentMachineId();
    if (m < 0 || m >= static_cast<int>(pageOfMachine.size()) || page < 0 || page >= static_cast<int>(pages.size())) {
        SetInput(true);
        co_return;
    }
    const int old = pageOfMachine[static_cast<size_t>(m)];
    // A tap on the open page moves nothing and only gives input back after a short pause.
    if (old == page) {
        co_await WaitForSeconds(0.2f);
        SetInput(true);
        co_return;
    }
    const float shift = UiManager::Instance() ? UiManager::Instance()->pageShift : 792.0f;
    // A higher page comes in from the right. From 0 to 1 the sign is 1: the new page starts at
    // +792 (with the default shift) and the old one leaves to -792; going back mirrors both.
    const float sign = old < page ? 1.0f : -1.0f;
    SetTabColors(page);
    SetSubtitleForPage(page);
    // Copied, not referenced, so that refilling pages during the waits cannot leave a dangling
    // reference; the copies are tested again before use.
    UiObject next = pages[static_cast<size_t>(page)];
    UiObject prev = pages[static_cast<size_t>(old)];
    next.go->SetActive(true);
    if (scroll) scroll->content = next.rectT;
    next.rectT->SetAnchoredPosition({sign * shift, 0});
    // The incoming page is arranged while it is still outside the view, before the slide begins.
    LayoutPages();
    co_await WaitForSeconds(0.1f);
    if (next.rectT) Tweens::MoveAnchoredX(*next.rectT, 0, 0.35f).SetEase(Ease::OutQuint);
    if (prev.rectT) Tweens::MoveAnchoredX(*prev.rectT, -sign * shift, 0.35f).SetEase(Ease::OutQuint);
    co_await WaitForSeconds(0.35f);
    // Hidden only once the 0.35 s slide is over, or it would vanish while still in view.
    if (prev.go) prev.go->SetActive(false);
    // Recorded for the machine the switch began on, even if the current machine has changed during
    // the waits.
    pageOfMachine[static_cast<size_t>(m)] = page;
    co_await WaitForSeconds(0.2f);
    SetInput(true);
}

void Prizes::ClearPrizeNewBadge(int prize) {
    SaveMachineData* d = ShopPurchase::Data();
    // Flag also rejects an index outside newPrize, which keeps the write below in range. A prize
    // already seen ends here, so the badges are refreshed only on a real change.
    if (!d || !Flag(d->newPrize, prize)) return;
    d->newPrize[static_cast<size_t>(prize)] = false;
    if (prize < static_cast<int>(lists.size()) && lists[static_cast<size_t>(prize)].newGo)
        lists[static_cast<size_t>(prize)].newGo->SetActive(false);
    if (UiManager* ui = UiManager::Instance()) ui->RefreshNewBadges(2);
}

// Opens the label over a prize's row. It never turns input off itself but leaves it on at both
// exits, so a caller may turn it off beforehand.
Routine Prizes::ShowNameLabelRoutine(int prize) {
    UiManager* ui = UiManager::Instance();
    ClawMachine* machine = ShopPurchase::Machine();
    if (!ui || !machine || prize < 0 || prize >= static_cast<int>(lists.size()) || !nameLabel.labelT) {
        SetInput(true);
        co_return;
    }
    // CloseNameLabel undoes this by restoring the previous state, so the two have to come in
    // pairs.
    ui->SetUiState(UiState::PrizeDetail);
    ClearPrizeNewBadge(prize);
    if (LocalizeTextManager* loc = LocalizeTextManager::Instance()) {
        const int m = machine->machineInfo.machineId;
        if (nameLabel.texts[0]) nameLabel.texts[0]->SetText(loc->prizeNames(m, prize, language));
        if (nameLabel.texts[1]) nameLabel.texts[1]->SetText(loc->prizeCaptions(m, prize, language));
    }
    if (RectTransform* row = lists[static_cast<size_t>(prize)].listT.get()) nameLabel.labelT->SetPosition(row->position());
    // Later siblings are drawn on top, so the label covers the rows around it.
    nameLabel.labelT->SetAsLastSibling();
    // Shrunk before it is activated, otherwise it could flash at full size before the scaling
    // starts.
    if (nameLabel.bodyT) nameLabel.bodyT->SetLocalScale(Vector3::Zero());
    nameLabel.labelT->gameObject().SetActive(true);
    if (nameLabel.bodyT) {
        auto tween = Tweens::Scale(*nameLabel.bodyT, Vector3::One(), 0.2f);
        if (!ui->easeCurves.empty()) tween.SetEase(ui->easeCurves[0]);
    }
    // As long as the scaling takes, so that the button and input come on when the label is fully
    // open.
    co_await WaitForSeconds(0.2f);
    if (nameLabel.dialogueButton) nameLabel.dialogueButton->SetActive(true);
    SetInput(true);
}

void Prizes::CloseNameLabel() {
    // Keeps a second close from restoring the UI state twice.
    if (!NameLabelOpen()) return;
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(5);
    if (UiManager* ui = UiManager::Instance()) ui->RestorePreviousUiState();
    if (nameLabel.dialogueButton) nameLabel.dialogueButton->SetActive(false);
    nameLabel.labelT->gameObject().SetActive(false);
    SetInput(true);
}

void Prizes::OnLockedPrize(int prize) {
    ClawMachine* machine = ShopPurchase::Machine();
    if (!machine || prize < 0 || prize >= static_cast<int>(machine->prizes.size())) {
        SetInput(true);
        return;
    }
    // Tapping the prize counts as having seen it, whether or not it is bought afterwards.
    ClearPrizeNewBadge(prize);
    // Nothing is paid or unlocked here; the offer only receives the price and the prize index.
    ShopPurchase::Offer(machine->prizes[static_cast<size_t>(prize)].price, prize);
}

void Prizes::MakeUnlockRoutine(int prize) { Routines::Start(UnlockPrizeRoutine(prize), Phase::Fixed, *this); }

Routine Prizes::UnlockPrizeRoutine(int prize) {
    SetInput(false);
    // Held as a Ref and tested again after the waits, because the machine may be gone by then.
    Ref<ClawMachine> machine = ShopPurchase::Machine();
    SaveMachineData* d = ShopPurchase::Data();
    GameManager* gm = GameManager::Instance();
    if (!machine || !d || !gm || prize < 0 || prize >= static_cast<int>(machine->prizes.size())) {
        SetInput(true);
        co_return;
    }
    Prize& p = machine->prizes[static_cast<size_t>(prize)];
    // The dialog was answered a while ago: pay only what is still owed and affordable.
    if (!ShopPurchase::Pay(p.price, p.unlock || Flag(d->prizeUnlock, prize))) {
        SetInput(true);
        co_return;
    }
    co_await WaitForSeconds(0.2f);
    // The routine keeps the machine and entry it paid for, even if a load replaced the user.
    if (machine) machine->prizes[static_cast<size_t>(prize)].unlock = true;
    // Grown only as far as needed: with 4 entries and prize 6 the list becomes 7 long, the gap
    // filled with false.
    if (static_cast<int>(d->prizeUnlock.size()) <= prize) d->prizeUnlock.resize(static_cast<size_t>(prize) + 1, false);
    d->prizeUnlock[static_cast<size_t>(prize)] = true;
    // The reels may show it from now on; a prize the reels already list (its row came
    // back with a load) gets no second row.
    UiManager* ui = UiManager::Instance();
    if (ui && ui->missionMaker && machine) {
        const int m = machine->machineInfo.machineId;
        auto& slots = ui->missionMaker->slotMachines;
        if (m >= 0 && m < static_cast<int>(slots.size()))
            if (PrizeMissionSlot* slot = slots[static_cast<size_t>(m)].missionSlotScript.get()) {
                // rows lists what the reels know and newRows what still needs building. Entering
                // the prize in both keeps CollectNewUnlocks from queueing it again, while
                // AddNewRows later creates the actual rows.
                if (std::find(slot->rows.begin(), slot->rows.end(), prize) == slot->rows.end()) {
                    slot->rows.push_back(prize);
                    if (std::find(slot->newRows.begin(), slot->newRows.end(), prize) == slot->newRows.end())
                        slot->newRows.push_back(prize);
                }
            }
    }
    if (ui) ui->saveOnClose = true;
    // Follows the recorded unlock, so the save includes it, and precedes the effects, so the
    // purchase does not depend on the animation finishing.
    ShopPurchase::Save();
    co_await WaitForSeconds(0.7f);
    if (prize < static_cast<int>(lists.size()) && lists[static_cast<size_t>(prize)].listT) {
        if (FxManager* fx = FxManager::Instance()) fx->SpawnGameFx(lists[static_cast<size_t>(prize)].listT->position(), 2);
    }
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(35);
    // Updates this one row in place, which spares a full rebuild of the page.
    if (machine) SetRowLocked(prize, false, *machine);
    co_await WaitForSeconds(0.5f);
    SetInput(true);
}

// Changes only the label; the saved count is left alone.
void Prizes::SetCollectionCountZero(int cell) {
    if (cell < 0 || cell >= static_cast<int>(collections.size())) return;
    if (Text* t = collections[static_cast<size_t>(cell)].countText[1].get()) t->SetText(kZero);
}

void Prizes::SetCollectionNewBadge(int cell, bool on) {
    if (cell < 0 || cell >= static_cast<int>(collections.size())) return;
    if (GameObject* badge = collections[static_cast<size_t>(cell)].newGo.get()) badge->SetActive(on);
}

// Makes the next Refresh build in full, whichever machine is current; needed when data changed in
// ways the partial update does not cover.
void Prizes::ResetFlags() { std::fill(builtFor.begin(), builtFor.end(), false); }

void Prizes::SetTabNewBadges(const std::array<bool, 2>& on) {
    // Stops at the shorter of the two lists, as there may be fewer badges than flags.
    for (size_t i = 0; i < tabNewBadges.size() && i < on.size(); ++i)
        if (tabNewBadges[i]) tabNewBadges[i]->SetActive(on[i]);
}

}  // namespace Nabtopia::Game
