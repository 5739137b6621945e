#pragma once
// The component at the centre of the game: the configured economy and machine list,
// the player state and the shared state fields that the other parts read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/User.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Routine.h"
#include "platform/audio/AudioTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SkyLighting.h"
#include "platform/services/Ads.h"
#include "platform/services/GameService.h"
#include "platform/ui/Sprite.h"

namespace Nabtopia::Platform {
class Rigidbody;
}

namespace Nabtopia::Game {

class ClawMachine;
class AdMobManager;
class FreeRewardTimer;

// Economy settings of the game (scene data).
struct GameStatus {
    int grabCoin = 0;
    int respinCoin = 0;
    int respawnCoin = 0;
    int firstRewardCoin = 0;
    int viewAdsRewardCoin = 0;
    int rewardCoolDownSecond = 0;
    static void Describe(Platform::Fields<GameStatus>& f);
};

// One entry of the configured machine list.
struct ClawMachineInfo {
    Platform::Ref<Platform::GameObject> prefab;  // released after start-up
    std::vector<Platform::SpritePtr> Icon;
    std::vector<Platform::SpritePtr> label;
    float logoPosY = 0;
    float labelPosY = 0;
    std::vector<float> completePosX;
    Platform::AudioClipRef bgm;
    Platform::Ref<ClawMachine> clawMachine;  // built at start-up
    Platform::Ref<Platform::Sky> sky;        // built at start-up
    static void Describe(Platform::Fields<ClawMachineInfo>& f);
};

// The achievement ids of one machine's prizes (index = prize index).
struct MachineAchievements {
    std::vector<std::string> ids;
    static void Describe(Platform::Fields<MachineAchievements>& f);
};

class GameManager : public Platform::Component {
    NAB_COMPONENT(GameManager)
public:
    static GameManager* Instance() { return instance_; }
    // The machine being played or looked at; null without a manager or a machine.
    static ClawMachine* CurrentMachine() { return instance_ ? instance_->currentMachine.get() : nullptr; }
    static void Describe(Platform::Fields<GameManager>& f);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Minimised or focus lost (true), back again (false).
    void OnApplicationPause(bool pause) override;

    // Builds every machine, loads and repairs the save, shows the interface and the
    // intro, pays the welcome reward on a first play and hands the game to the lobby.
    Platform::Routine StartupRoutine();
    // The lobby camera distance of a machine on a screen of this height over width.
    static float CameraDistanceForAspect(int machine, float aspect, float configured);
    // "_02" for the night sky (19:00-06:59), "_01" by day.
    static const char* SkySuffixForHour(int hour);
    // Brings the player state's values into range before anything indexes with them;
    // each repair is logged.
    void ValidateLoadedUser();
    // Tells the player that the save could not be read and where it was kept.
    void ShowSaveProblem();

    bool IsStarting() const { return starting; }
    // Solver passes of a body by the configured quality.
    void ApplyPhysicsQuality(Platform::Rigidbody& body) const;

    // The cabinet of the current machine into its save entry, and back at start-up.
    void StorePrizeStates();
    void RestorePrizes();

    // Per-machine player state: built from the machine's tables on a first play, grown
    // when the game has more content than the save, pushed into the machines at start-up.
    void CreateMachineData(int machine);
    void UpgradeMachineData();
    // First play: the date-time texts, one entry per machine, the desktop's language.
    void ApplyFirstPlayDefaults();
    // The prizes every player owns from the start, once (User.checkPrize).
    void ApplyStartingPrizeUnlocks();
    void ApplyMachineData();

