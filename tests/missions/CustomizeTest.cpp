// The customize page on the game's scene and cabinets: buying claws, boxes and colours,
// trying a colour on the live cabinet, equipping, short and long lists, own materials.

#include <algorithm>

#include "PrizesAndCustomizeScene.h"
#include "controls/ControlManager.h"
#include "controls/PreviewControl.h"
#include "core/GameCondition.h"
#include "platform/anim/Tween.h"
#include "platform/render/Input.h"
#include "platform/render/MeshRenderer.h"
#include "ui/Intro.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::PrizesAndCustomizeScene;

// Shared access to the customize page for the tests below. An item is named by its kind and its
// index: kind 0 is claws, 1 is claw boxes and 2 is colours, the same numbers the page uses for its
// tabs. The helpers look at the cabinet the player is on at that moment, so their answers change
// after SwitchMachine.
class CustomizeTest : public PrizesAndCustomizeScene {
protected:
    Customize& C() { return *ui->customize; }
    // Each cabinet has its own entry, so what was tried on one is kept apart from the others.
    Customize::TempValues& Temp() { return C().props.tempValues[static_cast<size_t>(gm->user.currMachineId)]; }
    std::vector<Customize::Prop>& List(int kind) { return kind == 0 ? C().props.claws : kind == 1 ? C().props.clawBoxes : C().props.colors; }
    // Returns a reference into the cabinet's live table, so a test can set a price or a lock
    // through it.
    PropsInfo& Info(int kind, int i) {
        ClawMachine& m = Machine(gm->user.currMachineId);
        return kind == 0 ? m.claws[static_cast<size_t>(i)].propInfo
               : kind == 1 ? m.clawBoxes[static_cast<size_t>(i)].propInfo
                           : m.colors[static_cast<size_t>(i)].propInfo;
    }
    // Reads the index from the cabinet itself, not from the player's saved data; the equip test
    // compares the two.
    int Equipped(int kind) {
        const MachineInfo& mi = Machine(gm->user.currMachineId).machineInfo;
        return kind == 0 ? mi.currentClawid : kind == 1 ? mi.currentClawBoxId : mi.currentColorId;
    }
    // The state of a cell is the index of its first active button: 0 for owned, 1 for still
    // locked, 2 for equipped, and -1 if none is showing.
    int State(const Customize::Prop& p) {
        for (size_t s = 0; s < p.buttonGo.size(); ++s)
            if (p.buttonGo[s]->activeSelf()) return static_cast<int>(s);
        return -1;
    }
    // The empty cells of all pages lie in one flat list, a fixed number per page. With five per
    // page, page 2 owns cells 10 to 14.
    int ShownEmpty(int page) {
        int n = 0;
        for (int e = 0; e < Customize::kEmptyPerPage; ++e)
            n += C().emptyCells[static_cast<size_t>(page * Customize::kEmptyPerPage + e)]->activeSelf() ? 1 : 0;
        return n;
    }
    TexturePtr BodyTexture(int m) { return Machine(m).bodyMaterial->mainTexture(); }
    TexturePtr ColorTexture(int m, int c) { return Machine(m).colors[static_cast<size_t>(c)].color; }
};

