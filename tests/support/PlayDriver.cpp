/*
 * Plays the game from test code as a person would: it boots an engine on a data folder, feeds it
 * simulated touches and keys, steps frames and reads the outcome back. Acting methods check that
 * the game runs, find the element, ask TapPoint whether a touch would land on it, then send the
 * touch phases with frames between them. Waits are counted in engine time, which Frame advances,
 * not by the wall clock. Refusals come back as a PlayCheck with a reason, and Evaluate answers
 * conditions from the same readers. The data folder outlives Stop, so Restart goes on with the
 * same player.
 */
#include "support/PlayDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "controls/ControlManager.h"
#include "controls/SwipeReciever.h"
#include "controls/VirtualJoystick.h"
#include "core/GameManager.h"
#include "core/SaveFile.h"
#include "core/SoundManager.h"
#include "core/UserCodec.h"
#include "machine/ClawMachine.h"
#include "missions/MissionHud.h"
#include "missions/MissionMaker.h"
#include "missions/PrizeMissionSlot.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Graphics.h"
#include "platform/render/Input.h"
#include "platform/render/Screen.h"
#include "platform/services/Services.h"
#include "platform/services/Share.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/HeadlessScene.h"
#include "support/PlayerState.h"
#include "support/PlayerStateEdit.h"
#include "support/ScreenTexts.h"
#include "ui/SubPopupMaker.h"
#include "ui/UiManager.h"

#ifndef NAB_ASSETS_DIR
// Used when neither the build nor the options name a folder. The path is relative, so it then
// depends on the directory the test is run from.
#define NAB_ASSETS_DIR "assets"
#endif

