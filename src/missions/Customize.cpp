/*
 * Runs the shop page where a machine's claws, claw boxes and colours are tried, bought and
 * equipped; these are kinds 0, 1 and 2 throughout, and also the tab numbers. Init builds one pool
 * of cells shared by all machines, and Refresh fills it for the current machine, whose TempValues
 * hold the open tab and the focused item of each kind. TryRoutine, EquipRoutine and BuyRoutine set
 * current and then go through SelectProp, which acts according to that mode. ShowPreview,
 * SwapPreviewModel and ClosePreview manage the model in previewT, and the routines wait for its
 * shrink before they swap it.
 */
#include "missions/Customize.h"

#include <algorithm>

#include "controls/ControlManager.h"
#include "controls/NabTopiaButton.h"
#include "core/GameCondition.h"
#include "core/GameManager.h"
#include "core/SaveMachineData.h"
#include "localization/LocalizeTextManager.h"
#include "machine/ClawMachine.h"
#include "missions/ShopGrid.h"
#include "missions/ShopPurchase.h"
#include "platform/Engine.h"
#include "platform/anim/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Sprite.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {

constexpr int kFocusColour = 5;
constexpr int kBlinkColour = 8;
constexpr int kTabOtherColour = 9;
constexpr int kTabBlinkStart = 10;
constexpr int kCellColour = 26;
const char* const kPatternTexture = "Textures/Pattern/UI_Pattern01.svg";

void SetInput(bool on) {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = on;
}
Color Palette(int index) {
    UiManager* ui = UiManager::Instance();
    return ui ? ui->PaletteColor(index) : Color{1, 1, 1, 1};
}
// A missing list or an index past its end reads as false, so saved lists may be shorter than the
// item lists.
bool Flag(const std::vector<bool>* v, int i) { return v && i >= 0 && i < static_cast<int>(v->size()) && (*v)[static_cast<size_t>(i)]; }
void SetFlag(std::vector<bool>* v, int i, bool on) {
    if (!v || i < 0) return;
    // Grows the list on demand: setting entry 4 of a two-entry list makes it five long, with the
    // skipped entries false.
    if (static_cast<int>(v->size()) <= i) v->resize(static_cast<size_t>(i) + 1, false);
    (*v)[static_cast<size_t>(i)] = on;
}
template <class T>
T* Part(GameObject& root, std::string_view path) {
    GameObject* o = root.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}
bool Starting() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->IsStarting();
}
ControlManager* Controls() { return ControlManager::Instance(); }

// The preview camera sees only its own layer; a model shown there joins it and stands
// where the rig looks.
constexpr int kPreviewLayer = 8;
void PlaceInPreview(Transform& model) {
    struct Walk {
        static void Layer(GameObject& g) {
            g.SetLayer(kPreviewLayer);
            for (int c = 0; c < g.childCount(); ++c) Layer(*g.GetChild(c));
        }
    };
    // The layer is set object by object, so the whole tree under the model is walked.
    Walk::Layer(model.gameObject());
    if (ControlManager* cm = Controls()) cm->FramePreview(model);
}

