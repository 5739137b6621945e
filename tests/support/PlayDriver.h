#pragma once
// Plays the real game the way a player does: boots a scene (assets/scenes/Main.json by
// default) headless, or rendering offscreen, with its own data folder and system
// language, steps simulated time, and acts only through the engine's input queue and
// the interface's event system: taps and drags on elements found by path, swipes, keys,
// the joystick steered until the claw is over a point. It reads back texts, coins,
// prizes, the interface state, the game screen and whether the game is idle.
//
// Every action and condition answers with a PlayCheck whose reason says what went wrong
// in the player's terms ("covered by ...", "sub-popup 1 is open").

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "support/PlayDriverPath.h"
#include "support/PlayDriverScript.h"

namespace Nabtopia::Platform {
class Engine;
class GameObject;
}  // namespace Nabtopia::Platform

namespace Nabtopia::Game {
class ClawMachine;
}

namespace Nabtopia::Game::Testing {

struct PlayCheck {
    bool ok = true;
    std::string reason;  // why not (or, for a passing check, a note worth printing)
    static PlayCheck Pass(std::string note = {}) { return {true, std::move(note)}; }
    static PlayCheck Fail(std::string reason) { return {false, std::move(reason)}; }
    explicit operator bool() const { return ok; }
};

// A condition's value, or an error that fails the step whatever the negation says (an
// ambiguous path, no game running).
struct PlayValue {
    bool value = false;
    std::string detail;  // what was seen
    std::string error;
};

struct PlayDriverOptions {
    std::string assetsDir;               // "": the source tree's assets
    std::string scene = "scenes/Main";
    std::string dataDir;                 // "": a fresh temporary folder, removed afterwards
    bool render = false;                 // a hidden window, so that `Shot` can draw
    // With `render`: false draws only the frames that are looked at (shots, text checks),
    // which keeps long drawn plays affordable.
    bool drawEveryFrame = true;
    // Runs after every boot, once the scene is loaded (tests add fixture elements).
    std::function<void(Platform::Engine&)> afterBoot;
};

struct PlayStartOptions {
    int language = 1;      // system language 0..4 (ko, en, ja, zh-Hans, zh-Hant)
    std::string saveFile;  // copied to player.dat before the boot when given
    // Lines of field=value (tests/support/PlayerStateEdit.h) laid over the save in the data
    // folder, or over a first play's save when there is none, and written back by the
    // game's encoder before the boot.
    std::string stateFile;
};

class PlayDriver {
public:
    explicit PlayDriver(PlayDriverOptions options = {});
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    // ---- the process ----
    PlayCheck Start(const PlayStartOptions& options = {});
    // Ends the game without saving, as a killed process, and boots it again on the same
    // data folder with the last start's language.
    PlayCheck Restart();
    // Closes the window (the save-and-quit path) and waits until the game has stopped.
    PlayCheck Quit();
    // Ends the game as a killed process would (nothing saved).
    void Stop();
    // False once the game has stopped, by itself (a quit button) or through `Quit`.
    bool running() const { return engine_ && !engine_->quitRequested(); }
    // A game that stopped by itself is ended as its process would be.
    void ReapIfStopped();
    Platform::Engine* engine() const { return engine_.get(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::filesystem::path savePath() const { return dataDir_ / "player.dat"; }
    // Leaves a temporary data folder in place (to look at after a failure).
    void KeepDataDir() { keepDataDir_ = true; }
    bool rendering() const { return options_.render; }

    // ---- time ----
    void Frame();
    void Run(double seconds);
    // Frames until `condition` holds; false when `seconds` passed first.
    bool RunUntil(const std::function<bool()>& condition, double seconds);
    double frameSeconds() const;

    // ---- acting ----
    PlayCheck Tap(const PlayPath& path);
    PlayCheck Tap(std::string_view path);
    PlayCheck Press(std::string_view label);
    PlayCheck Drag(const PlayPath& path, Platform::Vector2 delta, double seconds);
    PlayCheck Swipe(Platform::Vector2 delta, double seconds);
    PlayCheck Key(std::string_view name, double holdSeconds = 0);
    PlayCheck AimAt(float x, float z);
    PlayCheck AimAtPrize();
    PlayCheck Grab();
    PlayCheck Shot(const std::filesystem::path& file);

    // ---- reading ----
    PathLookup Find(const PlayPath& path) const;
    PathLookup Find(std::string_view path) const;
    std::optional<std::string> TextOf(const PlayPath& path, std::string& error) const;
    int Coins() const;
    int PrizesWon() const;
    int UiStateValue() const;    // -1 without an interface manager
    int GameScreen() const;      // -1 without a game manager
    // Interface input on, back key free, no sub-popup, no grab, result or machine
    // routine, start-up over; the reason names everything that is not so.
    PlayCheck Idle() const;
    // player.dat exists in the data folder and decodes.
    PlayCheck Saved() const;
    // Remembers what a player keeps from one play to the next (coins, prizes won, the
    // machine chosen, the prizes in its cabinet), across restarts; `AsNoted` passes when
    // they are as remembered and names each that is not.
    PlayCheck Note();
    PlayCheck AsNoted() const;
    // Every text on screen fits its rectangle whole, in its own region's face, and (when
    // rendering) leaves ink inside it.
    PlayCheck TextsFit() const;
    // The running game's player state prints this line ("currMachineId=2"), in the form
    // of support/PlayerState.h.
    PlayCheck PlayerHas(const std::string& line) const;
    // Addresses the game asked the desktop to open since the last start (nothing is
    // opened for real: the driver answers that it was).
    const std::vector<std::string>& openedAddresses() const { return *opened_; }
    PlayValue Evaluate(const PlayCondition& condition) const;

    // Where a tap on the element lands, or why a finger could not tap it there.
    PlayCheck TapPoint(Platform::GameObject& element, Platform::Vector2& point) const;
    // The carriage's place over the cabinet floor (x, z).
    static Platform::Vector2 CarriagePosition(const ClawMachine& machine);

private:
    PlayCheck Boot();
    PlayCheck ApplyStateFile(const std::string& file);
    void Touch(int phase, Platform::Vector2 point);
    // A press and a release at one point, a frame each.
    void TapAt(Platform::Vector2 point);
    // Press at `from`, move to `from + delta` over `seconds`, release.
    void Stroke(Platform::Vector2 from, Platform::Vector2 delta, double seconds);
    PlayCheck Running() const;

    PlayDriverOptions options_;
    PlayStartOptions start_;
    std::filesystem::path dataDir_;
    bool tempDataDir_ = false;
    bool keepDataDir_ = false;
    std::optional<std::string> savedLocale_;
    std::unique_ptr<Platform::Engine> engine_;
    // `AimAtPrize` passes over a prize it aimed at three times in a row.
    const Platform::Transform* lastAimed_ = nullptr;
    int aimedInARow_ = 0;
    struct Kept {
        int coins = 0, prizesWon = 0, machine = 0, cabinetPrizes = 0;
    };
    std::optional<Kept> noted_;
    std::optional<Kept> KeptNow() const;
    std::shared_ptr<std::vector<std::string>> opened_ = std::make_shared<std::vector<std::string>>();
};

// The locale name that makes the game see system language 0..4.
const char* LocaleForLanguage(int language);

}  // namespace Nabtopia::Game::Testing
