// The driver on a fixture scene: taps, presses, drags, swipes and keys travel through the
// input and event systems and fail the way a finger would; the game's readiness, the data
// folder, the system language, quitting and restarting.

#include <unistd.h>

#include <fstream>
#include <set>

#include "PlayFixture.h"
#include "controls/ControlManager.h"
#include "core/GameManager.h"
#include "core/SystemLanguage.h"
#include "core/UserCodec.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "platform/render/Screen.h"
#include "platform/services/Services.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Text.h"
#include "platform/render/Texture.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game::Testing {
namespace {

// Adds nothing to the base but a suite name. Every test gets its own driver and starts the game
// itself, which leaves room for checks made before a start.
class PlayDriverTest : public PlayDriverTestBase {};

TEST_F(PlayDriverTest, ATapClicksTheElementAtItsCentreOrSaysWhyAFingerCannot) {
    StartGame();
    ClickCounter* open = FixtureButton(canvas, "Button_Open", {200, 1000}, "Open");
    ClickCounter* under = FixtureButton(canvas, "Button_Under", {500, 1000});
    // The cover spans 420 to 620 across and 900 to 1100 up, so it holds the centre of Button_Under
    // at (500, 1000). It is made later and so lies on top.
    ClickCounter* cover = FixtureElement(canvas, "Cover", {520, 1000}, {200, 200})->AddComponent<ClickCounter>();
    ClickCounter* off = FixtureButton(canvas, "Button_Off", {200, 800});
    off->gameObject().SetActive(false);
    GameObject* group = FixtureElement(canvas, "Group", {500, 700}, {300, 100});
    ClickCounter* inGroup = FixtureButton(group, "Button_In", {0, 0});
    // The group is hidden and not the button, so the message has to name the ancestor that is the
    // cause.
    group->SetActive(false);
    GameObject* dead = FixtureElement(canvas, "Dead", {200, 500}, {300, 100});
    // The button itself is active and uncovered; it is the group on its parent that makes it dead
    // to a finger.
    dead->AddComponent<CanvasGroup>()->interactable = false;
    ClickCounter* deadButton = FixtureButton(dead, "Button_Dead", {0, 0});
    FixtureElement(canvas, "Plain", {500, 400}, {100, 100})->GetComponent<Image>()->raycastTarget = false;
    // The fixture screen is 720 wide, so x = 2000 lies outside it.
    ClickCounter* far = FixtureButton(canvas, "Button_Far", {2000, 400});
    // A label that catches the touch itself still sends it to its button.
    ClickCounter* labelled = FixtureButton(canvas, "Button_Label", {600, 250}, "Go");
    labelled->gameObject().Find("Text_Label")->GetComponent<Text>()->raycastTarget = true;
    // A handle drawn on its stick that leaves the touches to the stick.
    GameObject* stick = FixtureElement(canvas, "Stick", {150, 200}, {200, 200});
    // The knob shares its centre with the stick, so a touch there lands on the stick. This is the
    // reverse of the label above: a hit on a child counts for the button that holds it, but a hit
    // on the parent does not count for the child.
    FixtureElement(stick, "Knob", {0, 0}, {80, 80})->GetComponent<Image>()->raycastTarget = false;

    const std::string base = "UiCamera/Canvas/Canvas_Fixture/";
    struct Case {
        std::string path;
        std::string failure;  // empty: the tap passes
    };
    // Each way to fail has its own message, so that a script's author can tell a hidden element
    // from a covered or a misnamed one. The suffix row for Button_In reads differently from the
    // rooted one because a suffix looks among active objects only, while a rooted path finds the
    // hidden button and can say what hides it.
    const Case cases[] = {
        {base + "Button_Open", ""},
        {"*/Button_Open", ""},
        {base + "Button_Label", ""},
        {base + "Nope", "no \"Nope\" under \"UiCamera/Canvas/Canvas_Fixture\""},
        {base + "Button_Off", "\"" + base + "Button_Off\" is not active"},
        {base + "Group/Button_In", "\"" + base + "Group/Button_In\" is not active (\"" + base + "Group\" is hidden)"},
        {"*/Button_In", "no active object's path ends with \"Button_In\""},
        {base + "Button_Under", "\"" + base + "Button_Under\" is covered by \"" + base + "Cover\" at (500, 1000)"},
        {base + "Dead/Button_Dead", "\"" + base + "Dead/Button_Dead\" lies under a canvas group that is not interactable"},
        {base + "Plain", "nothing catches a touch at the centre of \"" + base + "Plain\" (500, 400)"},
        {base + "Button_Far", "the centre of \"" + base + "Button_Far\" (2000, 400) is off the screen"},
        {base + "Stick/Knob", "\"" + base + "Stick/Knob\" does not catch touches: a tap at its centre lands on \"" +
                                  base + "Stick\""},
        {"GameManager", "\"GameManager\" is not an interface element"},
    };
    for (const Case& c : cases) {
        PlayCheck tap = driver.Tap(c.path);
        EXPECT_EQ(tap.ok, c.failure.empty()) << c.path << ": " << tap.reason;
        if (!c.failure.empty()) {
            EXPECT_EQ(tap.reason, c.failure) << c.path;
        }
    }
    // Two clicks, one from the full path and one from the suffix.
    EXPECT_EQ(open->clicks, 2);
    EXPECT_EQ(labelled->clicks, 1);
    // No touch was sent for a tap that could not land.
    for (ClickCounter* idle : {under, cover, off, inGroup, deadButton, far}) EXPECT_EQ(idle->clicks, 0) << idle->gameObject().name();
}

TEST_F(PlayDriverTest, PressFindsTheOneActiveButtonByItsLabel) {
    StartGame();
    ClickCounter* play = FixtureButton(canvas, "Button_Play", {200, 1000}, "Play");
    // The line break in this label is what the press of "Coin Shop" below relies on.
    ClickCounter* shop = FixtureButton(canvas, "Button_Shop", {500, 1000}, "Coin\nShop");
    ClickCounter* first = FixtureButton(canvas, "Button_Yes", {200, 700}, "Yes");
    ClickCounter* second = FixtureButton(canvas, "Button_Yes2", {500, 700}, "Yes");
    ClickCounter* hidden = FixtureButton(canvas, "Button_Hidden", {200, 400}, "Later");
    hidden->gameObject().SetActive(false);
    // A text that is no button's label.
    FixtureElement(canvas, "Title", {500, 400}, {200, 60})->AddComponent<Text>()->text = "Nabtopia";

    EXPECT_TRUE(driver.Press("Play"));
    EXPECT_EQ(play->clicks, 1);
    // Blanks and line breaks count as one blank.
    EXPECT_TRUE(driver.Press("Coin Shop"));
    EXPECT_EQ(shop->clicks, 1);
    // Two buttons with the same label are refused and not settled by order, and neither of them
    // gets a click. Once one is hidden, the same label is clear again.
    PlayCheck r = driver.Press("Yes");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.reason, "2 active buttons read \"Yes\": \"UiCamera/Canvas/Canvas_Fixture/Button_Yes\" "
                        "\"UiCamera/Canvas/Canvas_Fixture/Button_Yes2\"");
    EXPECT_EQ(first->clicks + second->clicks, 0);
    second->gameObject().SetActive(false);
    EXPECT_TRUE(driver.Press("Yes"));
    EXPECT_EQ(first->clicks, 1);
    // A hidden button, a title without a button, and the first letters of "Play": a label must
    // match in full, so all three give the same message.
    for (const char* label : {"Later", "Nabtopia", "Pla"}) {
        r = driver.Press(label);
        EXPECT_FALSE(r) << label;
        EXPECT_EQ(r.reason, std::string("no active button reads \"") + label + "\"");
    }
}