namespace Nabtopia::Game::Testing {

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Indexed by the language number of the start options, 0 to 4, so the order is part of the
// meaning: changing it changes which language a start gets.
constexpr const char* kLocales[] = {"ko_KR.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8", "zh_CN.UTF-8", "zh_TW.UTF-8"};
// The play screen, where the grab button lives.
constexpr std::string_view kPlayCanvas = "UiCamera/Canvas/Canvas_Play";
// Compared exactly with the names of active objects under the play canvas; renaming the button in
// the scene makes Grab report that there is none.
constexpr std::string_view kGrabButtonName = "Button_Grab";
// Close enough to call the claw over its target, in metres.
constexpr float kAimTolerance = 0.01f;
// The upper bound on one whole steering run, in engine seconds. AimAt usually gives up sooner,
// after one second without progress.
constexpr double kAimSeconds = 20.0;
// Engine seconds, not wall time: at 60 frames a second this allows about 600 frames between the
// quit request and the stop.
constexpr double kQuitSeconds = 10.0;
// How long a player waits for the play controls to come back after a result.
constexpr double kControlsBackSeconds = 5.0;
// A prize slower than this (m/s) has come to rest; the wait for it is bounded.
constexpr float kStillSpeed = 0.05f;
// Running out of this time is not a failure: Grab returns a pass even if something still moves.
constexpr double kSettleSeconds = 4.0;

// Up to three decimals, without trailing zeros: "500", "0.125", "-1.5".
std::string Num(float v) {
    // The longest finite float has 39 digits before the point; with a sign, the point, three
    // decimals and the terminator that makes 45 characters, which fits.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    // With three decimals printed there is a point in every finite number, so stripping zeros
    // stops there: "500.000" becomes "500." and then "500", never "5".
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    // A number with no decimals left still ends in its point, which goes too.
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0004 prints as "-0.000" and shrinks to "-0"; it is shown as plain
    // zero.
    return s == "-0" ? "0" : s;
}
std::string Point(Vector2 p) { return "(" + Num(p.x) + ", " + Num(p.y) + ")"; }

// Blanks collapsed, so that a label written on one line matches one drawn on two.
std::string Squeezed(std::string_view s) {
    // A run of blanks is only remembered, and written as one space when the next visible character
    // arrives. Leading blanks are dropped because the output is still empty, trailing ones because
    // nothing follows: " Play \n now " gives "Play now".
    std::string out;
    bool blank = false;
    for (char c : s) {
        const bool isBlank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (isBlank) {
            // Stays false until something has been written, which keeps a leading space out.
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The first inactive object from the root down to `g`.
const GameObject* FirstInactive(const GameObject& g) {
    // The chain is gathered from the object up to the root and then read backwards, so the
    // outermost switched-off object is returned: the one that has to be shown first. Null means
    // that no object on the way is switched off.
    std::vector<const GameObject*> chain;
    for (const GameObject* p = &g; p; p = p->parent()) chain.push_back(p);
    // The decrement sits in the test because the index is unsigned; counting down to i >= 0 would
    // never end.
    for (size_t i = chain.size(); i-- > 0;)
        if (!chain[i]->activeSelf()) return chain[i];
    return nullptr;
}

// Decides what counts as a button: any object with an enabled component that implements the click
// interface, whatever its class. A disabled handler does not count, so a button switched off that
// way is not found by its label.
bool HandlesClicks(const GameObject& g) {
    for (auto& c : g.components())
        if (c->isActiveAndEnabled() && dynamic_cast<IPointerClickHandler*>(c.get())) return true;
    return false;
}

// An inactive object ends the walk for its whole subtree. A clickable object inside another
// clickable one is collected as well, parent first; Press sorts out such pairs.
void CollectButtons(GameObject& g, std::vector<GameObject*>& out) {
    if (!g.activeInHierarchy()) return;
    if (HandlesClicks(g)) out.push_back(&g);
    for (auto& child : g.children()) CollectButtons(*child, out);
}

// Expects a label that has already been through Squeezed, since only the drawn text is squeezed
// here. The whole text must match, including case, and texts anywhere below the button count.
bool LabelReads(const GameObject& button, const std::string& label) {
    for (Text* t : button.GetComponentsInChildren<Text>())
        if (t->isActiveAndEnabled() && Squeezed(t->text) == label) return true;
    return false;
}

// Goes on below a match, so nested objects of the same name are all collected and the caller can
// tell one from several.
void CollectNamed(GameObject& g, std::string_view name, std::vector<GameObject*>& out) {
    if (!g.activeInHierarchy()) return;
    if (g.name() == name) out.push_back(&g);
    for (auto& child : g.children()) CollectNamed(*child, name, out);
}

// What a new process starts with: the state that lives outside the engine.
void ResetProcessState() {
    // These are statics, so destroying the engine does not clear them; without this a second boot
    // in the same test process would inherit the language, swipe and mute state of the first. A
    // new static that the game changes during play belongs here too.
    Screen::SetResolution(Screen::kLogicalWidth, 1280, false);
    Text::SetInterfaceLanguage(TextLanguage::Unset);
    SwipeReciever::armed = false;
    SwipeReciever::swipeBegun = false;
    SwipeReciever::lastPosition = {};
    SoundManager::collisionMuted = false;
}

// Stands in for the desktop's opener: notes the address and answers, a frame later, that
// it was opened, so that a play never starts a browser or a mail program.
class NotingUrlOpener final : public UrlOpener {
public:
    // The list is shared with the driver, which reads it in Evaluate; shared ownership keeps it
    // valid for whichever of the two lives longer.
    NotingUrlOpener(Services& services, std::shared_ptr<std::vector<std::string>> opened)
        : services_(services), opened_(std::move(opened)) {}
    // An address that is not openable is left out of the list and answered with false, so the game
    // sees a refusal just as it would see a success.
    void Open(const std::string& address, std::function<void(bool)> done) override {
        const bool openable = IsOpenableAddress(address);
        if (openable) opened_->push_back(address);
        // The callback is moved into the delivered function because Open returns before it is
        // called; capturing the parameter by reference would leave it dangling.
        services_.Deliver([done = std::move(done), openable] {
            if (done) done(openable);
        });
    }

private:
    Services& services_;
    std::shared_ptr<std::vector<std::string>> opened_;
};

}  // namespace

// A number outside 0 to 4 falls back to the entry at index 1 and never reads past the table. Start
// refuses such numbers beforehand, so the fallback serves other callers.
const char* LocaleForLanguage(int language) {
    return language >= 0 && language < 5 ? kLocales[language] : kLocales[1];
}

// Settles where the assets and the player's files live, but starts nothing. A failure to make a
// temporary folder is not thrown: the data folder stays empty, and Start and Restart refuse with a
// reason.
PlayDriver::PlayDriver(PlayDriverOptions options) : options_(std::move(options)) {
    if (options_.assetsDir.empty()) options_.assetsDir = NAB_ASSETS_DIR;
    if (options_.dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "nabtopia-play-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs a writable
        // string, and it returns null on failure.
        if (char* made = ::mkdtemp(pattern.data())) {
            dataDir_ = made;
            tempDataDir_ = true;
        }
    } else {
        dataDir_ = options_.dataDir;
    }
    // Boot overwrites LC_ALL for the whole test process. An unset variable is remembered as no
    // value, so that the destructor can unset it again instead of leaving it empty.
    if (const char* lcAll = std::getenv("LC_ALL")) savedLocale_ = lcAll;
}

// The order matters: the engine goes down first, and only then is the folder that it was given
// removed. A folder named in the options is never deleted, nor is a temporary one that was marked
// to be kept.
PlayDriver::~PlayDriver() {
    Stop();
    Log::SetFile("");
    if (savedLocale_) ::setenv("LC_ALL", savedLocale_->c_str(), 1);
    else ::unsetenv("LC_ALL");
    if (tempDataDir_ && !keepDataDir_) {
        std::error_code ec;
        // The overload with an error code is used so that a file that cannot be removed does not
        // throw out of the destructor.
        fs::remove_all(dataDir_, ec);
    }
}

// ---- the process ----

void PlayDriver::ReapIfStopped() {
    // A game that quits by itself leaves its engine object behind, because Frame only stops
    // stepping it. Clearing it here lets Start begin a new game after such an end.
    if (engine_ && engine_->quitRequested()) Stop();
}

// Prepares player.dat and then boots. With neither a save file nor a state file, whatever
// player.dat the folder already holds is used, and if there is none the game makes a first play.
PlayCheck PlayDriver::Start(const PlayStartOptions& options) {
    ReapIfStopped();
    if (running()) return PlayCheck::Fail("the game is already running (restart starts it again)");
    if (dataDir_.empty()) return PlayCheck::Fail("there is no data folder");
    if (options.language < 0 || options.language > 4) return PlayCheck::Fail("the language must be 0 to 4");
    // Kept before anything boots: Boot takes the language from here, both for the trial play in
    // ApplyStateFile and for a later Restart.
    start_ = options;
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) return PlayCheck::Fail("cannot create the data folder \"" + dataDir_.string() + "\": " + ec.message());
    // The save is copied before the state file is applied, so the edits of a state file land on
    // top of the given save, not underneath it.
    if (!options.saveFile.empty()) {
        fs::copy_file(options.saveFile, savePath(), fs::copy_options::overwrite_existing, ec);
        if (ec) return PlayCheck::Fail("cannot copy \"" + options.saveFile + "\" to player.dat: " + ec.message());
    }
    if (!options.stateFile.empty())
        if (PlayCheck r = ApplyStateFile(options.stateFile); !r) return r;
    return Boot();
}

// Edits player.dat on disk while no game runs. If there is no player.dat, a whole first play is
// run and closed to produce one; then the file is decoded, changed and encoded again. A failure
// before the write leaves the existing file as it was.
PlayCheck PlayDriver::ApplyStateFile(const std::string& file) {
    std::string error;
    std::optional<std::vector<uint8_t>> text = ReadWholeFile(file, &error);
    if (!text) return PlayCheck::Fail("cannot read the state file \"" + file + "\": " + error);
    std::error_code ec;
    if (!fs::exists(savePath(), ec)) {
        // The base is what a first play writes: the start-up's own defaults for every
        // machine, the welcome taken.
        if (PlayCheck r = Boot(); !r) return r;
        bool done = false;
        // At most 600 rounds of a tenth of a second, about a minute of engine time. Each round
        // asks Idle first, so a lobby that is ready at once costs no extra frames.
        for (int tick = 0; tick < 600 && !done; ++tick) {
            done = static_cast<bool>(Idle());
            if (done) break;
            // Interface state 2 is left by the Escape key, as a player would leave it; the other
            // states are just given time.
            if (UiStateValue() == 2) Key("Escape");
            Run(0.1);
        }
        if (!done) return PlayCheck::Fail("a first play for the state file did not get to the lobby: " + Idle().reason);
        // The game is closed before its file is read, so no running engine stands behind the
        // player.dat that is about to be rewritten.
        if (PlayCheck r = Quit(); !r) return r;
    }
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(savePath().string(), &error);
    if (!bytes) return PlayCheck::Fail("player.dat cannot be read: " + error);
    Nrbf::Result<User> user = DecodeUser(*bytes);
    if (!user) return PlayCheck::Fail("player.dat does not decode: " + user.error().message);
    User state = user.value();
    // An empty string means that all edits were taken; otherwise it is the reason, which is
    // reported after the name of the state file.
    const std::string why = NabTest::PlayerStateEdit::Apply(state, std::string(text->begin(), text->end()));
    if (!why.empty()) return PlayCheck::Fail("the state file \"" + file + "\", " + why);
    const std::vector<uint8_t> encoded = EncodeUser(state);
    // Opening truncates the old file, which is why the state is decoded, edited and encoded in
    // full before this point.
    std::ofstream out(savePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
    // The flush shows a failed open as well as a failed write, because a stream that did not open
    // stays in its failed state.
    if (!out.flush()) return PlayCheck::Fail("cannot write player.dat in \"" + dataDir_.string() + "\"");
    return PlayCheck::Pass();
}

// Expects the previous engine to be gone already, through Stop or ReapIfStopped. The order is
// fixed by what reads what: statics and locale first, then the engine, its services, the window,
// the scene and one frame. A failed window or scene leaves no engine behind.
PlayCheck PlayDriver::Boot() {
    ResetProcessState();
    // The pointer refers to an object of the previous scene and must not match a prize of the new
    // one by chance.
    lastAimed_ = nullptr;
    aimedInARow_ = 0;
    // The game reads the system language from the locale when it makes a first play.
    ::setenv("LC_ALL", LocaleForLanguage(start_.language), 1);
    Log::SetFile((dataDir_ / "nabtopia.log").string());
    RegisterAllTypes();
    EngineOptions eo;
    eo.assetsDir = options_.assetsDir;
    eo.dataDir = dataDir_.string();
    eo.headless = !options_.render;
    engine_ = std::make_unique<Engine>(eo);
    // The phone's services stay inside the play: addresses are noted, not opened, and
    // shared pictures go to the data folder, not the user's pictures.
    opened_->clear();
    Services& services = Services::Of(*engine_);
    // Replaced before the scene loads, so that nothing in the scene can reach the desktop's own
    // opener, not even while it starts.
    services.InstallUrlOpener(std::make_unique<NotingUrlOpener>(services, opened_));
    auto share = std::make_unique<DesktopShare>(services, dataDir_.string());
    // The folder path is copied into the function, which therefore does not depend on the driver.
    // The folder is made on demand, and an empty path tells the caller that it could not be made.
    share->picturesFolder = [dir = dataDir_] {
        std::error_code ec;
        fs::create_directories(dir / "pictures", ec);
        return ec ? std::string() : (dir / "pictures").string();
    };
    services.InstallShare(std::move(share));
    if (options_.render) {
        // The window comes before the scene, as in the game, so that the screen size is
        // known when the scene's components start.
        WindowOptions window;
        window.hidden = true;
        window.offscreenFallback = true;
        Graphics& graphics = engine_->Module<Graphics>();
        if (!graphics.Open(window)) {
            // Copied before Stop, because the graphics module goes away together with the engine
            // and takes its error text with it.
            std::string why = graphics.error();
            Stop();
            return PlayCheck::Fail("cannot open a window to render into: " + why);
        }
        graphics.SetDrawsEveryFrame(options_.drawEveryFrame);
    }
    try {
        // A scene that fails halfway may have left objects behind, so the handler stops the engine
        // before it reports.
        engine_->LoadScene(options_.scene);
    } catch (const DataError& e) {
        Stop();
        return PlayCheck::Fail(std::string("cannot load the scene: ") + e.what());
    }
    // The hook sees the loaded scene before its first frame has run, which is the moment to change
    // something that the first update will read.
    if (options_.afterBoot) options_.afterBoot(*engine_);
    Frame();
    return PlayCheck::Pass();
}

// Ends the game at once, without the quit request that Quit sends. It can be called again without
// effect. The objects are destroyed while the engine still exists, and the engine itself follows.
void PlayDriver::Stop() {
    if (!engine_) return;
    engine_->DestroyAll();
    engine_.reset();
}

// Boots again on the same data folder with the language of the last Start. The save and state
// files of that start are not applied a second time, so the game finds player.dat as the play left
// it.
PlayCheck PlayDriver::Restart() {
    Stop();
    if (dataDir_.empty()) return PlayCheck::Fail("there is no data folder");
    return Boot();
}

// Closes the game the way closing its window does, and lets it run frames until it agrees to stop.
// If it does not agree in time, the engine is left in place, so the caller can still look at what
// held it up.
PlayCheck PlayDriver::Quit() {
    if (PlayCheck r = Running(); !r) return r;
    engine_->Module<InputSystem>().OnQuitRequested();
    if (!RunUntil([&] { return engine_->quitRequested(); }, kQuitSeconds))
        return PlayCheck::Fail("the game did not stop within " + Num(static_cast<float>(kQuitSeconds)) +
                               " s of closing its window");
    Stop();
    return PlayCheck::Pass();
}

PlayCheck PlayDriver::Running() const {
    if (!running()) return PlayCheck::Fail("the game is not running (start it first)");
    return PlayCheck::Pass();
}

// ---- time ----

double PlayDriver::frameSeconds() const {
    // A target rate of zero or below means that none is set, and 60 is taken. A game that asks for
    // 30 is stepped in thirtieths of a second.
    const int fps = engine_ && engine_->time().targetFrameRate > 0 ? engine_->time().targetFrameRate : 60;
    return 1.0 / fps;
}

// Does nothing without an engine or after a quit request, so loops that call it have to test for
// the end themselves or they would spin.
void PlayDriver::Frame() {
    // As the game's own headless loop: exact frames at the target rate.
    if (engine_ && !engine_->quitRequested()) engine_->RunFrame(frameSeconds());
}

void PlayDriver::Run(double seconds) {
    if (!engine_) return;
    // The small margin absorbs rounding. A tenth of a second at 60 frames a second is six frames;
    // if their sum fell a hair short of 0.1, a seventh would run without it. Zero seconds run no
    // frame at all.
    const double end = engine_->time().unscaledTime + seconds - 1e-9;
    while (engine_ && !engine_->quitRequested() && engine_->time().unscaledTime < end) Frame();
}

// The condition is asked before the first frame, so one that already holds costs no time. Without
// an engine it is asked once. The result is what the condition says at the end, also when the game
// stopped meanwhile.
bool PlayDriver::RunUntil(const std::function<bool()>& condition, double seconds) {
    if (!engine_) return condition();
    // Here the margin is added, so that rounding can only lengthen the wait by a frame and never
    // cut it short.
    const double end = engine_->time().unscaledTime + seconds + 1e-9;
    while (!condition()) {
        if (!engine_ || engine_->quitRequested() || engine_->time().unscaledTime >= end) return condition();
        Frame();
    }
    return true;
}

// ---- acting ----

void PlayDriver::Touch(int phase, Vector2 point) {
    // Uses the engine unchecked, so callers must have passed Running. They run a frame after each
    // phase; two phases sent without one would reach the game in the same frame.
    engine_->Module<InputSystem>().SimulateTouch(static_cast<TouchPhase>(phase), point);
}

// Works out where a finger would go and proves that the touch would reach the element, so that a
// script cannot press what a player could not. It sends no touch itself. The point is also written
// when a later test fails, so it is only meaningful after a pass.
PlayCheck PlayDriver::TapPoint(GameObject& element, Vector2& point) const {
    const std::string path = ScriptPathOf(element);
    if (!element.activeInHierarchy()) {
        // Names the outermost hidden ancestor when that is not the element itself, because showing
        // the element alone would not help.
        const GameObject* off = FirstInactive(element);
        return PlayCheck::Fail("\"" + path + "\" is not active" +
                               (off && off != &element ? " (\"" + ScriptPathOf(*off) + "\" is hidden)" : ""));
    }
    RectTransform* rt = element.rectTransform();
    if (!rt) return PlayCheck::Fail("\"" + path + "\" is not an interface element");
    UiSystem& ui = UiSystem::Of(*engine_);
    // The raycast works on the interface as last refreshed; the frame before may have moved, shown
    // or hidden elements.
    ui.Refresh();
    const Rect r = rt->rect();
    // The rectangle is measured from the pivot, so its own origin is not the centre: with a
    // centred pivot and a width of 200, x is -100, and -100 + 200 * 0.5 gives 0.
    const Vector3 c = UiSystem::ToScreenMatrix(*rt).MultiplyPoint3x4({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    point = {c.x, c.y};
    // The finite test comes first because every comparison with NaN is false, which would let a
    // broken transform through the range test. The right and top limits are exclusive, as pixel
    // positions start at 0.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || point.x < 0 || point.y < 0 ||
        point.x >= static_cast<float>(Screen::width()) || point.y >= static_cast<float>(Screen::height()))
        return PlayCheck::Fail("the centre of \"" + path + "\" " + Point(point) + " is off the screen");
    const UiItem* top = ui.Raycast(point);
    if (!top) return PlayCheck::Fail("nothing catches a touch at the centre of \"" + path + "\" " + Point(point));
    GameObject& hit = top->graphic->gameObject();
    // The touch went through the element to one of its own ancestors. This is asked before the
    // next test, which would otherwise report the element as covered by its parent.
    if (element.IsChildOf(hit) && &hit != &element)
        return PlayCheck::Fail("\"" + path + "\" does not catch touches: a tap at its centre lands on \"" +
                               ScriptPathOf(hit) + "\"");
    // A hit on something inside the element counts as a hit on it, such as the label or icon of a
    // button.
    if (!hit.IsChildOf(element))
        return PlayCheck::Fail("\"" + path + "\" is covered by \"" + ScriptPathOf(hit) + "\" at " + Point(point));
    // The element is on top, yet a tap would do nothing; without this test the script would be
    // told that the tap succeeded.
    if (!top->interactable)
        return PlayCheck::Fail("\"" + path + "\" lies under a canvas group that is not interactable");
    return PlayCheck::Pass();
}

PlayCheck PlayDriver::Tap(const PlayPath& path) {
    if (PlayCheck r = Running(); !r) return r;
    PathLookup found = Find(path);
    if (!found.object) return PlayCheck::Fail(found.error);
    Vector2 point;
    if (PlayCheck where = TapPoint(*found.object, point); !where) return where;
    TapAt(point);
    return PlayCheck::Pass();
}

// A path that does not parse is reported before anything else, even when no game runs.
PlayCheck PlayDriver::Tap(std::string_view path) {
    std::string error;
    std::optional<PlayPath> p = PlayPath::Parse(path, error);
    if (!p) return PlayCheck::Fail(error);
    return Tap(*p);
}

// Finds a button by what the player reads on it. Case and wording must match, line breaks and
// repeated blanks need not. The label must lead to exactly one button, or nothing is tapped.
PlayCheck PlayDriver::Press(std::string_view label) {
    if (PlayCheck r = Running(); !r) return r;
    const std::string wanted = Squeezed(label);
    std::vector<GameObject*> buttons, matching;
    for (auto& root : engine_->roots()) CollectButtons(*root, buttons);
    for (GameObject* b : buttons)
        if (LabelReads(*b, wanted)) matching.push_back(b);
    // A button inside another whose label it shares: the innermost is the one pressed.
    std::erase_if(matching, [&](GameObject* b) {
        return std::any_of(matching.begin(), matching.end(), [&](GameObject* o) { return o != b && o->IsChildOf(*b); });
    });
    if (matching.empty()) return PlayCheck::Fail("no active button reads \"" + wanted + "\"");
    // Two separate buttons with the same label are refused, not guessed at; the message lists
    // their paths so that the script can use Tap with one of them.
    if (matching.size() > 1) {
        std::string which;
        for (GameObject* b : matching) which += " \"" + ScriptPathOf(*b) + "\"";
        return PlayCheck::Fail(std::to_string(matching.size()) + " active buttons read \"" + wanted + "\":" + which);
    }
    Vector2 point;
    if (PlayCheck where = TapPoint(*matching[0], point); !where) return where;
    TapAt(point);
    return PlayCheck::Pass();
}

// The press and the release fall in separate frames, so the game sees the finger down for one
// frame. The point is not tested here; callers get it from TapPoint.
void PlayDriver::TapAt(Vector2 point) {
    Touch(static_cast<int>(TouchPhase::Began), point);
    Frame();
    Touch(static_cast<int>(TouchPhase::Ended), point);
    Frame();
}

void PlayDriver::Stroke(Vector2 from, Vector2 delta, double seconds) {
    // At least one move is sent, however short the time. Half a second at 60 frames a second gives
    // 30 moves, and with the press and the release the whole stroke takes 32 frames.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / frameSeconds())));
    Touch(static_cast<int>(TouchPhase::Began), from);
    Frame();
    for (int i = 1; i <= frames; ++i) {
        // Each position is computed from the start, not added to the last one, so errors do not
        // pile up and the last move lies exactly where the finger is lifted.
        Touch(static_cast<int>(TouchPhase::Moved), from + delta * (static_cast<float>(i) / static_cast<float>(frames)));
        Frame();
    }
    Touch(static_cast<int>(TouchPhase::Ended), from + delta);
    Frame();
}

// Only the starting point is tested; the finger may end over another element or off the screen, as
// a real drag may. The delta is in screen pixels.
PlayCheck PlayDriver::Drag(const PlayPath& path, Vector2 delta, double seconds) {
    if (PlayCheck r = Running(); !r) return r;
    PathLookup found = Find(path);
    if (!found.object) return PlayCheck::Fail(found.error);
    Vector2 point;
    if (PlayCheck where = TapPoint(*found.object, point); !where) return where;
    Stroke(point, delta, seconds);
    return PlayCheck::Pass();
}

// On a screen of 720 by 1280, a delta of (200, 0) runs from (260, 640) to (460, 640). Only the
// start has to be clear of the interface, so a long swipe may pass over buttons on its way.
PlayCheck PlayDriver::Swipe(Vector2 delta, double seconds) {
    if (PlayCheck r = Running(); !r) return r;
    // Centred on the screen; a swipe turns the view only when it starts outside the
    // interface.
    const Vector2 from = Vector2{Screen::width() * 0.5f, Screen::height() * 0.5f} - delta * 0.5f;
    UiSystem& ui = UiSystem::Of(*engine_);
    ui.Refresh();
    if (const UiItem* top = ui.Raycast(from))
        return PlayCheck::Fail("the swipe would start on \"" + ScriptPathOf(top->graphic->gameObject()) + "\" at " +
                               Point(from) + "; swipes turn the view only outside the interface");
    Stroke(from, delta, seconds);
    return PlayCheck::Pass();
}

// Holds the key down for one frame plus the hold time, so even a hold of zero is seen by the game.
PlayCheck PlayDriver::Key(std::string_view name, double holdSeconds) {
    if (PlayCheck r = Running(); !r) return r;
    std::optional<KeyCode> key = ScriptKeyCode(name);
    if (!key) return PlayCheck::Fail("unknown key \"" + std::string(name) + "\"");
    InputSystem& input = engine_->Module<InputSystem>();
    input.SimulateKey(*key, true);
    Frame();
    Run(holdSeconds);
    // The key itself may have ended the game, which is a legitimate effect of pressing it; there
    // is then nothing left to release it in.
    if (!running()) return PlayCheck::Pass();
    input.SimulateKey(*key, false);
    Frame();
    return PlayCheck::Pass();
}

// The position on the floor plane: the y of the result is the world's z. Everything in AimAt that
// mixes a Vector2 with the machine relies on this.
Vector2 PlayDriver::CarriagePosition(const ClawMachine& machine) {
    const Vector3 p = machine.clawBoxT->position();
    return {p.x, p.z};
}

// Steers the claw with the joystick only, never by setting its position. It presses the stick,
// measures how each stick axis moves the carriage, then corrects the remaining error frame by
// frame. The target is in world x and z, and each refusal while the game still runs lifts the
// finger first.
PlayCheck PlayDriver::AimAt(float x, float z) {
    if (PlayCheck r = Running(); !r) return r;
    GameManager* gm = GameManager::Instance();
    ClawMachine* machine = GameManager::CurrentMachine();
    ControlManager* cm = ControlManager::Instance();
    if (!gm || !machine || !machine->clawBoxT || !machine->clawMoverT) return PlayCheck::Fail("there is no machine to aim in");
    if (gm->gameScreen != 2) return PlayCheck::Fail("the game is not inside a machine (screen " + std::to_string(gm->gameScreen) + ")");
    if (!cm || !cm->joystick) return PlayCheck::Fail("there is no joystick");
    // The carriage does not move while the claw drops.
    if (machine->IsGrabbing()) return PlayCheck::Fail("a grab runs");
    const Vector2 target{x, z};
    // The carriage stops at its limits (on the box's x and the mover's z).
    if (x < machine->xLimits[0] || x > machine->xLimits[1] || z < machine->zLimits[0] || z > machine->zLimits[1])
        return PlayCheck::Fail("(" + Num(x) + ", " + Num(z) + ") is out of the claw's reach: x " + Num(machine->xLimits[0]) +
                               " to " + Num(machine->xLimits[1]) + ", z " + Num(machine->zLimits[0]) + " to " +
                               Num(machine->zLimits[1]));
    GameObject& stick = cm->joystick->gameObject();
    Vector2 centre;
    if (PlayCheck where = TapPoint(stick, centre); !where) return where;
    // The finger's offset from the centre, in halves of the stick's size on screen.
    const Rect r = stick.rectTransform()->rect();
    // The half width and half height are sent through the matrix as directions, without its
    // translation. Scaling of the canvas is thereby included, and a command of (1, 0) puts the
    // finger on the right edge of the stick.
    const Matrix4x4 toScreen = UiSystem::ToScreenMatrix(*stick.rectTransform());
    const Vector3 right = toScreen.MultiplyVector({r.width * 0.5f, 0, 0});
    const Vector3 up = toScreen.MultiplyVector({0, r.height * 0.5f, 0});
    auto finger = [&](Vector2 u) {
        return centre + Vector2{right.x, right.y} * u.x + Vector2{up.x, up.y} * u.y;
    };
    const std::string where = "aiming at (" + Num(x) + ", " + Num(z) + ")";

    Touch(static_cast<int>(TouchPhase::Began), centre);
    Frame();
    // The press may land on the stick and still be ignored; going on would then measure a carriage
    // that nobody moves.
    if (!cm->IsJoystickActive()) {
        Touch(static_cast<int>(TouchPhase::Ended), centre);
        Frame();
        return PlayCheck::Fail("the joystick did not take the press (interface input is off)");
    }
    // Without this the stick would stay held after the aim, and Idle would go on reporting it.
    auto release = [&](Vector2 at) {
        Touch(static_cast<int>(TouchPhase::Ended), at);
        Frame();
    };
    // Learns how the stick moves the carriage from this camera: full deflection along each
    // axis for a moment (the other way when the carriage stands at a limit).
    constexpr double kProbe = 0.15;
    // Each entry is the carriage's velocity, in metres a second, for a full push along one stick
    // axis. Together they form the matrix from stick to floor, whatever way the camera looks.
    Vector2 columns[2];
    Vector2 last = centre;
    for (int axis = 0; axis < 2; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const Vector2 u = axis == 0 ? Vector2{sign, 0} : Vector2{0, sign};
            const Vector2 before = CarriagePosition(*machine);
            last = finger(u);
            Touch(static_cast<int>(TouchPhase::Moved), last);
            Run(kProbe);
            const Vector2 moved = CarriagePosition(*machine) - before;
            if (moved.Magnitude() > 1e-4f) {
                // Dividing by the time gives a speed, and the sign turns a push the other way back
                // into the positive direction: a push of -1 that moves the carriage by -0.03 m in
                // 0.15 s yields +0.2 m/s.
                columns[axis] = moved * (sign / static_cast<float>(kProbe));
                break;
            }
        }
    }
    // A determinant near zero means that both pushes move the carriage along the same line, so no
    // mix of them reaches an arbitrary point; the division further down needs it to be non-zero.
    const float det = columns[0].x * columns[1].y - columns[1].x * columns[0].y;
    if (std::fabs(det) < 1e-8f) {
        release(last);
        return PlayCheck::Fail(where + ": the joystick does not move the claw on both axes");
    }
    // Steers the error down: a stick command that would close the gap in a fifth of a
    // second, at most full deflection, until the carriage is there or stops getting closer.
    const double end = engine_->time().unscaledTime + kAimSeconds;
    // The closest distance so far and when it was reached; together they tell a slow approach from
    // a carriage that is stuck.
    float best = (target - CarriagePosition(*machine)).Magnitude();
    double bestTime = engine_->time().unscaledTime;
    while (true) {
        const Vector2 error = target - CarriagePosition(*machine);
        const float distance = error.Magnitude();
        const double now = engine_->time().unscaledTime;
        if (distance <= kAimTolerance) break;
        // Only a gain of more than a millimetre counts as progress, so that jitter around one spot
        // does not keep the loop alive.
        if (distance < best - 1e-3f) {
            best = distance;
            bestTime = now;
        }
        // Gives up after one second without such progress, for instance against an end stop, or
        // when the overall time has run out.
        if (now - bestTime > 1.0 || now > end) {
            release(last);
            const Vector2 at = CarriagePosition(*machine);
            return PlayCheck::Fail(where + ": the claw stopped at (" + Num(at.x) + ", " + Num(at.y) + "), " +
                                   Num(distance) + " m away");
        }
        // The wanted speed shrinks with the gap, so the claw slows as it arrives: 0.1 m away asks
        // for 0.5 m/s, 0.02 m away for 0.1 m/s.
        const Vector2 velocity = error / 0.2f;
        // Solves the two-by-two system for the stick command by Cramer's rule. With columns (0.5,
        // 0) and (0, 0.5) the determinant is 0.25, and a wanted velocity of (0.25, 0) gives the
        // command (0.5, 0), half deflection to the right.
        Vector2 u{(columns[1].y * velocity.x - columns[1].x * velocity.y) / det,
                  (columns[0].x * velocity.y - columns[0].y * velocity.x) / det};
        // Shortened as a whole, not per axis, to keep the direction: (3, 4) becomes (0.6, 0.8).
        if (u.Magnitude() > 1) u = u / u.Magnitude();
        last = finger(u);
        Touch(static_cast<int>(TouchPhase::Moved), last);
        Frame();
        // The frame just run may have ended the game; the finger needs no lifting then.
        if (!running()) return PlayCheck::Fail(where + ": the game stopped");
    }
    release(last);
    return PlayCheck::Pass();
}

// Chooses a prize by height and hands its position to AimAt. On success the reason names the prize
// it hangs over, and the count of aims in a row is brought up to date; a failed aim leaves that
// count alone.
PlayCheck PlayDriver::AimAtPrize() {
    if (PlayCheck r = Running(); !r) return r;
    ClawMachine* machine = GameManager::CurrentMachine();
    if (!machine) return PlayCheck::Fail("there is no machine to aim in");
    // The top of the pile within the carriage's reach is the likeliest catch; a prize
    // that three aims in a row did not win is wedged, and a player tries another.
    const bool passOver = aimedInARow_ >= 3;
    // Holds plain pointers into the live prizes, used only within this call. Prizes that are gone,
    // inactive or outside the carriage's limits are left out, as AimAt would refuse the last kind
    // anyway.
    std::vector<const Transform*> candidates;
    for (const CurrPrizeInfo& live : machine->livePrizes) {
        const Transform* t = live.prizeT.get();
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        const Vector3 p = t->position();
        if (p.x < machine->xLimits[0] || p.x > machine->xLimits[1] || p.z < machine->zLimits[0] ||
            p.z > machine->zLimits[1])
            continue;
        candidates.push_back(t);
    }
    if (candidates.empty()) return PlayCheck::Fail("no prize lies within the claw's reach");
    // Highest first; the wedged one last (still tried when nothing else is in reach).
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Transform* a, const Transform* b) {
        // Both flags are false until the same prize has been aimed at three times, and then height
        // alone decides. After that, the flagged prize sorts behind each other one, however high
        // it lies. Prizes of equal height keep their order in the list.
        const bool wa = passOver && a == lastAimed_, wb = passOver && b == lastAimed_;
        if (wa != wb) return wb;
        return a->position().y > b->position().y;
    });
    // One against an end stop cannot be reached exactly: the next highest is tried.
    PlayCheck aimed = PlayCheck::Fail("");
    // Tries at most the three best, because each attempt may cost seconds of play. If all fail,
    // the reason of the last one is returned.
    for (size_t k = 0; k < candidates.size() && k < 3; ++k) {
        const Transform* best = candidates[k];
        const Vector3 p = best->position();
        aimed = AimAt(p.x, p.z);
        if (!aimed) continue;
        // Aiming at the same prize gives 1, 2, 3. The next call passes it over, and whichever
        // prize is reached then starts again at 1, even if it is the old one because nothing else
        // was in reach.
        aimedInARow_ = best == lastAimed_ && !passOver ? aimedInARow_ + 1 : 1;
        // Kept only to be compared on the next call, never followed, so the prize may be destroyed
        // in between.
        lastAimed_ = best;
        aimed.reason = "over \"" + ScriptPathOf(best->gameObject()) + "\"";
        return aimed;
    }
    return aimed;
}

// Presses the button, waits for the grab to begin and end, and then for the cabinet to calm down,
// so that the coin and prize counts read afterwards include this grab. It does not say whether
// anything was won.
PlayCheck PlayDriver::Grab() {
    if (PlayCheck r = Running(); !r) return r;
    GameManager* gm = GameManager::Instance();
    ClawMachine* machine = GameManager::CurrentMachine();
    if (!gm || !machine) return PlayCheck::Fail("there is no machine to grab in");
    if (gm->gameScreen != 2) return PlayCheck::Fail("the game is not inside a machine (screen " + std::to_string(gm->gameScreen) + ")");
    std::vector<GameObject*> buttons;
    if (GameObject* play = engine_->Find(kPlayCanvas)) CollectNamed(*play, kGrabButtonName, buttons);
    // The search skips inactive objects, so none means that the button is hidden; more than one
    // leaves no way to tell which to press.
    if (buttons.size() != 1)
        return PlayCheck::Fail(buttons.empty() ? "the play screen shows no active grab button"
                                               : "the play screen shows several grab buttons");
    // A player waits for the button to come back after a result (it fades in, or the
    // cabinet is refilled first).
    Vector2 point;
    PlayCheck where = TapPoint(*buttons[0], point);
    // Each frame of the wait calls TapPoint again and writes the point anew, so the tap below uses
    // the button's place at the moment it became reachable, not where it stood at first.
    if (!where && RunUntil([&] { return static_cast<bool>(TapPoint(*buttons[0], point)); }, kControlsBackSeconds))
        where = PlayCheck::Pass();
    if (!where) {
        // What held the controls back, for the report.
        const PlayCheck idle = Idle();
        // The reason is still the one from the first attempt; the interface state and Idle's
        // answer describe the moment at which the wait ran out.
        return PlayCheck::Fail(where.reason + " (interface state " + std::to_string(UiStateValue()) + ", " +
                               (idle ? std::string("idle") : idle.reason) + ")");
    }
    TapAt(point);
    // A tap does not guarantee a grab. If none begins within a second, an open sub-popup is named
    // as the likely obstacle.
    if (!RunUntil([&] { return machine->IsGrabbing(); }, 1.0)) {
        SubPopupMaker* popup = SubPopupMaker::Instance();
        if (popup && popup->IsOpen())
            return PlayCheck::Fail("the grab did not start: sub-popup " + std::to_string(popup->kind) + " opened");
        return PlayCheck::Fail("the grab did not start");
    }
    if (!RunUntil([&] { return !machine->IsGrabbing(); }, 60.0)) return PlayCheck::Fail("the grab did not end within 60 s");
    // The claw is home before a prize (or gift box) it let go of has fallen: the grab's
    // result is known once the cabinet is still (a prize bouncing off the chute's guard
    // reaches the basket after the controls are back). A creeping pile is not waited for.
    const auto moving = [machine] {
        // A body that is missing, kinematic, asleep or inactive does not count as moving, so
        // prizes that physics no longer drives cannot hold up the wait.
        const auto moves = [](const Rigidbody* body) {
            return body && !body->isKinematic && !body->IsSleeping() && body->gameObject().activeInHierarchy() &&
                   body->velocity().Magnitude() > kStillSpeed;
        };
        for (const CurrPrizeInfo& live : machine->livePrizes)
            if (moves(live.prizeR.get())) return true;
        // A gift box let go of pays when it lands in the basket, as a prize counts.
        return moves(machine->giftBoxR.get());
    };
    // The result is ignored on purpose: a pile that still creeps after the limit does not turn a
    // finished grab into a failure.
    RunUntil([&] { return !moving(); }, kSettleSeconds);
    return PlayCheck::Pass();
}

PlayCheck PlayDriver::Shot(const fs::path& file) {
    if (PlayCheck r = Running(); !r) return r;
    // A run without rendering passes and says so, which lets the same script serve both kinds of
    // run.
    if (!options_.render) return PlayCheck::Pass("not drawn (the run does not render)");
    Graphics* graphics = Graphics::Of(engine_.get());
    if (!graphics) return PlayCheck::Fail("there is no window to draw");
    // The error is not looked at, because a folder that could not be made shows up as a screenshot
    // that cannot be written.
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (!graphics->SaveScreenshot(file)) return PlayCheck::Fail("cannot write \"" + file.string() + "\"");
    return PlayCheck::Pass("saved " + file.string());
}

// ---- reading ----

PathLookup PlayDriver::Find(const PlayPath& path) const {
    if (!engine_) return PathLookup{nullptr, "the game is not running (start it first)", 0};
    return ResolvePlayPath(*engine_, path);
}

PathLookup PlayDriver::Find(std::string_view path) const {
    std::string error;
    std::optional<PlayPath> p = PlayPath::Parse(path, error);
    if (!p) return PathLookup{nullptr, error, 0};
    return Find(*p);
}

// Reads the text component of the object itself, not of its children. An empty text is a valid
// answer; only no value means failure, and then the error is set.
std::optional<std::string> PlayDriver::TextOf(const PlayPath& path, std::string& error) const {
    PathLookup found = Find(path);
    if (!found.object) {
        error = found.error;
        return std::nullopt;
    }
    Text* text = found.object->GetComponent<Text>();
    if (!text) {
        error = "\"" + ScriptPathOf(*found.object) + "\" shows no text";
        return std::nullopt;
    }
    return text->text;
}

// Gives 0 when no game runs, which cannot be told from a player without coins. Evaluate therefore
// looks at the game manager itself and reports its absence as an error.
int PlayDriver::Coins() const {
    GameManager* gm = engine_ ? GameManager::Instance() : nullptr;
    return gm ? gm->user.coin : 0;
}

int PlayDriver::PrizesWon() const {
    GameManager* gm = engine_ ? GameManager::Instance() : nullptr;
    return gm ? gm->user.totalGetPrize : 0;
}

int PlayDriver::UiStateValue() const {
    UiManager* ui = engine_ ? UiManager::Instance() : nullptr;
    // With no interface manager the answer is -1, so that the states, which are compared by
    // number, are not confused with its absence.
    return ui ? static_cast<int>(ui->uiState) : -1;
}

int PlayDriver::GameScreen() const {
    GameManager* gm = engine_ ? GameManager::Instance() : nullptr;
    return gm ? gm->gameScreen : -1;
}

// The one definition of when a player could act. It gathers all the reasons instead of stopping at
// the first, so that a failed wait tells the whole story. A manager other than the game manager
// may be absent and then holds nothing up.
PlayCheck PlayDriver::Idle() const {
    if (PlayCheck r = Running(); !r) return r;
    GameManager* gm = GameManager::Instance();
    if (!gm) return PlayCheck::Fail("there is no game manager");
    std::vector<std::string> busy;
    if (gm->starting) busy.push_back("the start-up runs");
    // Each manager that the scene has must let the player act.
    if (UiManager* ui = UiManager::Instance()) {
        if (!ui->inputEnabled) busy.push_back("interface input is off");
        if (ui->backKeyBlocked) busy.push_back("the back key is blocked");
    }
    if (SubPopupMaker* popup = SubPopupMaker::Instance(); popup && popup->IsOpen())
        busy.push_back("sub-popup " + std::to_string(popup->kind) + " is open");
    ControlManager* cm = ControlManager::Instance();
    ClawMachine* machine = GameManager::CurrentMachine();
    // Either sign is enough: the machine's own state, or the flag of the controls, so a moment at
    // which only one of the two is set still counts as busy.
    if ((machine && machine->IsGrabbing()) || (cm && cm->grabInProgress)) busy.push_back("a grab runs");
    if (MissionHud* hud = MissionHud::Instance(); hud && hud->IsProcessing()) busy.push_back("a result is being counted");
    if (gm->machineRoutine.IsRunning()) busy.push_back("a machine is being entered or left");
    if (cm && cm->IsJoystickActive()) busy.push_back("the joystick is held");
    if (busy.empty()) return PlayCheck::Pass();
    std::string why = "not idle: " + busy[0];
    for (size_t i = 1; i < busy.size(); ++i) why += ", " + busy[i];
    return PlayCheck::Fail(why);
}

// Works without a running game. The file must not only exist but decode as a player, so a
// truncated or damaged save does not pass.
PlayCheck PlayDriver::Saved() const {
    std::error_code ec;
    if (!fs::exists(savePath(), ec)) return PlayCheck::Fail("there is no player.dat in \"" + dataDir_.string() + "\"");
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(savePath().string(), &error);
    if (!bytes) return PlayCheck::Fail("player.dat cannot be read: " + error);
    Nrbf::Result<User> user = DecodeUser(*bytes);
    if (!user) return PlayCheck::Fail("player.dat does not decode: " + user.error().message);
    return PlayCheck::Pass();
}

namespace {

// Every reel of the current machine's slot machine has a row showing the prize.
PlayValue ReelShowsPrize(int prize) {
    PlayValue v;
    GameManager* gm = GameManager::Instance();
    UiManager* ui = UiManager::Instance();
    MissionMaker* maker = ui ? ui->missionMaker.get() : nullptr;
    // Without a game manager the index becomes -1, which the range test below turns into the same
    // answer as a machine that has no slot machine.
    const int m = gm ? gm->user.currMachineId : -1;
    if (!maker || m < 0 || m >= static_cast<int>(maker->slotMachines.size()) || !maker->slotMachines[static_cast<size_t>(m)].missionSlotScript) {
        v.detail = "there is no slot machine for the current machine";
        return v;
    }
    const PrizeMissionSlot& slot = *maker->slotMachines[static_cast<size_t>(m)].missionSlotScript;
    int reelsWith = 0;
    for (const auto& reel : slot.reels)
        for (const auto& row : reel.slot)
            if (row && row->prizeIndex == prize) {
                // Leaves the reel after its first match, so a reel with the prize on two rows
                // still counts once; otherwise the total could equal the number of reels while one
                // of them lacks the prize.
                ++reelsWith;
                break;
            }
    // Without the test for emptiness, a machine with no reels would compare 0 with 0 and count as
    // showing the prize.
    v.value = !slot.reels.empty() && reelsWith == static_cast<int>(slot.reels.size());
    v.detail = std::to_string(reelsWith) + " of " + std::to_string(slot.reels.size()) + " reels show prize " + std::to_string(prize);
    return v;
}

}  // namespace

// Compares one line of the form name=value with the text form of the live player, character by
// character. If the player has a=3 and the line is a=5, the answer is "it is a=3"; a name that
// does not occur gets its own message.
PlayCheck PlayDriver::PlayerHas(const std::string& line) const {
    if (PlayCheck r = Running(); !r) return r;
    GameManager* gm = GameManager::Instance();
    if (!gm) return PlayCheck::Fail("there is no game manager");
    // Without an equals sign the whole line is taken as the field name, because substr accepts a
    // length past the end.
    const std::string field = line.substr(0, line.find('='));
    std::istringstream lines(NabTest::PlayerStateText::Of(gm->user));
    std::string seen;
    for (std::string l; std::getline(lines, l);) {
        if (l == line) return PlayCheck::Pass();
        if (l.substr(0, l.find('=')) == field) seen = l;
    }
    return PlayCheck::Fail(seen.empty() ? "the player state has no field \"" + field + "\"" : "it is " + seen);
}

PlayCheck PlayDriver::TextsFit() const {
    if (PlayCheck r = Running(); !r) return r;
    const std::vector<ShownText> texts = ShownTexts(*engine_, {}, true);
    // Stays empty when there is no window to draw into; the pass message then leaves out the words
    // about ink.
    std::function<TexturePtr()> draw;
    if (Graphics* graphics = options_.render ? Graphics::Of(engine_.get()) : nullptr) {
        draw = [graphics, this] {
            UiSystem::Of(*engine_).Refresh();
            return graphics->CaptureScreen();
        };
    }
    const std::vector<std::string> faults = ShownTextFaults(texts, draw);
    if (faults.empty())
        return PlayCheck::Pass(std::to_string(texts.size()) + " texts fit" + (draw ? " and leave ink" : ""));
    std::string why = std::to_string(faults.size()) + " of the texts on screen do not fit: " + faults[0];
    // Eight faults are spelled out at most: of ten, the first eight are listed and dots stand for
    // the rest, while the number at the front is still ten.
    for (size_t i = 1; i < faults.size() && i < 8; ++i) why += "; " + faults[i];
    if (faults.size() > 8) why += "; ...";
    return PlayCheck::Fail(why);
}

// Answers one condition without changing the play. An error means that the question could not be
// answered at all, such as an ambiguous path or a game that is not running; otherwise the value is
// the answer and the detail tells what was seen.
PlayValue PlayDriver::Evaluate(const PlayCondition& c) const {
    PlayValue v;
    auto fromCheck = [&](const PlayCheck& check) {
        v.value = check.ok;
        v.detail = check.ok ? "it is" : check.reason;
    };
    // Writes the detail and hands the number back, so that each case can compare it in the same
    // expression and the message shows the value that was compared.
    auto number = [&](int seen, const char* what) {
        v.detail = std::string(what) + " " + std::to_string(seen);
        return seen;
    };
    // This kind and the next are answered before the running check, since both make sense after
    // the game has stopped.
    if (c.kind == ConditionKind::Saved) {
        fromCheck(Saved());
        return v;
    }
    if (c.kind == ConditionKind::Running) {
        v.value = running();
        v.detail = running() ? "the game runs" : "the game has stopped";
        return v;
    }
    if (!running()) {
        v.error = "the game is not running (start it first)";
        return v;
    }
    GameManager* gm = GameManager::Instance();
    switch (c.kind) {
    case ConditionKind::Active:
    case ConditionKind::Hidden: {
        PathLookup found = Find(c.path);
        // A suffix path that fits several objects is an error and not a false answer, as there is
        // no telling which one was meant.
        if (c.path.suffix && found.matches > 1) {
            v.error = found.error;
            break;
        }
        if (!found.object) {
            // No active object fits a suffix path: it is hidden; a rooted path must exist.
            v.value = c.kind == ConditionKind::Hidden && c.path.suffix;
            v.detail = found.error;
            break;
        }
        const bool active = found.object->activeInHierarchy();
        v.value = c.kind == ConditionKind::Active ? active : !active;
        v.detail = "\"" + ScriptPathOf(*found.object) + "\" is " + (active ? "active" : "hidden");
        break;
    }
    case ConditionKind::Text: {
        std::string error;
        std::optional<std::string> text = TextOf(c.path, error);
        if (!text) {
            // Only an ambiguous path is an error here. An object that is missing or shows no text
            // simply does not read as wanted, and the detail says why.
            if (c.path.suffix && Find(c.path).matches > 1) v.error = error;
            v.detail = error;
            break;
        }
        v.value = *text == c.text;
        v.detail = "it reads \"" + *text + "\"";
        break;
    }
    case ConditionKind::Coins:
    case ConditionKind::CoinsAtLeast:
        if (!gm) {
            v.error = "there is no game manager";
            break;
        }
        v.value = c.kind == ConditionKind::Coins ? number(gm->user.coin, "coins:") == c.number
                                                 : number(gm->user.coin, "coins:") >= c.number;
        break;
    case ConditionKind::PrizesAtLeast:
        if (!gm) {
            v.error = "there is no game manager";
            break;
        }
        v.value = number(gm->user.totalGetPrize, "prizes won:") >= c.number;
        break;
    case ConditionKind::State:
        // A missing interface manager leaves the condition unmet with a detail, whereas the kinds
        // that need the game manager report an error.
        if (!UiManager::Instance()) {
            v.detail = "there is no interface manager";
            break;
        }
        v.value = number(UiStateValue(), "interface state") == c.number;
        break;
    case ConditionKind::Screen:
        if (!gm) {
            v.error = "there is no game manager";
            break;
        }
        v.value = number(gm->gameScreen, "screen") == c.number;
        break;
    case ConditionKind::Idle: fromCheck(Idle()); break;
    case ConditionKind::ReelPrize: v = ReelShowsPrize(c.number); break;
    case ConditionKind::Noted: fromCheck(AsNoted()); break;
    case ConditionKind::TextsFit: fromCheck(TextsFit()); break;
    case ConditionKind::Player: fromCheck(PlayerHas(c.text)); break;
    case ConditionKind::Opened: {
        const std::vector<std::string>& opened = *opened_;
        // Matches the beginning of an address, so a script can leave out a changing tail such as a
        // query. Any address noted since the last boot counts, though the detail shows only the
        // latest.
        v.value = std::any_of(opened.begin(), opened.end(), [&](const std::string& a) { return a.starts_with(c.text); });
        v.detail = opened.empty() ? "nothing was opened" : "opened: " + opened.back();
        break;
    }
    // Both were answered before the switch; the labels are here so that it names them.
    case ConditionKind::Saved:
    case ConditionKind::Running: break;
    }
    return v;
}

}  // namespace Nabtopia::Game::Testing