// An item's icon: its table entry, else the rendered icon file of the machine.
SpritePtr ItemIcon(const ClawMachine& m, const PropsInfo& info, int kind, int index) {
    if (info.icon) return Sprite::Create(info.icon);
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    static const char* const names[] = {"Claw_", "ClawBox_", "Color_"};
    // Claw 2 of machine 3 is looked up as sprites/icons/M3/Claw_2.png.
    const std::string file = "sprites/icons/M" + std::to_string(m.machineInfo.machineId) + "/" + names[kind] +
                             std::to_string(index) + ".png";
    // An icon that cannot be loaded leaves the cell without a picture instead of ending the whole
    // refresh.
    try {
        return LoadSprite(engine->options().assetsDir, file);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

// ApplyTriedColor is registered as a method because ShowPreview and ClosePreview refer to it by
// name through Invoke and CancelInvoke.
void Customize::Describe(Fields<Customize>& f) {
    f.Field("tabNewBadges", &Customize::tabNewBadges)
        .Field("cellTemplate", &Customize::cellTemplate)
        .Field("emptyTemplate", &Customize::emptyTemplate)
        .Method("ApplyTriedColor", &Customize::ApplyTriedColor);
}

// Any kind other than 0 or 1 means colours here, so callers must check the range first.
std::vector<Customize::Prop>& Customize::List(int kind) {
    return kind == 0 ? props.claws : kind == 1 ? props.clawBoxes : props.colors;
}
// Returns a reference: SelectProp moves the focus by assigning through it.
int& Customize::Focus(TempValues& t, int kind) { return kind == 0 ? t.prevClawId : kind == 1 ? t.prevClawBoxId : t.prevColorId; }
int Customize::Equipped(const ClawMachine& m, int kind) const {
    return kind == 0 ? m.machineInfo.currentClawid : kind == 1 ? m.machineInfo.currentClawBoxId : m.machineInfo.currentColorId;
}
int Customize::ItemCount(const ClawMachine& m, int kind) const {
    return static_cast<int>(kind == 0 ? m.claws.size() : kind == 1 ? m.clawBoxes.size() : m.colors.size());
}
// Points into the machine's own item, so setting unlock through it lasts. An unknown kind or index
// gives null.
PropsInfo* Customize::Info(ClawMachine& m, int kind, int index) const {
    if (kind < 0 || kind > 2 || index < 0 || index >= ItemCount(m, kind)) return nullptr;
    const auto i = static_cast<size_t>(index);
    return kind == 0 ? &m.claws[i].propInfo : kind == 1 ? &m.clawBoxes[i].propInfo : &m.colors[i].propInfo;
}
// Null when there is no save data; Flag and SetFlag both accept that.
std::vector<bool>* Customize::NewFlags(int kind) const {
    SaveMachineData* d = ShopPurchase::Data();
    if (!d) return nullptr;
    return kind == 0 ? &d->newClaw : kind == 1 ? &d->newClawBox : &d->newColor;
}
std::vector<bool>* Customize::UnlockFlags(int kind) const {
    SaveMachineData* d = ShopPurchase::Data();
    if (!d) return nullptr;
    return kind == 0 ? &d->clawUnlock : kind == 1 ? &d->clawBoxUnlock : &d->colorUnlock;
}
// The entry of the current machine, or null when there is no manager or the machine id lies
// outside the list that Init sized.
Customize::TempValues* Customize::Temp() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    const int m = gm->user.currMachineId;
    if (m < 0 || m >= static_cast<int>(props.tempValues.size())) return nullptr;
    return &props.tempValues[static_cast<size_t>(m)];
}
// Each claw and claw box has its own model, while all colours share one that is repainted. That is
// why trying a colour needs no model swap.
Transform* Customize::PreviewModelFor(ClawMachine& m, int tab, const TempValues& t) const {
    if (tab == 0 && t.prevClawId >= 0 && t.prevClawId < static_cast<int>(m.claws.size()))
        return m.claws[static_cast<size_t>(t.prevClawId)].previewT.get();
    if (tab == 1 && t.prevClawBoxId >= 0 && t.prevClawBoxId < static_cast<int>(m.clawBoxes.size()))
        return m.clawBoxes[static_cast<size_t>(t.prevClawBoxId)].previewT.get();
    if (tab == 2) return m.colorPreviewT.get();
    return nullptr;
}

void Customize::Init() {
    GameManager* gm = GameManager::Instance();
    pendingPurchase = {0, 0};
    props.tempValues.assign(gm ? gm->machines.size() : 0, TempValues{});
    // The pool is sized by the largest list of each kind: machines with 5 and 8 claws need 8 claw
    // cells.
    maxItems = {0, 0, 0};
    std::vector<MaterialPtr> seen;
    if (gm)
        for (ClawMachineInfo& info : gm->machines) {
            ClawMachine* m = info.clawMachine.get();
            if (!m) continue;
            for (int k = 0; k < 3; ++k) maxItems[static_cast<size_t>(k)] = std::max(maxItems[static_cast<size_t>(k)], ItemCount(*m, k));
            // Two cabinets on one body material would repaint each other: the later one
            // gets its own copy, shared with its own colour preview.
            if (m->bodyMaterial && std::find(seen.begin(), seen.end(), m->bodyMaterial) != seen.end()) {
                MaterialPtr shared = m->bodyMaterial;
                MaterialPtr own = std::make_shared<Material>(*shared);
                // Replaces the shared material by pointer within one object tree, so the other
                // cabinet keeps the original.
                auto swap = [&](GameObject& root) {
                    for (Renderer* r : root.GetComponentsInChildren<Renderer>(true))
                        for (MaterialPtr& mat : r->materials)
                            if (mat == shared) mat = own;
                };
                swap(m->gameObject());
                // The colour preview gets the same copy, so painting bodyMaterial changes the
                // cabinet and its preview together.
                if (m->colorPreviewT) swap(m->colorPreviewT->gameObject());
                m->bodyMaterial = own;
            }
            if (m->bodyMaterial) seen.push_back(m->bodyMaterial);
        }

    GameObject& self = gameObject();
    props.text = {Part<Text>(self, "Top/Preview/Image_Title/Text_PropName"), Part<Text>(self, "Top/Preview/Text_Description")};
    subtitle = Part<Text>(self, "Top/Image_Subtitle/Text_Subtitle");
    scroll = Part<ScrollRect>(self, "Scroll View");
    GameObject* viewport = self.Find("Scroll View/Viewport");
    GameObject* tapButtons = self.Find("Top/TapButton");
    pages.clear();
    tabs.clear();
    tabNewBadges.clear();
    for (int i = 0; viewport && i < viewport->childCount(); ++i) {
        GameObject* page = viewport->GetChild(i);
        pages.push_back(page->rectTransform());
        page->SetActive(false);
        GameObject* tab = tapButtons && i < tapButtons->childCount() ? tapButtons->GetChild(i) : nullptr;
        UiButton b;
        if (tab) {
            b = {tab->GetComponent<Image>(), Part<Text>(*tab, "Text_Label"), tab->rectTransform()};
            GameObject* badge = tab->FindChild("Image_Icon_New");
            if (badge) badge->SetActive(false);
            tabNewBadges.push_back(badge);
        }
        // A page without a tab button still gets an empty entry, which keeps tabs and pages on the
        // same index.
        tabs.push_back(b);
    }
    for (int k = 0; k < 3; ++k) List(k).assign(static_cast<size_t>(maxItems[static_cast<size_t>(k)]), Prop{});
    emptyCells.clear();
    for (int k = 0; k < 3 && k < static_cast<int>(pages.size()); ++k) {
        GameObject* content = pages[static_cast<size_t>(k)]->gameObject().childCount() > 0
                                  ? pages[static_cast<size_t>(k)]->gameObject().GetChild(0)
                                  : nullptr;
        if (!content) continue;
        for (int i = 0; cellTemplate && i < maxItems[static_cast<size_t>(k)]; ++i) BuildPropCell(k, *content, i);
        for (int e = 0; emptyTemplate && e < kEmptyPerPage; ++e) {
            // Empty cells are added page by page, kEmptyPerPage to each; Refresh finds them again
            // by that arithmetic.
            GameObject* cell = Instantiate(*emptyTemplate, content);
            cell->SetActive(false);
            emptyCells.push_back(cell);
        }
        // The height allows for at least six places, the number that Refresh fills up with empty
        // cells.
        const float h = UiManager::GetGridContentHeight(std::max(maxItems[static_cast<size_t>(k)], 6));
        pages[static_cast<size_t>(k)]->SetSizeDelta({720, h});
    }
    // The templates are needed for building alone. Once they are released, another Init would
    // create no cells.
    cellTemplate = nullptr;
    emptyTemplate = nullptr;
    SetTabColors(0);
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->gameObject().SetActive(i == 0);
    previewBackground = Part<RawImage>(self, "Top/Preview/Image_Background");
    if (previewBackground) {
        previewBackground->texture = nullptr;
        if (Engine* engine = Engine::Current()) {
            // A pattern that cannot be read leaves the background without a texture, and set-up
            // goes on.
            try {
                previewBackground->texture = RasterizeSvg(engine->options().assetsDir + "/" + kPatternTexture, {256, 256});
            } catch (const std::exception&) {
                previewBackground->texture = nullptr;
            }
        }
    }
    previewScreen = Part<RawImage>(self, "Top/Preview/Image_Preview");
    if (previewScreen) previewScreen->SetEnabled(false);
    self.SetActive(false);
    initialized = true;
}

void Customize::BuildPropCell(int kind, GameObject& parent, int index) {
    GameObject* cell = Instantiate(*cellTemplate, &parent);
    cell->SetName("Prop" + std::to_string(index));
    // The cell and both of its buttons carry the same item index and kind, so a press on any of
    // them tells which item is meant.
    for (const char* path : {"", "Button/Button_Lock", "Button/Button_Unlock"}) {
        GameObject* o = *path ? cell->Find(path) : cell;
        if (NabTopiaButton* b = o ? o->GetComponent<NabTopiaButton>() : nullptr) {
            b->index = index;
            b->subIndex = kind;
        }
    }
    Prop& p = List(kind)[static_cast<size_t>(index)];
    p.propGo = cell;
    p.newGo = cell->FindChild("Image_New");
    // Child order matters: SetCellState shows the child whose position equals the state number.
    if (GameObject* buttons = cell->FindChild("Button"))
        for (int c = 0; c < buttons->childCount(); ++c) p.buttonGo.push_back(buttons->GetChild(c));
    // Image 0 is the background that gets tinted and blinks; image 1 is the item's picture.
    if (GameObject* icon = cell->FindChild("Icon"))
        for (int c = 0; c < icon->childCount(); ++c) p.image.push_back(icon->GetChild(c)->GetComponent<Image>());
    p.text = {Part<Text>(*cell, "Button/Button_Unlock/Text_Label"), Part<Text>(*cell, "Button/Button_Lock/Text_Price"),
              Part<Text>(*cell, "Button/UseProp/Text_Label")};
    cell->SetActive(false);
}

// State 0 is owned, 1 is locked and 2 is in use. One button child is shown for the state, and an
// item in use also gets the focus colour.
void Customize::SetCellState(int state, Prop& cell) {
    for (size_t c = 0; c < cell.buttonGo.size(); ++c)
        if (cell.buttonGo[c]) cell.buttonGo[c]->SetActive(static_cast<int>(c) == state);
    if (!cell.image.empty() && cell.image[0]) cell.image[0]->SetColor(Palette(state == 2 ? kFocusColour : kCellColour));
}

void Customize::LayoutPages() {
    for (auto& page : pages)
        if (page && page->gameObject().childCount() > 0)
            if (RectTransform* content = page->gameObject().GetChild(0)->rectTransform()) ShopGrid::Layout(*content);
}

// Works in two ways: if the cells already belong to this machine, it just returns to the top of
// the page and restarts the preview and the blink; otherwise it refills every list from the
// machine's data.
void Customize::Refresh() {
    ClawMachine* m = ShopPurchase::Machine();
    TempValues* t = Temp();
    GameManager* gm = GameManager::Instance();
    if (!m || !t || !gm) return;
    const int tab = t->prevContentId;
    if (t->init) {
        if (tab < static_cast<int>(pages.size())) pages[static_cast<size_t>(tab)]->SetAnchoredPosition({0, 0});
        // SetLanguage raises this flag, so a page that needs no refill still gets its name and
        // description in the new language.
        if (textsDirty) {
            textsDirty = false;
            ShowItemTexts(tab);
        }
        ShowPreview();
        StartCellBlink(tab);
    } else {
        // Focus starts on the equipped items, so the first preview shows what the machine already
        // wears.
        t->prevClawId = m->machineInfo.currentClawid;
        t->prevClawBoxId = m->machineInfo.currentClawBoxId;
        t->prevColorId = m->machineInfo.currentColorId;
        // The last machine may have had more items, so all pooled cells are hidden before this
        // one's are shown.
        for (int k = 0; k < 3; ++k)
            for (Prop& p : List(k))
                if (p.propGo) p.propGo->SetActive(false);
        for (auto& e : emptyCells)
            if (e) e->SetActive(false);
        for (int k = 0; k < 3; ++k) {
            std::vector<Prop>& list = List(k);
            if (list.empty()) continue;
            const int n = std::min(ItemCount(*m, k), static_cast<int>(list.size()));
            for (int i = 0; i < n; ++i) {
                Prop& p = list[static_cast<size_t>(i)];
                const PropsInfo& info = *Info(*m, k, i);
                if (p.image.size() > 1 && p.image[1]) {
                    p.image[1]->sprite = ItemIcon(*m, info, k, i);
                    if (p.image[1]->sprite) p.image[1]->SetNativeSize();
                }
                if (p.text[1]) p.text[1]->SetText(std::to_string(info.price));
                p.propGo->SetActive(true);
                if (p.newGo) p.newGo->SetActive(Flag(NewFlags(k), i));
                // Being equipped is tested first, so the item in use gets state 2 whatever its
                // unlock flag says.
                SetCellState(i == Equipped(*m, k) ? 2 : info.unlock ? 0 : 1, p);
            }
            // Short lists show six places; only the empty cells that exist are used.
            if (static_cast<int>(list.size()) <= kEmptyPerPage) {
                // Four items leave two empty places to show, and six or more leave none; the clamp
                // keeps the count within the cells made for one page.
                const int shown = std::clamp(6 - n, 0, kEmptyPerPage);
                for (int e = 0; e < shown; ++e) {
                    const size_t at = static_cast<size_t>(k * kEmptyPerPage + e);
                    if (at < emptyCells.size() && emptyCells[at]) emptyCells[at]->SetActive(true);
                }
            }
        }
        SetTabColors(tab);
        if (previewBackground) previewBackground->uvRect = Rect(0, 0, 3, 1.85f);
        for (size_t i = 0; i < pages.size(); ++i) {
            const bool shown = static_cast<int>(i) == tab;
            pages[i]->gameObject().SetActive(shown);
            if (shown) {
                pages[i]->SetAnchoredPosition({0, 0});
                if (scroll) scroll->content = pages[i];
            }
        }
        CancelBlink();
        ShowItemTexts(tab);
        StartCellBlink(tab);
        // The cells are shared, so filling them for one machine makes the others' entries stale.
        // Clearing their flags forces a refill when one of them is opened.
        for (size_t k = 0; k < props.tempValues.size(); ++k)
            props.tempValues[k].init = static_cast<int>(k) == gm->user.currMachineId;
        if (!Starting()) ShowPreview();
    }
    LayoutPages();
    if (!Starting() && previewBackground) {
        // One drift at a time: a second opening replaces the first.
        Tweens::Cancel(scrollTweenId);
        // The callback holds the image and not this component, and tests it because the tween may
        // outlast it.
        Ref<RawImage> bg = previewBackground;
        scrollTweenId = Tweens::Value(gameObject(), 0.0f, 1.0f, 3.0f)
                            .SetLoopRestart()
                            .OnUpdate([bg](float v) {
                                if (bg) bg->uvRect = Rect(-v, v, 3, 1.67f);
                            })
                            .id();
    }
}

void Customize::ShowItemTexts(int t) {
    LocalizeTextManager* loc = LocalizeTextManager::Instance();
    TempValues* tv = Temp();
    GameManager* gm = GameManager::Instance();
    // Both strings start empty, so a missing manager or an unknown tab clears the texts rather
    // than leaving the last item's.
    std::string name, description;
    if (loc && tv && gm) {
        const int m = gm->user.currMachineId;
        if (t == 0) name = loc->clawNames(m, tv->prevClawId, language), description = loc->clawDescriptions(m, tv->prevClawId, language);
        if (t == 1)
            name = loc->clawBoxNames(m, tv->prevClawBoxId, language),
            description = loc->clawBoxDescriptions(m, tv->prevClawBoxId, language);
        if (t == 2) name = loc->colorNames(m, tv->prevColorId, language), description = loc->colorDescriptions(m, tv->prevColorId, language);
    }
    if (props.text[0]) props.text[0]->SetText(name);
    if (props.text[1]) props.text[1]->SetText(description);
}

void Customize::SetTabColors(int t) {
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].image) tabs[i].image->SetColor(Palette(static_cast<int>(i) == t ? kFocusColour : kTabOtherColour));
}