TEST_F(CustomizeTest, BuyingPaysOnceEquipsAndSavesOrAsksForCoins) {
    Build();
    for (int kind = 0; kind < 3; ++kind) {
        // The last item of each list is for sale; make its price known.
        const int item = static_cast<int>(kind == 2 ? Machine(0).colors.size() : kind == 1 ? Machine(0).clawBoxes.size() : Machine(0).claws.size()) - 1;
        Info(kind, item).unlock = false;
        Info(kind, item).price = 300 + kind;
        const int price = Info(kind, item).price;
        // One coin short comes first, because that pass must leave the item locked for the pass
        // that pays the exact price.
        for (int coin : {price - 1, price}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " coin " << coin);
            gm->user.coin = coin;
            // Read before the purchase, as the old item must fall back to owned once the new one
            // is equipped.
            const int before = Equipped(kind);
            OpenPage(2);
            // Input goes off by hand, so that finding it on further down proves the end of the
            // dialog switched it back.
            ui->inputEnabled = false;
            C().OnLockedProp(item, kind);
            ASSERT_TRUE(Popup().IsOpen());
            // 6 is the dialog that confirms the purchase, 37 the one that appears when the coins
            // do not reach.
            EXPECT_EQ(Popup().kind, coin >= price ? 6 : 37);
            EXPECT_FALSE(ControlManager::Instance()->previewRig->activeSelf()) << "the dialog hides the preview";
            if (coin >= price) {
                EXPECT_EQ(Popup().amount, price);
                Popup().OnButtonPressed();
                C().MakeBuyRoutine();  // a second answer buys nothing more
                Run(1.2);
            } else {
                Popup().Close();
                Run(0.5);
            }
            EXPECT_TRUE(ControlManager::Instance()->previewRig->activeSelf()) << "the preview comes back";
            EXPECT_TRUE(ui->inputEnabled);
            const bool bought = coin >= price;
            // The exact price was in the purse, so paying once leaves 0; a second payment would
            // not.
            EXPECT_EQ(gm->user.coin, bought ? 0 : coin);
            EXPECT_EQ(Info(kind, item).unlock, bought);
            EXPECT_EQ(Equipped(kind), bought ? item : before);
            const Customize::Prop& cell = List(kind)[static_cast<size_t>(item)];
            EXPECT_EQ(State(cell), bought ? 2 : 1);
            if (bought) {
                EXPECT_EQ(State(List(kind)[static_cast<size_t>(before)]), 0) << "the old item is owned again";
                // The save is read back apart from the live state: unlock, equipped index and
                // coins must all have been written by now, while the page is still open.
                const User savedUser = Saved();
                ASSERT_EQ(savedUser.myMachineData.size(), 3u);
                const SaveMachineData& saved = savedUser.myMachineData[0];
                const auto& unlocks = kind == 0 ? saved.clawUnlock : kind == 1 ? saved.clawBoxUnlock : saved.colorUnlock;
                EXPECT_TRUE(unlocks[static_cast<size_t>(item)]);
                EXPECT_EQ(kind == 0 ? saved.currentClaw : kind == 1 ? saved.currentClawBox : saved.currentColor, item);
                EXPECT_EQ(savedUser.coin, 0);
            }
            // The next pass opens the page again and needs it closed first.
            ClosePopup();
        }
    }
    // A colour bought stays painted after the page closes: it is the equipped one now.
    EXPECT_EQ(BodyTexture(0), ColorTexture(0, static_cast<int>(Machine(0).colors.size()) - 1));
}

TEST_F(CustomizeTest, APaymentRefusedAtYesLeavesInputOnAfterTheDialogGoes) {
    Build();
    Info(0, 5).unlock = false;
    Info(0, 5).price = 300;
    gm->user.coin = 300;
    OpenPage(2);
    ui->inputEnabled = false;
    C().OnLockedProp(5, 0);
    ASSERT_EQ(Popup().kind, 6);
    // The dialog opened with enough coins, 300 for a price of 300. At the answer only 100 are
    // left, so the price has to be checked again at that point.
    gm->user.coin = 100;  // spent elsewhere while the dialog was open
    Popup().OnButtonPressed();
    // Long enough for both the buy routine and the hiding of the dialog, so that input locked by
    // the later of the two would be noticed.
    Run(1.5);
    EXPECT_EQ(gm->user.coin, 100);
    EXPECT_FALSE(Info(0, 5).unlock);
    EXPECT_NE(Equipped(0), 5);
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_TRUE(ui->inputEnabled) << "the dialog's hide must not lock the page after the routine";
}