TEST_F(PlayDriverTest, DragsAndSwipesMoveTheFingerOverTheirTime) {
    StartGame();
    DragRecorder* drag = FixtureElement(canvas, "Slider", {300, 900}, {200, 100})->AddComponent<DragRecorder>();
    const double frame = driver.frameSeconds();
    // Time is measured in frames of the engine and not by the clock, so the speed of the machine
    // does not matter.
    const int before = driver.engine()->time().frameCount;
    ASSERT_TRUE(driver.Drag(PlayPathOf("UiCamera/Canvas/Canvas_Fixture/Slider"), {150, -60}, 0.25));
    EXPECT_EQ(drag->begins, 1);
    EXPECT_EQ(drag->ends, 1);
    // A lower bound only: the finger has to pass through many points instead of jumping to the
    // end.
    EXPECT_GE(drag->drags, 10);
    EXPECT_EQ(drag->start, (Vector2{300, 900}));
    // The drag starts at the element's centre, so the end is (300 + 150, 900 - 60) = (450, 840).
    EXPECT_EQ(drag->last, (Vector2{450, 840}));
    // Press, the moves over 0.25 s, release.
    EXPECT_NEAR((driver.engine()->time().frameCount - before) * frame, 0.25 + 2 * frame, frame * 1.01);

    InputRecorder* input = GameObject::Create("Recorder")->AddComponent<InputRecorder>();
    ASSERT_TRUE(driver.Swipe({200, -100}, 0.2));
    // A swipe is centred on the middle of the screen, (360, 640). Half of (200, -100) is taken off
    // for the start, which gives (260, 690), and added for the end, which gives (460, 590).
    EXPECT_EQ(input->began, (Vector2{260, 690}));
    EXPECT_EQ(input->ended, (Vector2{460, 590}));
    // A swipe that would start on an element is refused, as the view would not turn.
    FixtureElement(canvas, "Panel", {360, 640}, {400, 400});
    // This swipe starts at 360 - 50 = 310, inside the panel that reaches from 160 to 560.
    PlayCheck r = driver.Swipe({100, 0}, 0.2);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.reason, "the swipe would start on \"UiCamera/Canvas/Canvas_Fixture/Panel\" at (310, 640); swipes turn "
                        "the view only outside the interface");
}