void Customize::SetLanguage(int shownLanguage, const FontPtr& font) {
    language = shownLanguage;
    LocalizeTextManager* loc = LocalizeTextManager::Instance();
    if (!loc) return;
    TempValues* t = Temp();
    if (subtitle) {
        // Without an entry for the current machine the title is that of tab 0.
        subtitle->SetText(loc->listTitles(language, t ? t->prevContentId : 0));
        subtitle->font = font;
    }
    for (int k = 0; k < 3; ++k)
        for (Prop& p : List(k)) {
            if (p.text[0]) p.text[0]->SetText(loc->customizeWords(language, 5)), p.text[0]->font = font;
            // The price needs just the font, as its number is written in Refresh.
            if (p.text[1]) p.text[1]->font = font;
            if (p.text[2]) p.text[2]->SetText(loc->customizeWords(language, 6)), p.text[2]->font = font;
        }
    for (auto& text : props.text)
        if (text) text->font = font;
    for (size_t i = 0; i < tabs.size() && i < 3; ++i)
        if (tabs[i].text) tabs[i].text->SetText(loc->customizeWords(language, static_cast<int>(i))), tabs[i].text->font = font;
    // The focused item's name and description are not rewritten here; Refresh does that when it
    // sees this flag.
    textsDirty = true;
}

