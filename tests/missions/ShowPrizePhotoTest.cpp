// The viewer's photo in the real game, opened from a book cell: drawn by GL (llvmpipe
// under Xvfb) it is the middle of the preview camera's picture on a palette backdrop and
// is shared as a PNG into the pictures folder; in a run that draws nothing the player is
// told that no picture could be taken and nothing is written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "controls/ControlManager.h"
#include "missions/ShowPrize.h"
#include "platform/render/Texture.h"
#include "support/PlayDriver.h"
#include "ui/ServiceMessage.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {
namespace {

namespace fs = std::filesystem;
using namespace Platform;
using Testing::PlayCheck;
using Testing::PlayDriver;
using Testing::PlayDriverOptions;

// A folder that does not exist counts as empty, since nothing may have been written yet; the error
// code keeps that check from throwing.
int PngCount(const fs::path& folder) {
    int n = 0;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".png") ++n;
    return n;
}

// Allows three steps of 255 in each channel for rounding on the way through drawing, and ignores
// alpha. A palette value of 0.5 becomes 128, so 125 to 131 pass.
bool Near(Color32 a, Color b) {
    auto close = [](uint8_t v, float f) { return std::abs(static_cast<int>(v) - static_cast<int>(f * 255.0f + 0.5f)) <= 3; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

class ShowPrizePhotoTest : public ::testing::Test {
protected:
    // Starts the game from a prepared state and taps its way to the viewer as a player would. A
    // failed ASSERT in here leaves only this function, so each test must look at HasFatalFailure
    // before it uses the pointers set at the end.
    void Open(bool render) {
        PlayDriverOptions options;
        options.render = render;
        driver = std::make_unique<PlayDriver>(options);
        state = fs::temp_directory_path() / ("nabtopia-photo-" + std::to_string(::getpid()) + ".state");
        // Prize 2 is the one won, matching the cell tapped below. The unnamed stream closes at the
        // end of this statement, so the file is complete before the game reads it.
        std::ofstream(state) << "exchangeCoinTutorial=1\nmyMachineData[0].collection[2]=1\nmyMachineData[0].collectionCount[2]=4\n";
        Testing::PlayStartOptions start;
        start.stateFile = state.string();
        PlayCheck started = driver->Start(start);
        ASSERT_TRUE(started) << started.reason;
        // The welcome and whatever else the start-up shows.
        for (int i = 0; i < 400 && !driver->Idle(); ++i) {
            // Escape is sent only in this state; otherwise the loop just lets time pass, for up to
            // 400 steps of 0.1 s, until the game is idle.
            if (driver->UiStateValue() == 2) driver->Key("Escape");
            driver->Run(0.1);
        }
        ASSERT_TRUE(driver->Idle()) << driver->Idle().reason;
        // The order is the way through the menus: prize page, book tab, cell. Each tap waits for
        // the game to settle, because the next target can be reached only then.
        for (const char* path : {"*/MainMenuButton/Button_Prizes", "*/Tab01", "*/Prizes_Collection2"}) {
            PlayCheck tap = driver->Tap(path);
            ASSERT_TRUE(tap) << path << ": " << tap.reason;
            ASSERT_TRUE(driver->RunUntil([&] { return bool(driver->Idle()); }, 3)) << path << ": " << driver->Idle().reason;
        }
        ui = UiManager::Instance();
        ASSERT_TRUE(ui && ui->showPrize && ui->showPrize->IsShowing());
        viewer = ui->showPrize.get();
        popup = ui->subPopupMaker.get();
        ASSERT_TRUE(popup);
    }
    void TearDown() override {
        // The play ends before its state file is removed, and the error code lets the removal pass
        // quietly if Open failed before writing it.
        driver.reset();
        std::error_code ec;
        fs::remove(state, ec);
    }

    // The driver sends shared pictures to the play's data folder.
    fs::path Pictures() const { return driver->dataDir() / "pictures"; }
    std::unique_ptr<PlayDriver> driver;
    fs::path state;
    // These three are borrowed from the running game and stay null when Open stops early.
    UiManager* ui = nullptr;
    ShowPrize* viewer = nullptr;
    SubPopupMaker* popup = nullptr;
};

TEST_F(ShowPrizePhotoTest, ACaptureIsTheMiddleOfThePreviewOnABackdropAndSharesAsAPng) {
    Open(true);
    if (HasFatalFailure()) return;
    // Drawing was asked for, but whether a GL context came of it is known only after the start.
    if (!driver->rendering()) GTEST_SKIP() << "no GL context";
    ASSERT_TRUE(driver->Tap("*/ShowPrizeRoot/Button_Photo"));
    // Waiting for input as well as for the popup makes sure that the later tap on Yes is taken.
    ASSERT_TRUE(driver->RunUntil([&] { return popup->IsOpen() && popup->kind == 13 && ui->inputEnabled; }, 3))
        << "the share question";
    ASSERT_TRUE(viewer->photo);
    const Texture& photo = *viewer->photo;
    ASSERT_EQ(photo.width(), 580);
    ASSERT_EQ(photo.height(), 580);
    ASSERT_TRUE(popup->photo && popup->photo->texture == viewer->photo) << "the dialog shows the picture";
    // The corners are the backdrop, one of the three palette colours; the model stands in the middle.
    const Color32 corner = photo.GetPixel(2, 2);
    bool palette = false;
    for (int c = 21; c <= 23; ++c) palette = palette || Near(corner, ui->PaletteColor(c));
    EXPECT_TRUE(palette) << "corner " << int(corner.r) << "," << int(corner.g) << "," << int(corner.b);
    // The other corners lie equally far in, 577 being 579 - 2, and must match exactly: the
    // backdrop is one flat colour that fills the picture to its edges.
    for (auto [x, y] : {std::pair{577, 2}, std::pair{2, 577}, std::pair{577, 577}}) EXPECT_EQ(photo.GetPixel(x, y), corner);
    int modelPixels = 0;
    // Samples the middle 200 by 200 pixels at every fourth one, 50 x 50 = 2500 points. More than
    // 100 must differ from the backdrop, which leaves room for a thin model.
    for (int y = 190; y < 390; y += 4)
        for (int x = 190; x < 390; x += 4) modelPixels += photo.GetPixel(x, y) == corner ? 0 : 1;
    EXPECT_GT(modelPixels, 100) << "the prize's model is in the picture";
    // Only the photo saw the backdrop; the target is given back.
    ControlManager* controls = ControlManager::Instance();
    EXPECT_FALSE(viewer->backdrop->activeSelf());
    EXPECT_TRUE(controls->previewCamera->targetTexture && controls->previewCamera->targetTexture == controls->previewTarget)
        << "the camera draws for the viewer's screen again";
    EXPECT_FALSE(viewer->root->gameObject().activeSelf()) << "the viewer makes way for the question";

    // Taking the picture writes nothing; the file comes only with the answer Yes.
    ASSERT_EQ(PngCount(Pictures()), 0);
    ASSERT_TRUE(driver->Tap("*/Common/Button/Button_Yes"));
    ASSERT_TRUE(driver->RunUntil([] { return ServiceMessage::Instance() && ServiceMessage::Instance()->IsOpen(); }, 3));
    ASSERT_EQ(PngCount(Pictures()), 1);
    fs::path written = fs::directory_iterator(Pictures())->path();
    EXPECT_NE(ServiceMessage::Instance()->text().find(written.string()), std::string::npos) << ServiceMessage::Instance()->text();
    TexturePtr back = Texture::LoadPng(written);
    ASSERT_EQ(back->width(), 580);
    // PNG keeps pixels without loss, so the comparison can be exact.
    EXPECT_EQ(back->pixels(), photo.pixels()) << "the file is the picture taken";
    EXPECT_TRUE(driver->RunUntil([&] { return viewer->root->gameObject().activeSelf(); }, 2)) << "the viewer comes back";
    EXPECT_EQ(driver->UiStateValue(), 3);

    // The message lies over the viewer and has to be closed before the viewer's own button is
    // tapped.
    ASSERT_TRUE(driver->Tap("*/Canvas_ServiceMessage/Panel/Close"));
    ASSERT_TRUE(driver->RunUntil([&] { return bool(driver->Idle()); }, 2)) << driver->Idle().reason;
    ASSERT_TRUE(driver->Tap("*/ShowPrizeRoot/Button_Close"));
    ASSERT_TRUE(driver->RunUntil([&] { return bool(driver->Idle()); }, 2)) << driver->Idle().reason;
    EXPECT_FALSE(viewer->IsShowing());
    EXPECT_FALSE(viewer->photo) << "the picture is dropped on close";
}

TEST_F(ShowPrizePhotoTest, WithoutDrawingThePlayerIsToldNoPictureWasTaken) {
    Open(false);
    if (HasFatalFailure()) return;
    // A drag on the model turns the view around it.
    ControlManager* controls = ControlManager::Instance();
    const Quaternion before = controls->previewRig->transform().rotation();
    std::string error;
    const auto area = Testing::PlayPath::Parse("*/PrizeViewer/Image_Preview", error);
    ASSERT_TRUE(area) << error;
    ASSERT_TRUE(driver->Drag(*area, {240, 0}, 0.4));
    driver->Run(0.5);
    // Only the size of the turn is checked, not its direction, so the test does not depend on
    // which way a drag to the right turns the view.
    EXPECT_GT(Quaternion::Angle(before, controls->previewRig->transform().rotation()), 20.0f);
    ASSERT_TRUE(driver->Tap("*/ShowPrizeRoot/Button_Photo"));
    ASSERT_TRUE(driver->RunUntil([] { return ServiceMessage::Instance() && ServiceMessage::Instance()->IsOpen(); }, 3));
    EXPECT_EQ(ServiceMessage::Instance()->text(), "The picture could not be taken.");
    EXPECT_FALSE(popup->IsOpen()) << "no share question without a picture";
    // A failed capture must leave the viewer as it was: no picture kept, the backdrop off and the
    // root still showing, so that the player can go on or close it.
    EXPECT_FALSE(viewer->photo);
    EXPECT_FALSE(viewer->backdrop->activeSelf());
    EXPECT_TRUE(viewer->root->gameObject().activeSelf());
    EXPECT_EQ(PngCount(Pictures()), 0);
    ASSERT_TRUE(driver->Tap("*/Canvas_ServiceMessage/Panel/Close"));
    ASSERT_TRUE(driver->RunUntil([&] { return bool(driver->Idle()); }, 2)) << driver->Idle().reason;
    ASSERT_TRUE(driver->Tap("*/ShowPrizeRoot/Button_Close"));
    ASSERT_TRUE(driver->RunUntil([&] { return bool(driver->Idle()); }, 2)) << driver->Idle().reason;
    // Leaving the viewer goes back one level to the book it was opened from, not out to the main
    // screen.
    EXPECT_EQ(driver->UiStateValue(), 1) << "back on the book";
}

}  // namespace
}  // namespace Nabtopia::Game