TEST_F(PlayDriverTest, KeysArePressedOnceOrHeld) {
    StartGame();
    InputRecorder* input = GameObject::Create("Recorder")->AddComponent<InputRecorder>();
    ASSERT_TRUE(driver.Key("Escape"));
    // Without a hold time the key counts as one press, however many frames the step takes.
    EXPECT_EQ(input->escapes, 1);
    // The axis climbs while the key is held instead of jumping to 1, so a hold of 0.1 s gets only
    // part of the way. The bounds leave room for the frame length. A full second brings it to its
    // limit of 1, and "d" and "Right" drive the same axis.
    ASSERT_TRUE(driver.Key("d", 0.1));
    const float tapped = input->horizontal;
    EXPECT_GT(tapped, 0.2f);
    EXPECT_LT(tapped, 0.5f);
    ASSERT_TRUE(driver.Key("Right", 1.0));
    EXPECT_FLOAT_EQ(input->horizontal, 1.0f);
    EXPECT_FALSE(driver.Key("F5"));
}

TEST_F(PlayDriverTest, IdleNamesEverythingThatKeepsThePlayerWaiting) {
    StartGame();
    UiManager* ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
    GameObject* popupObject = GameObject::Create("SubPopup");
    SubPopupMaker* popup = popupObject->AddComponent<SubPopupMaker>();
    // The popup is hidden before the first idle check, which would otherwise find it in the way.
    popupObject->SetActive(false);
    MissionHud* hud = GameObject::Create("MissionHudRoot")->AddComponent<MissionHud>();
    GameManager* gm = GameManager::Instance();
    ControlManager* cm = ControlManager::Instance();
    ASSERT_TRUE(gm && cm);
    // The scene must be idle to begin with, or each row below would also report something that is
    // not its own.
    EXPECT_TRUE(driver.Idle()) << driver.Idle().reason;

    struct Case {
        const char* reason;
        std::function<void(bool)> set;
    };
    // Each row switches one cause on and off again. Input is the inverted one: the cause is on
    // when inputEnabled is false.
    const Case cases[] = {
        {"the start-up runs", [&](bool on) { gm->starting = on; }},
        {"interface input is off", [&](bool on) { ui->inputEnabled = !on; }},
        {"the back key is blocked", [&](bool on) { ui->backKeyBlocked = on; }},
        {"sub-popup 12 is open", [&](bool on) { on ? popup->Show(12) : popup->Close(); }},
        {"a grab runs", [&](bool on) { cm->grabInProgress = on; }},
        {"a result is being counted", [&](bool on) { hud->processing = on; }},
        {"the joystick is held", [&](bool on) { cm->joystickActive = on; }},
    };
    for (const Case& c : cases) {
        c.set(true);
        PlayCheck idle = driver.Idle();
        EXPECT_FALSE(idle) << c.reason;
        // Comparing the whole text also proves that nothing but the row's own cause is reported.
        EXPECT_EQ(idle.reason, std::string("not idle: ") + c.reason);
        c.set(false);
        // Idle again after the undo, so no row leaks into the next.
        EXPECT_TRUE(driver.Idle()) << c.reason << ": " << driver.Idle().reason;
    }
    // Two causes at once are listed together, parted by a comma, so a failed script shows
    // everything that is in the way.
    gm->starting = true;
    ui->inputEnabled = false;
    EXPECT_EQ(driver.Idle().reason, "not idle: the start-up runs, interface input is off");
}