void Customize::ResetTempValues() {
    // Only the filled mark is dropped, so the next Refresh refills the cells and resets the focus
    // to the equipped items, while the open tab is remembered.
    for (TempValues& t : props.tempValues) t.init = false;
}

void Customize::CancelBlink() {
    // An id of 0 means that no blink is running.
    if (blinkTweenId) Tweens::Cancel(blinkTweenId);
    blinkTweenId = 0;
}

void Customize::StartCellBlink(int t) {
    if (Starting()) return;
    TempValues* tv = Temp();
    if (!tv || t < 0 || t > 2) return;
    std::vector<Prop>& list = List(t);
    const int focus = Focus(*tv, t);
    // The focus may lie outside the pool, or its cell may have no images; either way a running
    // blink is left alone.
    if (focus < 0 || focus >= static_cast<int>(list.size()) || list[static_cast<size_t>(focus)].image.empty()) return;
    Image* bg = list[static_cast<size_t>(focus)].image[0].get();
    if (!bg) return;
    // The old blink ends first, since one id is kept and so one cell can blink at a time.
    CancelBlink();
    bg->SetColor(Palette(kTabBlinkStart));
    blinkTweenId = Tweens::Tint(*bg, Palette(kBlinkColour), 1.0f).SetLoopPingPong().SetEase(Ease::InOutSine).id();
}

