// A long headless play of the real game through the play driver: aimed grabs in each of
// the three cabinets in turn, the mission maker's spin and apply whenever a machine has
// no missions, every completed set collected, a prize and a claw bought on the way, and
// the game restarted on the same data folder now and then. It watches for what a long
// session breaks: resident memory, heap and CPU per simulated second that grow from the
// end of a warm-up to the last round of cabinets, a body whose pose is not a number, a
// prize outside its cabinet, a grab after which the game never comes back to play, a
// machine left with nothing to grab or a finished set that never ends. Exits 1 on any.
//
//   bench_Soak [--grabs N] [--seed S] [--visit N] [--restart-every N] [--warmup-rounds N]
//              [--data-dir DIR] [--max-memory-growth PCT] [--max-cpu-growth PCT] [--verbose]

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "machine/ClawMachine.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/PlayDriver.h"

namespace {

using namespace Nabtopia;
using namespace Nabtopia::Game;
using namespace Nabtopia::Game::Testing;
using Platform::Vector3;

constexpr const char* kPlayButton = "*/PlayButtonRoot/Unlock/Button_Play";
constexpr const char* kMaker = "UiCamera/Canvas/Canvas_Hud/MissionMaker";
constexpr const char* kSpin = "UiCamera/Canvas/Canvas_Hud/MissionMaker/MissionSlot/Button_Spin";
constexpr const char* kApply = "UiCamera/Canvas/Canvas_Hud/MissionMaker/CurrentMission/Button_Apply";
constexpr const char* kComplete = "UiCamera/Canvas/Canvas_Hud/CompleteMission";
constexpr const char* kCollect = "UiCamera/Canvas/Canvas_Hud/CompleteMission/Button/Button_Next";
constexpr const char* kGrabButton = "UiCamera/Canvas/Canvas_Play/ControllerRoot/Button_Grab";
constexpr const char* kRefillButton = "UiCamera/Canvas/Canvas_Play/ControllerRoot/Button_Refill";
constexpr const char* kRewardGet = "*/Reward/Button_Get";
// The guides a first play meets (the mission slots, the controls, the close view's turn,
// the exchange of copies): each is paged through with its own buttons.
constexpr std::array<const char*, 4> kGuides = {"MissionSlotTutorial", "Control01Tutorial", "Control02Tutorial",
                                                "ExchangeCoinTutorial"};
constexpr const char* kConfirmYes = "*/Common/Button/Button_Yes";
// How long the game may take to come back to the player after a grab (the result count,
// a completed set, the mission maker's reels), in simulated seconds.
constexpr double kIdleBound = 90.0;
// Coins the soak's player keeps in the wallet, so that a long run never stops at the
// coin page; every top-up is counted.
constexpr int kWalletFloor = 2000;
constexpr int kWalletTopUp = 50000;
// Slack around the cabinet's walls for a prize resting against them, in metres.
constexpr float kWallSlack = 0.05f;

struct Options {
    int grabs = 1000;
    unsigned seed = 1;
    int visit = 20;          // grabs per visit to a cabinet
    int restartEvery = 7;    // visits between restarts
    int warmupRounds = 4;    // rounds (a visit to each cabinet) before growth is measured
    std::string dataDir;
    double maxMemoryGrowth = 5;  // percent
    double maxCpuGrowth = 15;    // percent
    bool verbose = false;
};

double CpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Resident set in MiB, from the kernel's page counts.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes handed out by the allocator and not yet given back: what a leak grows, whatever
// the allocator keeps of freed memory in the resident set.
double HeapInUseMiB() {
    const struct mallinfo2 m = ::mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Box {
    Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                -std::numeric_limits<float>::max()};
    bool empty() const { return min.x > max.x; }
    void Add(const Vector3& p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    bool Contains(const Vector3& p, float slack) const {
        return p.x >= min.x - slack && p.x <= max.x + slack && p.y >= min.y - slack && p.y <= max.y + slack &&
               p.z >= min.z - slack && p.z <= max.z + slack;
    }
};

// The cabinet's inside: the box around its own colliders (walls, glass, floor, basket).
Box CabinetBox(const ClawMachine& machine) {
    Box box;
    const Platform::GameObject* root = machine.machineCollider ? machine.machineCollider.get() : &machine.gameObject();
    for (Platform::BoxCollider* c : root->GetComponentsInChildren<Platform::BoxCollider>()) {
        const Platform::Transform& t = c->gameObject().transform();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{c->center.x + c->size.x * ((corner & 1) ? 0.5f : -0.5f),
                                c->center.y + c->size.y * ((corner & 2) ? 0.5f : -0.5f),
                                c->center.z + c->size.z * ((corner & 4) ? 0.5f : -0.5f)};
            box.Add(t.TransformPoint(local));
        }
    }
    return box;
}

// CPU and simulated time spent playing in the cabinets, over a span of the run.
struct Span {
    double cpu = 0, simulated = 0;
    int grabs = 0;
    double CpuPerSimulatedSecond() const { return simulated > 0 ? cpu / simulated : 0; }
};

PlayDriverOptions DriverOptions(const Options& o) {
    PlayDriverOptions d;
    d.dataDir = o.dataDir;
    return d;
}

struct Round {
    Span span;
    double resident = 0, heap = 0;  // MiB at the round's end
};

class Soak {
public:
    explicit Soak(const Options& o)
        : options_(o), random_(o.seed), driver_(DriverOptions(o)) {}

