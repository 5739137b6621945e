// The interface shell on the game's own scene: every element it drives exists where
// it looks for it, and the set-up builds the lobby for the loaded player.

#include <gtest/gtest.h>

#include "controls/NabTopiaButton.h"
#include "ui/ShellScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;
using Testing::ShellScene;

// Checks the UiManager that the shared fixture supplies as ui against the scene held by engine. It
// covers the element references and their counts, the report of an element that cannot be found,
// the states left by creation, and the main menu's slide. Only the slide test advances time
// itself, through Run; the others compare what is there when the test body starts or straight
// after a copy is made.
class UiManagerSceneTest : public ShellScene {};

TEST_F(UiManagerSceneTest, EveryElementPathResolves) {
    ASSERT_NE(ui, nullptr);
    // The message calls front() only when the check fails, because gtest evaluates the streamed
    // text on failure alone; on an empty list front() would be undefined.
    EXPECT_TRUE(ui->missingPaths().empty()) << "first missing: " << ui->missingPaths().front();
    EXPECT_EQ(ui->rootIndex, 4);
    EXPECT_EQ(ui->menuButtons.size(), 4u);
    EXPECT_EQ(ui->settingsTexts.size(), 16u);
    EXPECT_EQ(ui->languageFlags.size(), 5u);
    for (auto& p : ui->popupPages) EXPECT_TRUE(p);
    for (auto& b : ui->menuButtons) {
        EXPECT_TRUE(b.button && b.label && b.icon && b.rectT);
        EXPECT_EQ(b.button->group, ButtonGroup::MainMenuTab);
    }
    EXPECT_TRUE(ui->prizes && ui->customize && ui->missionMaker && ui->completeMission && ui->showPrize &&
                ui->subPopupMaker && ui->resultFx && ui->missionHud && ui->gameCondition);
}

TEST_F(UiManagerSceneTest, AMissingElementIsNamed) {
    GameObject* coin = engine.Find("UiCamera/Canvas/Canvas_Top/CoinRoot/Coin/Text_Coin");
    coin->SetName("Text_Gone");
    // The rename has to come before the copy: the clone takes over the changed name, so its own
    // lookup of the coin text fails.
    GameObject* copy = Instantiate(ui->gameObject(), ui->gameObject().parent());
    UiManager* second = copy->GetComponent<UiManager>();
    ASSERT_FALSE(second->missingPaths().empty());
    // The reported path lacks the UiCamera/Canvas prefix that engine.Find takes.
    EXPECT_EQ(second->missingPaths().front(), "Canvas_Top/CoinRoot/Coin/Text_Coin");
    coin->SetName("Text_Coin");
}

TEST_F(UiManagerSceneTest, CreationLeavesTheInitialStates) {
    EXPECT_FALSE(ui->machineLogoLabel.image->gameObject().activeSelf());
    EXPECT_EQ(ui->playButton.canvasG->alpha(), 0);
    EXPECT_FALSE(ui->playButton.canvasG->blocksRaycasts);
    EXPECT_FALSE(ui->fastButton.image->gameObject().activeSelf());
    EXPECT_EQ(ui->fastButton.image->color().a, 0);
    EXPECT_FALSE(ui->fastButton.image->raycastTarget);
    EXPECT_FALSE(ui->controller->gameObject().activeSelf());
    EXPECT_EQ(ui->controller->alpha(), 0);
    EXPECT_FALSE(ui->controller->blocksRaycasts);
    EXPECT_FALSE(ui->mainPopupCanvas->enabled());
    for (int k = 0; k < ui->rootIndex; ++k) EXPECT_FALSE(ui->popupPages[static_cast<size_t>(k)]->gameObject().activeSelf());
    EXPECT_FALSE(ui->combo.root->activeSelf());
    EXPECT_FALSE(ui->comboCoin.rectT->gameObject().activeSelf());
    EXPECT_FALSE(ui->transitionRects[0]->gameObject().activeSelf());
    // Parked one page shift to the left: 720 * 1.1 = 792, so x is -792.
    EXPECT_EQ(ui->transitionRects[1]->anchoredPosition, Vector2(-ui->pageShift, 0));
    EXPECT_EQ(ui->transitionRenderers[0].canvasR->alpha(), 0);
    EXPECT_FALSE(ui->coinGainText.text->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ui->pageDrop, 1280 * 1.1f);
    EXPECT_FLOAT_EQ(ui->pageShift, 720 * 1.1f);
}

TEST_F(UiManagerSceneTest, MainMenuSlidesOutBelowTheScreenAndBackToTheBottomEdge) {
    RectTransform& menu = *ui->mainMenuRoot;
    ui->SlideMainMenu(2);
    // Copied straight after mode 2, with no frame run in between, as the base for all four steps.
    const Vector3 resting = menu.localPosition();
    // Out: wholly below the bottom edge, whatever the canvas's shape; back: where it was.
    struct Step {
        int mode;
        float anchoredY;
    };
    // Out and back run twice, so an offset that builds up from slide to slide would show.
    for (Step step : {Step{0, -350}, Step{1, 0}, Step{0, -350}, Step{1, 0}}) {
        ui->SlideMainMenu(step.mode);
        Run(0.5);
        EXPECT_FLOAT_EQ(menu.anchoredPosition.y, step.anchoredY) << "mode " << step.mode;
        EXPECT_NEAR(menu.localPosition().y, resting.y + step.anchoredY, 1e-3f) << "mode " << step.mode;
    }
}

}  // namespace
}  // namespace Nabtopia::Game