TEST_F(CustomizeTest, ATriedColourNeverOutlivesThePage) {
    Build();
    const TexturePtr equipped = BodyTexture(0);
    OpenPage(2);
    Routines::Start(C().SwitchTabRoutine(2), Phase::Fixed, C());
    Run(0.8);
    // The page remembers its last tab here, which is why the later openings land on the colours.
    ASSERT_EQ(Temp().prevContentId, 2);
    // Trying repaints the live cabinet at once.
    Routines::Start(C().TryRoutine(1, 2), Phase::Fixed, C());
    Run(0.3);
    EXPECT_EQ(BodyTexture(0), ColorTexture(0, 1));
    EXPECT_EQ(Equipped(2), 0) << "trying equips nothing";
    // Trying changes nothing worth saving, so closing the page need not write a save.
    EXPECT_FALSE(ui->saveOnClose);
    ClosePopup();
    EXPECT_EQ(BodyTexture(0), equipped);
    // Reopened on the colour tab, the tried colour comes back 0.7 s later; leaving
    // sooner cancels it for good.
    OpenPage(2);
    // 0.3 s is still short of the 0.7 s delay, so the cabinet must wear its equipped colour.
    Run(0.3);
    EXPECT_EQ(BodyTexture(0), equipped);
    ClosePopup();
    // Lets the 0.7 s pass with the page closed; a repaint still pending would show now.
    Run(1.0);
    EXPECT_EQ(BodyTexture(0), equipped);
    OpenPage(2);
    Run(0.8);
    EXPECT_EQ(BodyTexture(0), ColorTexture(0, 1));
    // Leaving for another page restores it too.
    ui->currentPage = 3;
    // The page changes while the popup stays open, so the colour must be restored without a close.
    ui->ToggleMainPopup(true);
    EXPECT_EQ(BodyTexture(0), equipped);
    EXPECT_EQ(ControlManager::Instance()->previewCamera->rect.y, 0.0f);
}

TEST_F(CustomizeTest, EquippingTheFocusedBoxKeepsThePreviewModel) {
    Build();
    // Equipping needs an owned item, and this sets the lock whatever the table says.
    Info(1, 2).unlock = true;
    OpenPage(2);
    Routines::Start(C().SwitchTabRoutine(1), Phase::Fixed, C());
    Run(0.8);
    // TryRoutine takes the item first and the kind second: item 2 of kind 1. EquipRoutine below
    // takes them the other way round.
    Routines::Start(C().TryRoutine(2, 1), Phase::Fixed, C());
    Run(0.5);
    // Kept to compare after equipping: the same transform must still be there, not a rebuilt copy.
    Transform* model = C().previewT.get();
    ASSERT_EQ(model, Machine(0).clawBoxes[2].previewT.get());
    EXPECT_EQ(Equipped(1), 0);
    Routines::Start(C().EquipRoutine(1, 2), Phase::Fixed, C());
    // 0.05 s lands in the middle of the routine, while the banner is up; the 0.5 s after it covers
    // the rest.
    Run(0.05);
    EXPECT_TRUE(ui->gameCondition->gameObject().activeInHierarchy()) << "the banner shows while equipping";
    Run(0.5);
    EXPECT_EQ(Equipped(1), 2);
    // The choice has to reach the player's data as well as the cabinet, as the save is made from
    // it.
    EXPECT_EQ(Data(0).currentClawBox, 2);
    EXPECT_EQ(C().previewT.get(), model);
    EXPECT_EQ(State(List(1)[2]), 2);
    EXPECT_EQ(State(List(1)[0]), 0);
    // Equipping marks the page for saving when it closes, unlike trying.
    EXPECT_TRUE(ui->saveOnClose);
    EXPECT_TRUE(ui->inputEnabled);
    EXPECT_EQ(C().current, Customize::Mode::Idle);
}