// Takes the blink tint off the focused cell but does not stop the tween, so ClosePreview calls
// CancelBlink as well.
void Customize::ResetCellColor(int t) {
    TempValues* tv = Temp();
    if (!tv || t < 0 || t > 2) return;
    std::vector<Prop>& list = List(t);
    const int focus = Focus(*tv, t);
    if (focus >= 0 && focus < static_cast<int>(list.size()) && !list[static_cast<size_t>(focus)].image.empty())
        if (Image* bg = list[static_cast<size_t>(focus)].image[0].get()) bg->SetColor(Palette(kCellColour));
}

void Customize::EquipOn(ClawMachine& m, int kind, int index) {
    if (kind == 0) m.ChangeClaw(index);
    else if (kind == 1) m.ChangeClawBox(index);
    else m.SetColor(index);
}

// The common step behind trying, equipping and buying: it moves the highlight, does what current
// asks for and starts the new blink. Callers set current first, and after a shrink they swap the
// model themselves.
void Customize::SelectProp(int list, int index, bool shrinkPreview) {
    ClawMachine* m = ShopPurchase::Machine();
    TempValues* t = Temp();
    GameManager* gm = GameManager::Instance();
    if (!m || !t || !gm || list < 0 || list > 2) return;
    std::vector<Prop>& cells = List(list);
    // The index must fit both the machine's list and the pool, as both are indexed below.
    if (index < 0 || index >= ItemCount(*m, list) || index >= static_cast<int>(cells.size())) return;
    CancelBlink();
    if (LocalizeTextManager* loc = LocalizeTextManager::Instance()) {
        const int mi = gm->user.currMachineId;
        // The texts are looked up by index and not by focus, because the focus has not moved yet.
        if (list == 0) props.propLabel = {loc->clawNames(mi, index, language), loc->clawDescriptions(mi, index, language)};
        if (list == 1) props.propLabel = {loc->clawBoxNames(mi, index, language), loc->clawBoxDescriptions(mi, index, language)};
        if (list == 2) props.propLabel = {loc->colorNames(mi, index, language), loc->colorDescriptions(mi, index, language)};
    }
    int& focus = Focus(*t, list);
    if (focus >= 0 && focus < static_cast<int>(cells.size()) && !cells[static_cast<size_t>(focus)].image.empty())
        if (Image* bg = cells[static_cast<size_t>(focus)].image[0].get()) bg->SetColor(Palette(kCellColour));
    Prop& cell = cells[static_cast<size_t>(index)];
    if (!cell.image.empty() && cell.image[0]) cell.image[0]->SetColor(Palette(kFocusColour));
    // A colour goes straight onto the cabinet, even if it is only tried; ClosePreview later paints
    // the equipped one back.
    if (list == 2 && (current == Mode::Buy || current == Mode::Try) && m->bodyMaterial)
        m->bodyMaterial->SetMainTexture(m->colors[static_cast<size_t>(index)].color);

    // Takes the new mark off in the save data and on the cell, then has the badges worked out
    // again. An item without the mark costs nothing more.
    auto clearNew = [&] {
        std::vector<bool>* flags = NewFlags(list);
        if (!Flag(flags, index)) return;
        SetFlag(flags, index, false);
        if (cell.newGo) cell.newGo->SetActive(false);
        if (UiManager* ui = UiManager::Instance()) ui->RefreshNewBadges(0);
    };
    bool equip = current == Mode::Equip;
    if (current == Mode::Buy) {
        clearNew();
        // BuyRoutine passes this same pair as list and index, so the price and the flags concern
        // one item.
        PropsInfo* info = Info(*m, pendingPurchase[0], pendingPurchase[1]);
        std::vector<bool>* unlocks = UnlockFlags(list);
        // Either record of ownership is enough to prevent a second payment.
        const bool owned = info && (info->unlock || Flag(unlocks, index));
        // Pays at payment time, once; an owned item or too few coins buys nothing.
        if (info && ShopPurchase::Pay(info->price, owned)) {
            info->unlock = true;
            SetFlag(unlocks, index, true);
            equip = true;
        } else if (owned) {
            // An item already owned goes on to the equip step without paying.
            equip = true;
        }
    } else if (current == Mode::Try) {
        clearNew();
        focus = index;
    }
    if (equip) {
        PropsInfo* info = Info(*m, list, index);
        if (info && info->unlock) {
            // Read before EquipOn, so it still names the item that is being replaced.
            const int old = Equipped(*m, list);
            // Equipping the same item again skips this, so its cell is not reset first.
            if (old >= 0 && old < static_cast<int>(cells.size()) && old != index) {
                PropsInfo* oldInfo = Info(*m, list, old);
                SetCellState(oldInfo && oldInfo->unlock ? 0 : 1, cells[static_cast<size_t>(old)]);
            }
            SetCellState(2, cell);
            EquipOn(*m, list, index);
        }
        focus = index;
    }
    if (!cell.image.empty() && cell.image[0]) {
        // The blink starts from the focus colour, which is set again because SetCellState may have
        // changed the tint.
        cell.image[0]->SetColor(Palette(kFocusColour));
        blinkTweenId = Tweens::Tint(*cell.image[0], Palette(kBlinkColour), 0.7f).SetLoopPingPong().SetEase(Ease::InOutSine).id();
    }
    if (props.text[0]) props.text[0]->SetText(props.propLabel[0]);
    if (props.text[1]) props.text[1]->SetText(props.propLabel[1]);
    // The callers that ask for this wait 0.2 s, as long as the shrink, before they put in another
    // model.
    if (shrinkPreview && previewT) Tweens::Scale(*previewT, Vector3::Zero(), 0.2f).SetEase(Ease::OutQuint);
    // A try changes nothing worth keeping. Equipping marks the data for saving on close, while
    // buying also saves at once.
    if (current != Mode::Try) {
        if (UiManager* ui = UiManager::Instance()) ui->saveOnClose = true;
        if (current == Mode::Buy) ShopPurchase::Save();
    }
}