TEST_F(PlayDriverTest, ConditionsReadTheGameAndTheInterface) {
    StartGame();
    GameManager* gm = GameManager::Instance();
    gm->user.coin = 150;
    gm->user.totalGetPrize = 2;
    gm->gameScreen = 2;
    // The interface manager comes with the shell; here it stands on its own.
    struct Expect {
        std::string condition;
        bool holds;
    };
    // Conditions go through the parser, so they are tested as a script would write them. An ASSERT
    // inside this lambda leaves only the lambda, and the test goes on after the call.
    auto check = [&](const std::vector<Expect>& table) {
        for (const Expect& e : table) {
            std::string error;
            auto script = ParsePlayScript("expect " + e.condition, error);
            ASSERT_TRUE(script) << error;
            const PlayCondition& c = script->steps[0].condition;
            PlayValue v = driver.Evaluate(c);
            EXPECT_TRUE(v.error.empty()) << e.condition << ": " << v.error;
            // Evaluate gives the plain value and leaves the negation to its caller, and comparing
            // the two with != applies it. For "not coins >= 151" with 150 coins the value is false
            // and negated is true, so the condition holds.
            EXPECT_EQ(v.value != c.negated, e.holds) << e.condition << " (" << v.detail << ")";
        }
    };
    FixtureElement(canvas, "Shown", {100, 100}, {10, 10});
    GameObject* off = FixtureElement(canvas, "Off", {100, 100}, {10, 10});
    off->AddComponent<Text>()->text = "Hello";
    off->SetActive(false);
    const std::string base = "UiCamera/Canvas/Canvas_Fixture/";
    // Active and hidden are not opposites: a missing object is neither, so both rows for Missing
    // are false and neither is an error. A text is read even from a hidden object and must match
    // in case. An element without a text does not count as one with an empty text, as the row for
    // Shown proves.
    check({
        {"active " + base + "Shown", true},
        {"active */Shown", true},
        {"hidden " + base + "Shown", false},
        {"active " + base + "Off", false},
        {"hidden " + base + "Off", true},
        {"hidden */Off", true},
        {"active " + base + "Missing", false},
        {"hidden " + base + "Missing", false},
        {"not hidden " + base + "Missing", true},
        {"text " + base + "Off \"Hello\"", true},
        {"text " + base + "Off \"hello\"", false},
        {"text " + base + "Shown \"\"", false},
        {"coins 150", true},
        {"coins 151", false},
        {"coins >= 150", true},
        {"coins >= 151", false},
        {"not coins >= 151", true},
        {"prizes >= 2", true},
        {"prizes >= 3", false},
        {"screen 2", true},
        {"screen 0", false},
        {"state 0", false},  // no interface manager yet
        {"saved", false},
    });
    UiManager* ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
    ui->uiState = UiState::SubPopup;
    // Saving is what turns "saved" from false in the table above to true in the one below.
    ASSERT_TRUE(gm->SaveUser(false));
    check({{"state 2", true}, {"state 0", false}, {"not state 1", true}, {"saved", true}});
}