TEST_F(CustomizeTest, ShortListsShowSixPlacesWithOnlyTheEmptyCellsThatExist) {
    // Colours: 3 in the largest table, so their page shows 6 places; machine 1 gets none
    // at all (six places wanted, five empty cells exist). Claws: 6, no empty cell.
    Build(0, 100, [&] { Machine(1).colors.clear(); });
    OpenPage(2);
    // Six places less the three colours.
    EXPECT_EQ(ShownEmpty(2), 3);
    EXPECT_EQ(ShownEmpty(0), 0);
    for (size_t i = 0; i < List(0).size(); ++i) EXPECT_TRUE(List(0)[i].propGo->activeSelf());
    EXPECT_GE(C().pages[0]->sizeDelta.y, 690.0f);
    ClosePopup();
    SwitchMachine(1);
    OpenPage(2);
    EXPECT_EQ(ShownEmpty(2), 5);
    // The cabinets share one set of cells, so those that machine 1 has no colours for must be
    // switched off and not keep showing machine 0's.
    for (const auto& p : List(2)) EXPECT_FALSE(p.propGo->activeSelf());
}

TEST_F(CustomizeTest, ThePreviewPictureShowsTheModelAndTurnsItWhenDragged) {
    Build();
    // The title would lie over everything; the start-up has removed it by now.
    if (ui->intro) engine.DestroyImmediate(&ui->intro->gameObject());
    ControlManager& cm = *ControlManager::Instance();
    OpenPage(2);
    Run(1.0);
    // The preview is drawn into the page's own picture, which takes the drags.
    ASSERT_TRUE(C().previewScreen);
    // Camera and picture must hold the same texture, or the page would show something other than
    // the preview.
    EXPECT_EQ(C().previewScreen->renderTexture, cm.previewCamera->targetTexture);
    EXPECT_TRUE(C().previewScreen->enabled());
    ASSERT_TRUE(cm.customizePreviewControl);
    EXPECT_EQ(&cm.customizePreviewControl->gameObject(), &C().previewScreen->gameObject());
    Vector3 c[4];
    C().previewScreen->rectTransform().GetWorldCorners(c);
    // The corners are measured from the middle of the screen and touches from its corner, so half
    // the screen size is added on each axis.
    const Vector2 centre{(c[0].x + c[2].x) * 0.5f + Screen::width() * 0.5f, (c[0].y + c[2].y) * 0.5f + Screen::height() * 0.5f};
    InputSystem& input = engine.Module<InputSystem>();
    input.SimulateTouch(TouchPhase::Began, centre);
    engine.RunFrame(kFrame);
    // Ten moves of 20 pixels, one per frame, make a drag of 200 pixels; a single jump would not
    // test movement over several frames.
    for (int i = 1; i <= 10; ++i) {
        input.SimulateTouch(TouchPhase::Moved, centre + Vector2{20.0f * i, 0});
        engine.RunFrame(kFrame);
    }
    input.SimulateTouch(TouchPhase::Ended, centre + Vector2{200, 0});
    Run(1.0);
    // DeltaAngle gives the shortest turn between -180 and 180, so a yaw of 340 counts as 20
    // degrees and the direction of the turn does not matter.
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(cm.previewRig->transform().eulerAngles().y, 0)), 10.0f);
    // A dialog over the page hides the picture with the rig; it comes back after.
    C().SetPreviewVisible(false);
    // The picture is checked after a frame, so it may follow the rig during that frame and need
    // not change inside the call.
    engine.RunFrame(kFrame);
    EXPECT_FALSE(C().previewScreen->enabled());
    C().SetPreviewVisible(true);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(C().previewScreen->enabled());
    ClosePopup();
    // Closing must also let go of the texture, so that the camera does not keep drawing for a page
    // nobody sees.
    EXPECT_FALSE(cm.previewCamera->targetTexture);
    EXPECT_FALSE(C().previewScreen->enabled());
}