Routine Customize::TryRoutine(int index, int kind) {
    current = Mode::Try;
    TempValues* t = Temp();
    ClawMachine* m = ShopPurchase::Machine();
    // Trying the item already in focus does nothing but give input back and return to idle.
    if (!t || !m || kind < 0 || kind > 2 || Focus(*t, kind) == index) {
        SetInput(true);
        current = Mode::Idle;
        co_return;
    }
    // Colours keep their shared model in view, so only claws and claw boxes shrink.
    SelectProp(kind, index, kind != 2);
    co_await WaitForSeconds(0.2f);
    if (kind != 2) {
        // SelectProp has already moved the focus, so this finds the model of the item being tried.
        if (TempValues* tv = Temp(); tv && m) SwapPreviewModel(PreviewModelFor(*m, kind, *tv));
        co_await WaitForSeconds(0.2f);
    }
    SetInput(true);
    current = Mode::Idle;
}

void Customize::OnLockedProp(int index, int kind) {
    ClawMachine* m = ShopPurchase::Machine();
    PropsInfo* info = m ? Info(*m, kind, index) : nullptr;
    // With no such item there is no offer to answer, so input is given back here.
    if (!info) {
        SetInput(true);
        return;
    }
    // Kept for BuyRoutine, which reads the pair if the offer is taken up.
    pendingPurchase = {kind, index};
    SetPreviewVisible(false);
    ShopPurchase::Offer(info->price, index);
}