TEST_F(PlayDriverTest, TextsFitNamesEveryShownTextThatDoesNotFitItsRectangleOrRegion) {
    StartGame();
    // Makes an element that shows a text alone. It catches no touches and is still checked, so the
    // check for fit does not depend on touch.
    auto label = [&](const std::string& name, Vector2 centre, Vector2 size, const std::string& text) {
        GameObject* g = FixtureElement(canvas, name, centre, size);
        engine().DestroyImmediate(g->GetComponent<Image>());
        Text* t = g->AddComponent<Text>();
        t->text = text;
        t->fontSize = 30;
        t->raycastTarget = false;
        return t;
    };
    // This text stays for the whole test and fits, so every later complaint has to come from the
    // label of its own row.
    label("Text_Fits", {200, 1100}, {300, 60}, "Coins");
    EXPECT_TRUE(driver.TextsFit()) << driver.TextsFit().reason;

    struct Case {
        const char* name;
        const char* text;
        int language;
        const char* font;
        bool overflow;
        const char* fault;
    };
    // Each row has one fault. The wide text must be allowed to overflow, or it would wrap instead
    // of running past its side. Four lines at size 30 cannot stand in a height of 40, so the
    // second row loses some. The third would fit, but its font is set to a face of another region.
    const Case cases[] = {
        {"Text_Wide", "A label far too long for its box", TextLanguage::Unset, "", true, "wider than its rectangle"},
        {"Text_Tall", "One\nTwo\nThree\nFour", TextLanguage::Unset, "", false, "lost characters"},
        // Kana that a Korean face draws in a Japanese text: the wrong region's forms.
        {"Text_Region", "ひらがな", TextLanguage::Japanese, "Noto Sans CJK KR", false, "with the Korean face"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* t = label(c.name, {360, 700}, {160, 40}, c.text);
        t->language = c.language;
        // An empty name leaves the font the text came with.
        if (*c.font) t->font = Font::Find(c.font);
        if (c.overflow) t->horizontalOverflow = HorizontalWrapMode::Overflow;
        PlayCheck fit = driver.TextsFit();
        EXPECT_FALSE(fit);
        EXPECT_NE(fit.reason.find(c.name), std::string::npos) << fit.reason;
        EXPECT_NE(fit.reason.find(c.fault), std::string::npos) << fit.reason;
        // Under an element of another branch (a page over the HUD) it is not on screen.
        GameObject* cover = FixtureElement(canvas, "Cover", {360, 700}, {400, 200});
        EXPECT_TRUE(driver.TextsFit()) << driver.TextsFit().reason;
        engine().DestroyImmediate(cover);
        // The label goes before the next row, whose label stands at the same place. Nothing may
        // use t after this.
        engine().DestroyImmediate(&t->gameObject());
    }
}

TEST_F(PlayDriverTest, PlayerReadsOneLineOfTheRunningGamesState) {
    StartGame();
    GameManager::Instance()->user.coin = 1234;
    GameManager::Instance()->user.currMachineId = 2;
    struct Case {
        const char* line;
        bool holds;
        const char* reason;
    };
    // The line is compared as a whole: "coin=123" is the beginning of "coin=1234" and still fails,
    // with the real value in the reason. A field that does not exist gets a message of its own, so
    // a misspelt name is not mistaken for a wrong value.
    const Case cases[] = {
        {"coin=1234", true, ""},
        {"currMachineId=2", true, ""},
        {"coin=123", false, "it is coin=1234"},
        {"coins=1234", false, "the player state has no field \"coins\""},
    };
    for (const Case& c : cases) {
        PlayCheck has = driver.PlayerHas(c.line);
        EXPECT_EQ(has.ok, c.holds) << c.line;
        EXPECT_EQ(has.reason, c.reason) << c.line;
    }
}

TEST_F(PlayDriverTest, AddressesAreNotedAndAnsweredNotOpened) {
    StartGame();
    PlayCondition opened;
    opened.kind = ConditionKind::Opened;
    opened.text = "mailto:";
    // Checked before anything is opened, so the later true can only come from the call below.
    EXPECT_FALSE(driver.Evaluate(opened).value);
    std::vector<bool> answers;
    UrlOpener& opener = Services::Of(engine()).urlOpener();
    opener.Open("mailto:support@example.com?subject=Hi", [&](bool ok) { answers.push_back(ok); });
    // An address of this kind is answered with false and does not appear in the list of opened
    // ones.
    opener.Open("file:///etc/passwd", [&](bool ok) { answers.push_back(ok); });
    // The answers come in a later frame and not inside Open, so a caller must not count on them
    // when the call returns. Running the game for 0.1 s delivers both, in the order of the calls.
    EXPECT_TRUE(answers.empty()) << "answered inside the call";
    driver.Run(0.1);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(driver.openedAddresses(), std::vector<std::string>{"mailto:support@example.com?subject=Hi"});
    EXPECT_TRUE(driver.Evaluate(opened).value);
    ASSERT_TRUE(driver.Restart());
    EXPECT_FALSE(driver.Evaluate(opened).value) << "a new process has opened nothing yet";
}

TEST_F(PlayDriverTest, TheGameSeesTheSystemLanguageItWasStartedWith) {
    for (int language = 0; language < 5; ++language) {
        StartGame({language, "", ""});
        EXPECT_EQ(LanguageIndex(DesktopLanguage()), language);
        // The stop is needed in every round, because a start is refused while a game runs.
        driver.Stop();
    }
    // 5 is the first number past the five languages. The game is stopped here, so the refusal can
    // only be about the language.
    EXPECT_FALSE(driver.Start({5, "", ""}));
}

TEST_F(PlayDriverTest, ASavedGameIsAFileOfTheDataFolderThatDecodes) {
    // This runs before any start, when the data folder holds no saved game yet.
    EXPECT_EQ(driver.Saved().reason, "there is no player.dat in \"" + driver.dataDir().string() + "\"");
    const auto fixture = driver.dataDir() / "given.dat";
    User user;
    user.coin = 1234;
    user.secondPlay = true;
    const std::vector<uint8_t> bytes = EncodeUser(user);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the game is started with it.
    std::ofstream(fixture, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    StartGame({1, fixture.string(), ""});
    EXPECT_TRUE(driver.Saved()) << driver.Saved().reason;
    // Overwrites the save under the running game. Saved() must read the file itself to notice, and
    // not trust what the game has in memory.
    std::ofstream(driver.savePath(), std::ios::binary | std::ios::trunc) << "not a saved game";
    PlayCheck saved = driver.Saved();
    EXPECT_FALSE(saved);
    // Only the beginning is compared, as the decoder's own reason follows it.
    EXPECT_TRUE(saved.reason.starts_with("player.dat does not decode: ")) << saved.reason;
    EXPECT_FALSE(driver.Start({1, "", ""})) << "a second start while running";
    // Stopped first, so that the next refusal is about the missing file and not about a game that
    // is running.
    driver.Stop();
    EXPECT_FALSE(driver.Start({1, (driver.dataDir() / "missing.dat").string(), ""}));
}

TEST_F(PlayDriverTest, RestartIsANewProcessOnTheSameDataFolder) {
    StartGame();
    GameManager* gm = GameManager::Instance();
    const int configured = gm->user.coin;
    // Changed in memory and never saved, so the restart has to bring back the configured number.
    gm->user.coin = configured + 77;
    // The height of 1500 is a trace of the old run that must not survive: the check below expects
    // 1280 again.
    Screen::SetResolution(720, 1500, false);
    std::ofstream(driver.dataDir() / "kept.txt") << "still here";
    const auto folder = driver.dataDir();
    ASSERT_TRUE(driver.Restart());
    EXPECT_EQ(driver.dataDir(), folder);
    EXPECT_TRUE(std::filesystem::exists(folder / "kept.txt"));
    // The manager is fetched anew, as the pointer taken before the restart belongs to the game
    // that ended.
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(driver.Coins(), configured);
    EXPECT_EQ(Screen::height(), 1280);
    // The game's log goes to the data folder, as the game's own.
    EXPECT_TRUE(std::filesystem::exists(folder / "nabtopia.log"));
}

TEST_F(PlayDriverTest, QuitClosesTheWindowAndWaitsForTheGameToStop) {
    StartGame();
    // The message after << is evaluated only if the assertion fails, so a passing run calls Quit
    // once here.
    ASSERT_TRUE(driver.Quit()) << driver.Quit().reason;
    EXPECT_FALSE(driver.running());
    EXPECT_EQ(driver.Quit().reason, "the game is not running (start it first)");
    EXPECT_EQ(driver.Tap("UiCamera").reason, "the game is not running (start it first)");
    EXPECT_FALSE(driver.Idle());
    // A restart also works from a stopped game and does not need a running one.
    ASSERT_TRUE(driver.Restart());
    EXPECT_TRUE(driver.running());
}

}  // namespace
}  // namespace Nabtopia::Game::Testing