TEST_F(CustomizeTest, CellsShowTheIconsOfTheirTableEntries) {
    // The game's tables give every item its icon.
    Build(0, 100, [&] {
        for (size_t m = 0; m < gm->machines.size(); ++m) {
            for (auto& c : Machine(static_cast<int>(m)).claws) EXPECT_TRUE(c.propInfo.icon) << m;
            for (auto& b : Machine(static_cast<int>(m)).clawBoxes) EXPECT_TRUE(b.propInfo.icon) << m;
            for (auto& c : Machine(static_cast<int>(m)).colors) EXPECT_TRUE(c.propInfo.icon) << m;
        }
        // Swapped and removed entries show as the table says, whatever the files are named.
        std::swap(Machine(0).claws[0].propInfo.icon, Machine(0).claws[1].propInfo.icon);
        // An entry without an icon has to give an empty picture, not one found by file name or
        // left from another cell.
        Machine(0).clawBoxes[2].propInfo.icon = nullptr;
    });
    OpenPage(2);
    // image[1] holds the icon of a cell. A cell without a sprite yields null, which the check for
    // box 2 relies on.
    auto shown = [&](int kind, int i) -> Texture* {
        const auto& sprite = List(kind)[static_cast<size_t>(i)].image[1]->sprite;
        return sprite ? sprite->texture.get() : nullptr;
    };
    EXPECT_EQ(shown(0, 0), Info(0, 0).icon.get());
    EXPECT_EQ(shown(0, 1), Info(0, 1).icon.get());
    EXPECT_NE(shown(0, 0), shown(0, 1));
    EXPECT_EQ(shown(1, 2), nullptr);
    EXPECT_EQ(shown(2, 1), Info(2, 1).icon.get());
    ASSERT_TRUE(shown(0, 0));
    // Entries 0 and 1 were swapped above, so cell 0 must show the texture named for claw 1. This
    // rules out that icons are picked by index.
    EXPECT_NE(shown(0, 0)->name().find("Claw_1"), std::string::npos);
}

TEST_F(CustomizeTest, EachCabinetHasItsOwnBodyMaterial) {
    // Even two cabinets built on one material file end up with a material each.
    Build(0, 100, [&] {
        MaterialPtr shared = Machine(0).bodyMaterial;
        for (Renderer* r : Machine(1).gameObject().GetComponentsInChildren<Renderer>(true))
            for (MaterialPtr& mat : r->materials)
                if (mat == Machine(1).bodyMaterial) mat = shared;
        // The field changes only after the loop, since the loop finds the renderers to change by
        // comparing with the old material.
        Machine(1).bodyMaterial = shared;
    });
    EXPECT_NE(Machine(0).bodyMaterial, Machine(1).bodyMaterial);
    // Taken before the first cabinet is repainted, to prove that the second keeps its look.
    const TexturePtr other = BodyTexture(1);
    Machine(0).SetColor(2);
    EXPECT_EQ(BodyTexture(0), ColorTexture(0, 2));
    EXPECT_EQ(BodyTexture(1), other);
}

TEST_F(CustomizeTest, TheDriftingPatternIsOneTweenAtATime) {
    Build();
    ASSERT_NE(C().previewBackground->texture, nullptr) << "the pattern texture loads";
    OpenPage(2);
    const int first = C().scrollTweenId;
    EXPECT_TRUE(Tweens::IsRunning(first));
    C().Refresh();
    // Refresh must stop the old tween before it starts another, or two would move the same uvRect.
    EXPECT_FALSE(Tweens::IsRunning(first));
    EXPECT_TRUE(Tweens::IsRunning(C().scrollTweenId));
    Run(1.5);
    EXPECT_NEAR(C().previewBackground->uvRect.y, 0.5f, 0.05f);
    ClosePopup();
    // Closing stops the pattern too, so no tween runs on behind a hidden page.
    EXPECT_FALSE(Tweens::IsRunning(C().scrollTweenId));
}

}  // namespace
}  // namespace Nabtopia::Game