Routine Customize::SwapAfterShrink(Transform* model) {
    co_await WaitForSeconds(0.2f);
    SwapPreviewModel(model);
}

// Selects the item and tells the caller whether a model swap must follow: true for a claw or claw
// box that was not in focus, false for a colour or the same item.
bool Customize::FocusItem(int kind, int index) {
    TempValues* t = Temp();
    if (!t || !ShopPurchase::Machine() || kind < 0 || kind > 2) return false;
    // The comparison has to come before SelectProp, which may move the focus to index and make the
    // two equal.
    if (kind != 2 && Focus(*t, kind) != index) {
        SelectProp(kind, index, true);
        return true;
    }
    SelectProp(kind, index, false);
    return false;
}

// Goes by the focus after the selection. If a purchase was not paid for, the focus has not moved,
// so the former model grows back.
void Customize::SwapFocusedPreview(int kind) {
    TempValues* t = Temp();
    ClawMachine* m = ShopPurchase::Machine();
    if (t && m) SwapPreviewModel(PreviewModelFor(*m, kind, *t));
}

Routine Customize::EquipRoutine(int kind, int index) {
    UiManager* ui = UiManager::Instance();
    if (ui && ui->gameCondition) ui->gameCondition->Show(static_cast<int>(ConditionKind::Equipping));
    current = Mode::Equip;
    if (FocusItem(kind, index)) {
        co_await WaitForSeconds(0.2f);
        SwapFocusedPreview(kind);
    }
    // Holds the banner for at least 0.3 s, even when nothing had to be swapped.
    co_await WaitForSeconds(0.3f);
    if (UiManager* u = UiManager::Instance(); u && u->gameCondition) u->gameCondition->Hide();
    SetInput(true);
    current = Mode::Idle;
}

void Customize::MakeBuyRoutine() { Routines::Start(BuyRoutine(), Phase::Fixed, *this); }

Routine Customize::BuyRoutine() {
    SetInput(false);
    current = Mode::Buy;
    // Copied out, so another offer made during the waits cannot change which kind of preview is
    // swapped in.
    const auto [kind, index] = pendingPurchase;
    if (FocusItem(kind, index)) {
        co_await WaitForSeconds(0.2f);
        SwapFocusedPreview(kind);
    }
    co_await WaitForSeconds(0.5f);
    current = Mode::Idle;
    SetInput(true);
}

void Customize::ShowPreview() {
    ClawMachine* m = ShopPurchase::Machine();
    TempValues* t = Temp();
    ControlManager* cm = Controls();
    if (!m || !t) return;
    if (cm && cm->previewRig) cm->previewRig->SetActive(true);
    if (cm && previewScreen) cm->ShowPreviewOn(*previewScreen);
    if (cm) cm->SetControlMode(ControlManager::ControlMode::CustomizeView);
    previewT = PreviewModelFor(*m, t->prevContentId, *t);
    if (t->prevContentId == 2) {
        // The paint is delayed as long as the model's growth below; the flag lets ClosePreview
        // call it off.
        triedColorPending = true;
        Invoke("ApplyTriedColor", 0.7f);
    }
    if (previewT) {
        PlaceInPreview(*previewT);
        // Scaled to zero before it is activated, so the model does not flash at full size ahead of
        // its delayed growth.
        previewT->SetLocalScale(Vector3::Zero());
        previewT->gameObject().SetActive(true);
        Tweens::Scale(*previewT, Vector3::One(), 0.2f).SetDelay(0.7f).SetEase(Ease::OutQuint);
    }
}

// Called by name after the delay, so it looks up the machine and the focus afresh and paints
// whichever colour is in focus by then.
void Customize::ApplyTriedColor() {
    if (!triedColorPending) return;
    triedColorPending = false;
    ClawMachine* m = ShopPurchase::Machine();
    TempValues* t = Temp();
    if (!m || !t || !m->bodyMaterial || t->prevColorId < 0 || t->prevColorId >= static_cast<int>(m->colors.size())) return;
    m->bodyMaterial->SetMainTexture(m->colors[static_cast<size_t>(t->prevColorId)].color);
}

void Customize::SwapPreviewModel(Transform* model) {
    if (ControlManager* cm = Controls()) cm->ResetPreview();
    // The old model is hidden while previewT still points to it. A null model then leaves the
    // preview empty, and the same model simply grows again.
    if (previewT) previewT->gameObject().SetActive(false);
    previewT = model;
    if (!previewT) return;
    PlaceInPreview(*previewT);
    previewT->SetLocalScale(Vector3::Zero());
    previewT->gameObject().SetActive(true);
    Tweens::Scale(*previewT, Vector3::One(), 0.2f).SetEase(Ease::OutQuint);
}

// Hides or shows the model, the rig and its control mode together without changing previewT, so
// the same model can come back.
void Customize::SetPreviewVisible(bool visible) {
    if (previewT) previewT->gameObject().SetActive(visible);
    ControlManager* cm = Controls();
    if (!cm) return;
    if (cm->previewRig) cm->previewRig->SetActive(visible);
    cm->SetControlMode(visible ? ControlManager::ControlMode::CustomizeView : ControlManager::ControlMode::Off);
}