namespace Nabtopia::Game::Testing {
namespace {

// Started with rendering, the game draws into a hidden window and a shot is a picture
// of the whole screen; without it a shot is skipped, not failed.
TEST(PlayDriverRender, AShotIsAPictureOfTheWholeScreen) {
    Log::SetQuiet(true);
    // The process number in the name keeps test runs at the same time from writing to the same
    // file.
    const auto file = std::filesystem::temp_directory_path() / ("nabtopia-shot-" + std::to_string(::getpid()) + ".png");
    {
        // The inner block ends the headless driver before the second one is made, so the two never
        // run together.
        PlayDriver headless;
        ASSERT_TRUE(headless.Start());
        PlayCheck skipped = headless.Shot(file);
        // A skipped shot passes and still carries a reason, so a reason alone does not mean
        // failure. This lets the same script run with and without rendering.
        EXPECT_TRUE(skipped);
        EXPECT_EQ(skipped.reason, "not drawn (the run does not render)");
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    PlayDriverOptions options;
    options.render = true;
    PlayDriver driver(options);
    PlayCheck started = driver.Start();
    // On a machine that cannot render, the test is skipped with the driver's reason instead of
    // failing.
    if (!started) GTEST_SKIP() << started.reason;
    driver.Run(0.5);
    ASSERT_TRUE(driver.Shot(file));
    Log::SetQuiet(false);
    auto picture = Texture::LoadPng(file);
    // The file is removed before the checks on the picture, so that a failed one leaves nothing
    // behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(picture);
    // Portrait, as the window, and a drawn scene rather than one cleared colour.
    EXPECT_GT(picture->height(), picture->width());
    std::set<uint32_t> colours;
    // Every eighth pixel each way is enough to judge the picture: at 720 by 1280 that is 90 times
    // 160, or 14,400 samples.
    for (int y = 0; y < picture->height(); y += 8)
        for (int x = 0; x < picture->width(); x += 8) {
            const Color32 c = picture->GetPixel(x, y);
            // Packs red, green and blue into one number, so (1, 2, 3) becomes 0x010203. Alpha is
            // left out, since pixels that differ only there show the same colour.
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 20u);
}

}  // namespace
}  // namespace Nabtopia::Game::Testing