    int Run();

private:
    GameManager* Gm() const { return GameManager::Instance(); }
    double Now() const { return driver_.engine() ? driver_.engine()->time().unscaledTime : 0; }
    void Note(const std::string& s) const {
        if (options_.verbose) std::fprintf(stderr, "  [%d] %s\n", grabs_, s.c_str());
    }
    void Fault(const std::string& what) {
        faults_.push_back("grab " + std::to_string(grabs_) + ": " + what);
        std::fprintf(stderr, "soak fault: %s\n", faults_.back().c_str());
    }
    bool Active(const char* path) const {
        PathLookup found = driver_.Find(path);
        return found.object && found.object->activeInHierarchy();
    }
    const char* ActiveGuide() const {
        for (const char* guide : kGuides)
            if (Active((std::string("*/") + guide).c_str())) return guide;
        return nullptr;
    }
    // The element takes a tap now (shown, not covered, not faded out).
    bool Tappable(const char* path) const {
        PathLookup found = driver_.Find(path);
        Platform::Vector2 point;
        return found.object && driver_.TapPoint(*found.object, point).ok;
    }
    // In play, the grab button takes a tap (no transition or dialog over it).
    bool GrabButtonFree() const { return Tappable(kGrabButton); }
    bool TryTap(const char* path) {
        PlayCheck r = driver_.Tap(path);
        if (!r) Note(std::string("tap ") + path + ": " + r.reason);
        return r.ok;
    }

    bool Boot(bool fresh);
    // Plays whatever stands between the player and `screen` with nothing going on: the
    // welcome and other dialogs put away, the mission guide paged through, the mission
    // maker spun and applied, a completed set collected. False after `seconds`.
    bool SettleTo(int screen, double seconds);
    bool ToLobby();
    bool ShowMachine(int machine);
    bool Enter(int machine);
    void KeepWallet();
    std::string PrizeCensus() const;
    bool Refill();
    void PlayGrab();
    void CheckBodies();
    void CheckPrizes();
    void CheckMissionSet();
    void Buy(const char* menuButton, const char* itemPattern, int first, int last, int& bought);