void Customize::ClosePreview() {
    // Needs the tab and the focus as they stand; without it the cell could keep a half-blended
    // blink colour.
    if (TempValues* t = Temp()) ResetCellColor(t->prevContentId);
    CancelBlink();
    Tweens::Cancel(scrollTweenId);
    scrollTweenId = 0;
    // A colour tried just before leaving must not be painted on afterwards.
    triedColorPending = false;
    CancelInvoke("ApplyTriedColor");
    if (previewT) {
        // A shrink or growth still running would overwrite the full scale restored below.
        Tweens::Cancel(previewT->gameObject());
        previewT->gameObject().SetActive(false);
        previewT->SetLocalScale(Vector3::One());
    }
    ControlManager* cm = Controls();
    if (cm && previewScreen) cm->ReleasePreviewScreen(*previewScreen);
    if (cm && cm->previewRig) cm->previewRig->SetActive(false);
    ClawMachine* m = ShopPurchase::Machine();
    if (m && m->bodyMaterial) {
        // Paints the equipped colour back, which undoes one that was tried but not equipped.
        const int c = m->machineInfo.currentColorId;
        if (c >= 0 && c < static_cast<int>(m->colors.size())) m->bodyMaterial->SetMainTexture(m->colors[static_cast<size_t>(c)].color);
    }
    previewT = nullptr;
}

// Slides the new page in and the old one out, then changes the preview model. Input stays off
// until the end, so a second switch cannot start by a press meanwhile.
Routine Customize::SwitchTabRoutine(int tab) {
    SetInput(false);
    TempValues* t = Temp();
    if (!t || tab < 0 || tab >= static_cast<int>(pages.size()) || t->prevContentId == tab) {
        SetInput(true);
        co_return;
    }
    const int old = t->prevContentId;
    const float shift = UiManager::Instance() ? UiManager::Instance()->pageShift : 792.0f;
    // Moving from tab 0 to tab 2 gives sign 1: with a shift of 792 the new page starts at 792 and
    // the old one leaves towards -792. Going back mirrors this.
    const float sign = old < tab ? 1.0f : -1.0f;
    SetTabColors(tab);
    CancelBlink();
    if (subtitle)
        if (LocalizeTextManager* loc = LocalizeTextManager::Instance()) subtitle->SetText(loc->listTitles(language, tab));
    const int shown = old;
    t->prevContentId = tab;  // ShowItemTexts and the blink read the new tab's focus
    ShowItemTexts(tab);
    StartCellBlink(tab);
    // The old tab stays on record during the slide; the new one is written when the slide is over,
    // together with the model change.
    t->prevContentId = shown;
    // Held as Refs because the pages are used again after the waits and tested there.
    Ref<RectTransform> next = pages[static_cast<size_t>(tab)];
    Ref<RectTransform> prev = pages[static_cast<size_t>(old)];
    // Moved out of view before it is activated, so it does not cover the old page at once.
    next->SetAnchoredPosition({sign * shift, 0});
    next->gameObject().SetActive(true);
    if (scroll) scroll->content = next;
    LayoutPages();
    co_await WaitForSeconds(0.1f);
    if (next) Tweens::MoveAnchoredX(*next, 0, 0.35f).SetEase(Ease::OutQuint);
    if (prev) Tweens::MoveAnchoredX(*prev, -sign * shift, 0.35f).SetEase(Ease::OutQuint);
    // The shrink takes 0.2 s and the slide 0.35 s, so the old model is gone before it is replaced.
    if (previewT) Tweens::Scale(*previewT, Vector3::Zero(), 0.2f).SetEase(Ease::OutQuint);
    co_await WaitForSeconds(0.35f);
    if (prev) prev->gameObject().SetActive(false);
    if (TempValues* tv = Temp()) {
        tv->prevContentId = tab;
        if (previewT) previewT->gameObject().SetActive(false);
        if (ControlManager* cm = Controls()) cm->ResetPreview();
        ClawMachine* m = ShopPurchase::Machine();
        // Read after prevContentId has changed; a tab without a model leaves the preview empty.
        previewT = m ? PreviewModelFor(*m, tab, *tv) : nullptr;
        if (previewT) {
            PlaceInPreview(*previewT);
            previewT->SetLocalScale(Vector3::Zero());
            previewT->gameObject().SetActive(true);
            Tweens::Scale(*previewT, Vector3::One(), 0.2f).SetEase(Ease::InOutQuad);
        }
    }
    co_await WaitForSeconds(0.2f);
    SetInput(true);
}

void Customize::SetTabNewBadges(const std::array<bool, 3>& on) {
    // The shorter of the two lists sets the limit, so surplus badges or values are passed over.
    for (size_t i = 0; i < tabNewBadges.size() && i < on.size(); ++i)
        if (tabNewBadges[i]) tabNewBadges[i]->SetActive(on[i]);
}

}  // namespace Nabtopia::Game