    // The save file ("player.dat") lives directly in the persistent data folder; ""
    // when the engine has none.
    std::string GetSavePath(std::string_view fileName) const;
    // Writes the file now; false (and logged) when it could not be written, in which
    // case the previous file is left as it was.
    bool SaveUser(bool storePrizes);
    Platform::Routine SaveUserRoutine(bool storePrizes, float delay);
    // Reads the file in its first step and ends one step later.
    Platform::Routine LoadUserRoutine();
    // Saves (with the cabinet when inside a machine), then quits; stays when the save
    // failed, so the unsaved progress is not thrown away.
    void SaveAndQuit();
    // Set by the load when a save file exists but could not be read (or could not be put
    // aside): it is left as it is and nothing is saved over it in this run. The start-up
    // shows the player SaveUnreadableMessage() (in the player's language).
    bool saveUnreadable = false;
    std::string_view SaveUnreadableMessage() const;
    // Nothing / false on any failure, never an exception. Writes replace the file
    // whole or not at all.
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path);
    static bool WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);

    // Coins (the balance stays within 0..99999).
    void AddCoin(int amount);
    void SpendCoin(int amount, bool altSound);
    void ReceiveGiftBox();
    Platform::Routine GiftBoxRoutine();
    Platform::Routine AddCoinRoutine(int amount);
    // Pays the amount of the open sub-popup, then closes it.
    void AddPopupCoins();
    // Rewarded video: 0 the free coin reward, 1 the tripled mission bonus.
    void ShowRewardedAd(int kind);
    void OnAdResultShowReward(Platform::VideoResult result);
    void OnDoubleRewardAdResult(Platform::VideoResult result);

    // Machine selection in the lobby, playing a machine and refilling its cabinet.
    void SwitchMachine(bool toLeft);
    Platform::Routine SwitchMachineRoutine(int step);
    void EnterMachinePlay(int mode);
    void LeaveMachinePlay();
    void RespawnCurrentMachine();
    // A machine or interface routine runs: entering, leaving and refilling wait for it.
    bool MachineBusy() const;

    // The game service (a local profile on the desktop), sharing, support mail and the
    // store page.
    bool SignIn();
    void UnlockAchievement(int machine, int achievement, int value);
    void ReportScore(int board, int value);
    void ShareStoreLink();
    // `png` is the captured picture, encoded.
    void ShareScreenshot(const std::vector<uint8_t>& png);
    void SendSupportMail();
    static std::string EscapeUrl(std::string_view text);
    void OpenStorePage();

    // Saved-game slots of the game service. A slot is checked whole in memory before
    // anything is replaced; every path ends in its result dialog (22/23 saving, 27/28
    // loading), and a slot loads only in the lobby.
    void CloudSave();
    void OpenSavedGameForSave(const std::string& name);
    void OnSavedGameOpenedForSave(Platform::ServiceStatus status, const Platform::SavedGameMetadata& slot);
    void CommitSavedGame(const Platform::SavedGameMetadata& slot, const std::vector<uint8_t>& bytes,
                         int64_t playedTime);
    void OnCloudSaveCommitted(Platform::ServiceStatus status, const Platform::SavedGameMetadata& slot);
    void ShowSavedGamesUI();
    // The achievements and the boards, on the desktop's own screen.
    void ShowAchievements();
    void ShowLeaderboard();
    void OnSavedGameSelected(bool selected, const Platform::SavedGameMetadata& slot);
    void ConfirmCloudLoad();
    void OpenSelectedSavedGame();
    void OnSavedGameOpenedForLoad(Platform::ServiceStatus status, const Platform::SavedGameMetadata& slot);
    void ReadSavedGame(const Platform::SavedGameMetadata& slot);
    void OnSavedGameRead(Platform::ServiceStatus status, const std::vector<uint8_t>& bytes);
    Platform::Routine ApplyCloudDataRoutine(std::vector<uint8_t> bytes);
    void ReapplyMachineData(const std::vector<int>& oldClaws, const std::vector<int>& oldClawBoxes,
                            const std::vector<int>& oldColors);
    // In the lobby, not starting, no machine routine and no install running.
    bool CanLoadSlotNow() const;
    // The slot's player state when it decodes and needs no repair for these machines.
    std::optional<User> DecodeSlot(std::span<const uint8_t> bytes, std::string* reason) const;
    Platform::RoutineHandle cloudInstall;

    GameStatus gameStatus;
    int physicsRate = 50;
    int frameRate = 60;
    int physicsQuality = 1;
    int playState = 0;
    // gameScreen: the lobby, the mission maker's screen, inside a machine.
    static constexpr int kLobbyScreen = 0;
    static constexpr int kMissionMakerScreen = 1;
    static constexpr int kMachineScreen = 2;
    int gameScreen = 0;
    int viewMode = 0;
    Platform::Ref<AdMobManager> adManager;
    User user;
    float lobbyCameraDistance = 0;
    int controlResumeCount = 0;
    int combo = 0;
    bool comboBonusPending = false;
    std::vector<ClawMachineInfo> machines;
    Platform::Ref<ClawMachine> currentMachine;
    Platform::Ref<FreeRewardTimer> freeRewardTimer;
    bool freeRewardReady = false;
    bool collectionCountChanged = false;
    bool newMachine = false;
    bool collectionGrew = false;
    bool missionsCompleted = false;
    Platform::Ref<Platform::GameObject> previewContainer;
    Platform::Ref<Platform::SkyLighting> skyManager;
    Platform::Ref<Platform::Camera> mainCamera;
    int shownMachineId = 0;
    int newMachineIndex = 0;
    int previewLanguage = 0;
    bool paused = false;
    bool starting = false;
    bool giftBoxBusy = false;
    std::string selectedSaveName;
    Platform::RoutineHandle machineRoutine;
    std::string storePageAddress;
    // Configured: the game's scene starts itself; scenes and managers made for a test of
    // one part leave it off and set up what they need.
    bool runStartup = false;
    // Game-service configuration: achievement ids per machine (index = prize index) and
    // the ids of the score (0) and best-combo (1) boards; the support mail address.
    std::vector<MachineAchievements> achievementIds;
    std::vector<std::string> leaderboardIds;
    std::string supportMailAddress;

    // Where a save that could not be decoded was kept, for the player's message; "" when
    // the load found nothing wrong.
    std::string keptDamagedSave;

private:
    void KeepDamagedSave(const std::string& path, const std::string& reason);

    static inline GameManager* instance_ = nullptr;
};

}  // namespace Nabtopia::Game

namespace Nabtopia::Platform {
// The configured starting player state of the scene: its plain values (the machine
// entries are always built by the game).
template <>
struct FieldTraits<Game::User> {
    static void Load(const Json& j, Game::User& out, LoadContext& ctx);
    static void Copy(const Game::User& from, Game::User& to, CopyContext&) { to = from; }
};
}  // namespace Nabtopia::Platform