    Options options_;
    std::mt19937 random_;
    PlayDriver driver_;
    int grabs_ = 0;
    int won_ = 0;
    int spins_ = 0, applies_ = 0, collects_ = 0, restarts_ = 0, topUps_ = 0, prizesBought_ = 0, clawsBought_ = 0;
    int aimMisses_ = 0;
    int refills_ = 0;
    int otherTargets_ = 0;
    std::string lastTarget_;  // the prize the last aim went over, as the driver names it
    int triesAtTarget_ = 0;
    std::vector<std::string> faults_;
};

bool Soak::Boot(bool fresh) {
    PlayCheck r = fresh ? driver_.Start() : driver_.Restart();
    if (!r) {
        Fault("the game did not start: " + r.reason);
        return false;
    }
    // Each cabinet's own random source, so that a seed repeats a run.
    if (GameManager* gm = Gm())
        for (size_t k = 0; k < gm->machines.size(); ++k)
            if (ClawMachine* m = gm->machines[k].clawMachine.get())
                m->random.seed(options_.seed * 7919u + unsigned(k) + unsigned(restarts_) * 31u);
    if (!SettleTo(0, 60)) {
        Fault("the start-up did not reach the lobby: " + driver_.Idle().reason);
        return false;
    }
    return true;
}

bool Soak::SettleTo(int screen, double seconds) {
    const double end = Now() + seconds;
    while (driver_.running() && Now() < end) {
        const int at = driver_.GameScreen();
        if (Active(kComplete)) {
            // The completed set's bonus, collected once its buttons take touches.
            if (Tappable(kCollect) && TryTap(kCollect)) {
                ++collects_;
                Note("collected a completed set");
                driver_.Run(0.5);
            }
        } else if (const char* guide = ActiveGuide()) {
            const std::string at = std::string("*/") + guide + "/Image_Background/";
            if (!TryTap((at + "Button_Done").c_str())) TryTap((at + "Button_Next").c_str());
        } else if (driver_.UiStateValue() == 2 && Active(kRewardGet)) {
            // A reward (the gift box's coins) is taken with its own button.
            TryTap(kRewardGet);
        } else if (driver_.UiStateValue() >= 2) {
            // A dialog, or the viewer of a prize won for the first time: put away.
            driver_.Key("Escape");
        } else if (Active(kMaker) && driver_.Idle()) {
            if (Active(kApply)) {
                if (TryTap(kApply)) {
                    ++applies_;
                    Note("applied the missions");
                }
            } else if (Active(kSpin) && TryTap(kSpin)) {
                ++spins_;
                Note("spun the mission maker");
            }
        } else if (at == screen && driver_.Idle() && (screen != 2 || GrabButtonFree())) {
            return true;
        }
        driver_.Run(0.1);
    }
    return false;
}

bool Soak::ToLobby() {
    if (driver_.GameScreen() == 0) return SettleTo(0, 30);
    // The back key leaves a machine.
    for (int attempt = 0; attempt < 5 && driver_.GameScreen() != 0; ++attempt) {
        if (!SettleTo(driver_.GameScreen(), 30)) break;
        driver_.Key("Escape");
        driver_.Run(0.5);
        if (driver_.UiStateValue() == 2 && Active(kConfirmYes)) TryTap(kConfirmYes);
        driver_.RunUntil([&] { return driver_.GameScreen() == 0; }, 10);
    }
    if (driver_.GameScreen() == 0 && SettleTo(0, 30)) return true;
    Fault("cannot get back to the lobby (screen " + std::to_string(driver_.GameScreen()) + "): " + driver_.Idle().reason);
    return false;
}

bool Soak::ShowMachine(int machine) {
    for (int step = 0; step < 6; ++step) {
        GameManager* gm = Gm();
        if (!gm) return false;
        if (gm->shownMachineId == machine) return true;
        // The arrows take taps once the menu has slid away.
        const char* arrow = gm->shownMachineId < machine ? "*/ChangeRight" : "*/ChangeLeft";
        if (!driver_.RunUntil([&] { return driver_.Tap(arrow).ok; }, 5)) return TryTap(arrow);
        if (!SettleTo(0, 10)) return false;
    }
    return Gm() && Gm()->shownMachineId == machine;
}

bool Soak::Enter(int machine) {
    if (!ShowMachine(machine)) {
        Fault("the lobby does not show machine " + std::to_string(machine));
        return false;
    }
    if (!TryTap(kPlayButton)) {
        Fault("machine " + std::to_string(machine) + " cannot be entered");
        return false;
    }
    if (!SettleTo(2, 60)) {
        Fault("entering machine " + std::to_string(machine) + " did not end in play: screen " +
              std::to_string(driver_.GameScreen()) + ", " + driver_.Idle().reason);
        return false;
    }
    if (options_.verbose) Note("in machine " + std::to_string(machine) + ": " + PrizeCensus());
    return true;
}

bool Soak::Refill() {
    // Prizes left where the claw cannot reach them: the player pays for a fresh fill.
    ClawMachine* m = GameManager::CurrentMachine();
    if (!m) return false;
    if (m->livePrizes.empty()) {
        Fault("the machine in play holds no prizes and did not fill itself");
        return false;
    }
    if (!TryTap(kRefillButton)) return false;
    if (!driver_.RunUntil([&] { return driver_.UiStateValue() == 2; }, 2)) return false;
    driver_.Run(0.5);
    if (!TryTap(kConfirmYes)) return false;
    if (!SettleTo(2, 60)) return false;
    ++refills_;
    Note("refilled: " + PrizeCensus());
    return true;
}

std::string Soak::PrizeCensus() const {
    ClawMachine* m = GameManager::CurrentMachine();
    if (!m) return "no machine";
    int active = 0, inReach = 0;
    for (const CurrPrizeInfo& live : m->livePrizes) {
        const Platform::Transform* t = live.prizeT.get();
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        ++active;
        const Vector3 p = t->position();
        if (p.x >= m->xLimits[0] && p.x <= m->xLimits[1] && p.z >= m->zLimits[0] && p.z <= m->zLimits[1]) ++inReach;
    }
    return std::to_string(m->livePrizes.size()) + " live prizes, " + std::to_string(active) + " shown, " +
           std::to_string(inReach) + " within reach";
}

void Soak::KeepWallet() {
    GameManager* gm = Gm();
    if (gm && gm->user.coin < kWalletFloor) {
        gm->AddCoin(kWalletTopUp);
        ++topUps_;
    }
}

void Soak::CheckBodies() {
    for (const auto& root : driver_.engine()->roots())
        for (Platform::Rigidbody* body : root->GetComponentsInChildren<Platform::Rigidbody>()) {
            const Vector3 p = body->position();
            const Platform::Quaternion q = body->rotation();
            if (!Finite(p) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
                Fault("the pose of \"" + ScriptPathOf(body->gameObject()) + "\" is not a number");
        }
}

void Soak::CheckMissionSet() {
    // Back in play with every mission of the set done means the set never ended: the
    // cabinet is not filled again and the completion never comes.
    GameManager* gm = Gm();
    if (!gm || gm->missionsCompleted || gm->user.currMachineId < 0 ||
        gm->user.currMachineId >= static_cast<int>(gm->user.myMachineData.size()))
        return;
    const SaveMachineData& d = gm->user.myMachineData[static_cast<size_t>(gm->user.currMachineId)];
    if (d.initMission && !d.currentMission.empty() &&
        std::all_of(d.currentMission.begin(), d.currentMission.end(), [](const MissionInfo& m) { return m.complete; }))
        Fault("machine " + std::to_string(gm->user.currMachineId) + " is back in play with every mission done");
}

void Soak::CheckPrizes() {
    ClawMachine* machine = GameManager::CurrentMachine();
    if (!machine) return;
    const Box box = CabinetBox(*machine);
    if (box.empty()) {
        Fault("the cabinet has no colliders to bound it");
        return;
    }
    for (const CurrPrizeInfo& live : machine->livePrizes) {
        const Platform::Transform* t = live.prizeT.get();
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        const Vector3 p = t->position();
        if (!box.Contains(p, kWallSlack)) {
            char at[96];
            std::snprintf(at, sizeof at, "(%.3f, %.3f, %.3f)", double(p.x), double(p.y), double(p.z));
            Fault("\"" + ScriptPathOf(t->gameObject()) + "\" escaped its cabinet: at " + at);
        }
    }
}

void Soak::PlayGrab() {
    KeepWallet();
    GameManager* gm = Gm();
    const int prizesBefore = gm ? gm->user.totalGetPrize : 0;
    // A prize that the pile pushes into the basket while the claw is steered is counted
    // then and there, with the controller put away meanwhile: the player waits and aims
    // again. Only a grab refused by a game that is idle with its button free is a fault.
    PlayCheck grabbed = PlayCheck::Fail("not tried");
    for (int attempt = 0; attempt < 3 && !grabbed; ++attempt) {
        if (attempt > 0 && !SettleTo(2, kIdleBound)) {
            grabbed = PlayCheck::Fail("the game did not come back to play: " + driver_.Idle().reason);
            break;
        }
        PlayCheck aimed = driver_.AimAtPrize();
        if (!aimed && Refill()) aimed = driver_.AimAtPrize();
        // The top of the pile can be a prize the claw cannot lift (wedged, or resting on
        // a ledge): after a few tries at it the player picks another one.
        if (aimed && aimed.reason == lastTarget_ && ++triesAtTarget_ >= 3) {
            if (ClawMachine* m = GameManager::CurrentMachine()) {
                std::vector<Vector3> others;
                for (const CurrPrizeInfo& live : m->livePrizes) {
                    const Platform::Transform* t = live.prizeT.get();
                    if (!t || !t->gameObject().activeInHierarchy()) continue;
                    const Vector3 p = t->position();
                    if (p.x >= m->xLimits[0] && p.x <= m->xLimits[1] && p.z >= m->zLimits[0] && p.z <= m->zLimits[1])
                        others.push_back(p);
                }
                if (!others.empty()) {
                    const Vector3 p = others[std::uniform_int_distribution<size_t>(0, others.size() - 1)(random_)];
                    if (driver_.AimAt(p.x, p.z)) ++otherTargets_;
                }
            }
            triesAtTarget_ = 0;
        } else if (aimed && aimed.reason != lastTarget_) {
            lastTarget_ = aimed.reason;
            triesAtTarget_ = 0;
        }
        if (!aimed) {
            // Nothing on top within reach: anywhere in it.
            ++aimMisses_;
            Note("aim at a prize: " + aimed.reason + " (" + PrizeCensus() + ")");
            if (ClawMachine* m = GameManager::CurrentMachine()) {
                std::uniform_real_distribution<float> u(0.1f, 0.9f);
                const float x = m->xLimits[0] + u(random_) * (m->xLimits[1] - m->xLimits[0]);
                const float z = m->zLimits[0] + u(random_) * (m->zLimits[1] - m->zLimits[0]);
                aimed = driver_.AimAt(x, z);
            }
            if (!aimed) Note("aim: " + aimed.reason);
        }
        if (!driver_.Idle() || !GrabButtonFree()) {
            Note("not ready to grab after aiming: " + driver_.Idle().reason);
            continue;
        }
        grabbed = driver_.Grab();
    }
    ++grabs_;
    if (!grabbed) {
        Fault("the grab failed: " + grabbed.reason);
        return;
    }
    if (!SettleTo(2, kIdleBound)) {
        Fault("not back in play " + std::to_string(int(kIdleBound)) + " s after the grab: screen " +
              std::to_string(driver_.GameScreen()) + ", " + driver_.Idle().reason);
        return;
    }
    if (GameManager* after = Gm()) won_ += after->user.totalGetPrize - prizesBefore;
    CheckBodies();
    CheckPrizes();
    CheckMissionSet();
}

void Soak::Buy(const char* menuButton, const char* itemPattern, int first, int last, int& bought) {
    if (!TryTap(menuButton) || !SettleTo(0, 5)) return;
    bool done = false;
    for (int i = first; i <= last && !done; ++i) {
        char item[96], lock[128];
        std::snprintf(item, sizeof item, itemPattern, i);
        std::snprintf(lock, sizeof lock, "%s%s", item, std::string(itemPattern).find("Prop") != std::string::npos
                                                            ? "/Button/Button_Lock"
                                                            : "/Button_Lock");
        if (!Active(lock)) continue;
        if (std::string(itemPattern).find("Prop") != std::string::npos) {
            // A claw is tried on before it is bought.
            if (!TryTap(item)) continue;
            driver_.Run(0.5);
        }
        if (!TryTap(lock)) continue;
        if (!driver_.RunUntil([&] { return driver_.UiStateValue() == 2; }, 2)) continue;
        driver_.Run(0.5);
        const int coins = driver_.Coins();
        if (TryTap(kConfirmYes)) {
            driver_.RunUntil([&] { return bool(driver_.Idle()); }, 5);
            if (driver_.Coins() < coins) {
                ++bought;
                Note(std::string("bought ") + item);
                done = true;
            } else {
                Fault(std::string("buying ") + item + " took no coins");
            }
        }
    }
    // Back to the lobby from the page.
    for (int k = 0; k < 3 && driver_.UiStateValue() != 0; ++k) {
        driver_.Key("Escape");
        driver_.RunUntil([&] { return bool(driver_.Idle()); }, 3);
    }
    SettleTo(0, 10);
}

int Soak::Run() {
    const int machines = 3;
    if (!Boot(true)) return 1;
    std::printf("soak: %d grabs, seed %u, %d per visit, data folder %s\n", options_.grabs, options_.seed, options_.visit,
                driver_.dataDir().c_str());
    Span current;
    std::vector<Round> rounds;
    int visit = 0;
    while (grabs_ < options_.grabs && faults_.size() < 10) {
        const int machine = visit % machines;
        if (machine == 0) current = {};
        if (!Enter(machine)) break;
        const int planned = std::min(options_.grabs - grabs_, options_.visit);
        for (int g = 0; g < planned && driver_.running(); ++g) {
            const double cpu0 = CpuSeconds(), sim0 = Now();
            PlayGrab();
            current.cpu += CpuSeconds() - cpu0;
            current.simulated += Now() - sim0;
            ++current.grabs;
            if (faults_.size() >= 10) break;
        }
        ++visit;
        if (visit % machines == 0) {
            rounds.push_back({current, ResidentMiB(), HeapInUseMiB()});
            const Round& r = rounds.back();
            std::printf("round %zu: %d grabs, %.1f s simulated, %.2f ms CPU per simulated second, %.1f MiB resident, "
                        "%.1f MiB heap in use, %d won, %d sets collected\n",
                        rounds.size(), r.span.grabs, r.span.simulated, r.span.CpuPerSimulatedSecond() * 1e3, r.resident,
                        r.heap, won_, collects_);
            std::fflush(stdout);
        }
        if (grabs_ >= options_.grabs) break;
        if (visit % options_.restartEvery == 0) {
            // Alternately killed mid-play and quit from the lobby through the save.
            ++restarts_;
            if (restarts_ % 2 == 1) {
                Note("restart (killed)");
                if (!Boot(false)) break;
            } else {
                if (!ToLobby()) break;
                Note("restart (quit)");
                PlayCheck q = driver_.Quit();
                if (!q) {
                    Fault("quit: " + q.reason);
                    break;
                }
                if (!Boot(true)) break;
            }
            continue;
        }
        if (!ToLobby()) break;
        if (visit % 5 == 1) Buy("*/MainMenuButton/Button_Prizes", "*/Prizes_List%d", 0, 40, prizesBought_);
        if (visit % 5 == 3) Buy("*/MainMenuButton/Button_Shop", "*/Prop%d", 0, 20, clawsBought_);
    }

    std::printf("\nsoak: %d grabs, %d prizes won, %d spins, %d applies, %d sets collected, %d prizes and %d claws bought, "
                "%d restarts, %d refills, %d wallet top-ups, %d aims off the pile, %d at another prize than the top\n",
                grabs_, won_, spins_, applies_, collects_, prizesBought_, clawsBought_, restarts_, refills_, topUps_,
                aimMisses_, otherTargets_);
    if (rounds.size() >= 2) {
        // Growth is judged from the end of the warm-up (the caches of sprites and models
        // fill as new prizes and claws first show), or from the first round of a short run.
        const size_t base = rounds.size() > size_t(options_.warmupRounds) + 1 ? size_t(options_.warmupRounds) - 1 : 0;
        const Round& a = rounds[base];
        const Round& z = rounds.back();
        const double cpuGrowth = (z.span.CpuPerSimulatedSecond() / a.span.CpuPerSimulatedSecond() - 1) * 100;
        const double memoryGrowth = (z.resident / a.resident - 1) * 100;
        const double heapGrowth = (z.heap / a.heap - 1) * 100;
        auto line = [](const char* what, const Round& r) {
            std::printf("%s %.2f ms CPU per simulated second, %.1f MiB resident, %.1f MiB heap in use\n", what,
                        r.span.CpuPerSimulatedSecond() * 1e3, r.resident, r.heap);
        };
        line("first round:    ", rounds.front());
        std::printf("from round %zu to round %zu:\n", base + 1, rounds.size());
        line("  start:        ", a);
        line("  end:          ", z);
        std::printf("  growth: CPU %+.1f %%, resident memory %+.1f %%, heap in use %+.1f %%\n", cpuGrowth, memoryGrowth,
                    heapGrowth);
        if (memoryGrowth > options_.maxMemoryGrowth)
            Fault("resident memory grew by " + std::to_string(memoryGrowth) + " %");
        if (heapGrowth > options_.maxMemoryGrowth) Fault("the heap in use grew by " + std::to_string(heapGrowth) + " %");
        if (cpuGrowth > options_.maxCpuGrowth) Fault("CPU per simulated second grew by " + std::to_string(cpuGrowth) + " %");
    }
    if (grabs_ < options_.grabs) Fault("the run stopped after " + std::to_string(grabs_) + " grabs");
    if (applies_ == 0) Fault("no mission set was applied");
    if (!faults_.empty()) {
        std::printf("soak: %zu faults\n", faults_.size());
        for (const std::string& f : faults_) std::printf("  %s\n", f.c_str());
        driver_.KeepDataDir();
        return 1;
    }
    std::printf("soak: no faults\n");
    return 0;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (!(v = value())) return false;
        char* end = nullptr;
        if (a == "--grabs") o.grabs = int(std::strtol(v, &end, 10));
        else if (a == "--seed") o.seed = unsigned(std::strtoul(v, &end, 10));
        else if (a == "--visit") o.visit = int(std::strtol(v, &end, 10));
        else if (a == "--restart-every") o.restartEvery = int(std::strtol(v, &end, 10));
        else if (a == "--warmup-rounds") o.warmupRounds = int(std::strtol(v, &end, 10));
        else if (a == "--max-memory-growth") o.maxMemoryGrowth = std::strtod(v, &end);
        else if (a == "--max-cpu-growth") o.maxCpuGrowth = std::strtod(v, &end);
        else if (a == "--data-dir") {
            o.dataDir = v;
            continue;
        } else return false;
        if (!end || *end) return false;
    }
    return o.grabs > 0 && o.visit > 0 && o.restartEvery > 0 && o.warmupRounds > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: bench_Soak [--grabs N] [--seed S] [--visit N] [--restart-every N] [--warmup-rounds N]\n"
                     "                  [--data-dir DIR] [--max-memory-growth PCT] [--max-cpu-growth PCT] [--verbose]\n");
        return 2;
    }
    Soak soak(options);
    return soak.Run();
}
