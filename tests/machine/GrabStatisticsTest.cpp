// The cabinets play like real claw machines: a scripted player who aims over a prize
// wins often but not always, grabs at random places rarely win, every claw can win, and
// nothing ever leaves a cabinet other than through its basket.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "GrabStatisticsPlayer.h"

namespace Nabtopia::Game {
namespace {

using GrabStatistics::Cabinet;
using GrabStatistics::GrabResult;

// Missions per machine: three prize kinds that a new player meets early.
constexpr std::array<std::array<int, 3>, 3> kMissions{{{0, 3, 12}, {3, 6, 7}, {0, 7, 11}}};

struct Tally {
    int grabs = 0, wins = 0, stopped = 0, held = 0;
    int carried = 0, fellIn = 0, lost = 0;  // carried to the basket, of those won, lost on the way
    double longestInOpenClaw = 0;
    std::map<int, std::pair<int, int>> byKind;  // aimed at a kind: grabs, of those won that kind
    double Rate() const { return grabs ? double(wins) / grabs : 0; }
    double FellInRate() const { return carried ? double(fellIn) / carried : 1; }
};

bool Verbose() { return std::getenv("GRAB_STATS_VERBOSE") != nullptr; }

void Report(const char* what, int machine, int claw, const Tally& t) {
    std::printf("[grab statistics] machine %d claw %d %s: %d of %d won (%.1f %%), stopped on a prize %d, held after the rise %d, "
                "carried to the basket %d, of those fallen in %d (%.1f %%), lost in the carry %d, longest in the opened claw %.2f s\n",
                machine, claw, what, t.wins, t.grabs, 100.0 * t.Rate(), t.stopped, t.held, t.carried, t.fellIn,
                100.0 * t.FellInRate(), t.lost, t.longestInOpenClaw);
    for (const auto& [kind, k] : t.byKind)
        std::printf("[grab statistics]   aimed at prize %d: %d of %d won\n", kind, k.second, k.first);
    std::fflush(stdout);
}

void Count(Tally& t, const GrabResult& r) {
    ++t.grabs;
    t.wins += r.won > 0 ? 1 : 0;
    t.stopped += r.stopped ? 1 : 0;
    t.held += r.held ? 1 : 0;
    t.carried += r.carried ? 1 : 0;
    t.fellIn += r.carried && r.won > 0 ? 1 : 0;
    t.lost += r.lost ? 1 : 0;
    t.longestInOpenClaw = std::max(t.longestInOpenClaw, r.openHeld);
}

// Plays `grabs` grabs over several seeds; the cabinet is filled again when it runs low,
// as a player pays for a refill.
Tally Play(int machine, int claw, bool aimed, int grabs, int seeds, GrabStatistics::Watch* watch = nullptr) {
    Tally t;
    for (int s = 0; s < seeds; ++s) {
        Cabinet cab(machine, claw, 1000u * uint32_t(machine + 1) + 37u * uint32_t(claw) + uint32_t(s) + (aimed ? 0u : 500u),
                    kMissions[size_t(machine)]);
        cab.Refill();
        const int share = grabs / seeds + (s < grabs % seeds ? 1 : 0);
        for (int g = 0; g < share; ++g) {
            if (cab.machine().livePrizes.size() < 4) cab.Refill();
            float x = 0, z = 0;
            if (aimed) {
                if (!cab.PickTarget(x, z)) {
                    cab.Refill();
                    cab.PickTarget(x, z);
                }
            } else {
                cab.PickRandom(x, z);
            }
            cab.SteerTo(x, z);
            const int kind = aimed ? cab.targetKind() : -1;
            GrabResult r = cab.Grab();
            Count(t, r);
            if (kind >= 0) {
                auto& k = t.byKind[kind];
                ++k.first;
                k.second += std::count(r.wonKinds.begin(), r.wonKinds.end(), kind) > 0 ? 1 : 0;
            }
            if (Verbose())
                std::printf("  grab at (%.3f, %.3f): won %d, stopped %d, held %d\n", x, z, r.won, int(r.stopped), int(r.held));
        }
        if (watch) {
            const auto& w = cab.watch();
            watch->steps += w.steps;
            watch->escapes += w.escapes;
            watch->notFinite += w.notFinite;
            watch->throughClaw += w.throughClaw;
            if (watch->firstProblem.empty()) watch->firstProblem = w.firstProblem;
        }
    }
    return t;
}

class GrabStatisticsTest : public ::testing::TestWithParam<int> {};

// The starting claw of each machine: aimed grabs win between a quarter and two thirds
// of the time, grabs at random places at most 15 %; what the claw carries to the basket
// falls in; over all these grabs (more than 500 in the three machines) no prize leaves
// the cabinet except through the basket and no body's state becomes a non-number.
TEST_P(GrabStatisticsTest, StartingClawRewardsAim) {
    const int machine = GetParam();
    GrabStatistics::Watch watch;
    Tally aimed = Play(machine, 0, true, 100, 4, &watch);
    Report("aimed", machine, 0, aimed);
    Tally random = Play(machine, 0, false, 80, 2, &watch);
    Report("random", machine, 0, random);
    EXPECT_GE(aimed.Rate(), 0.25);
    EXPECT_LE(aimed.Rate(), 0.65);
    EXPECT_LE(random.Rate(), 0.15);
    // What the player sees at the basket: a prize the claw brings there falls in, and
    // the opened claw never keeps one for long.
    EXPECT_GE(aimed.FellInRate(), 0.75);
    EXPECT_LE(std::max(aimed.longestInOpenClaw, random.longestInOpenClaw), 1.0);
    EXPECT_EQ(watch.escapes, 0) << watch.firstProblem;
    EXPECT_EQ(watch.notFinite, 0) << watch.firstProblem;
    EXPECT_EQ(watch.throughClaw, 0) << watch.firstProblem;
    EXPECT_GT(watch.steps, 0);
}

// Every claw of the machine wins some aimed grabs.
TEST_P(GrabStatisticsTest, EveryClawCanWin) {
    const int machine = GetParam();
    for (int claw = 1; claw < 6; ++claw) {
        Tally t = Play(machine, claw, true, 16, 1);
        Report("aimed", machine, claw, t);
        EXPECT_GT(t.wins, 0) << "claw " << claw << " of machine " << machine << " never wins";
        EXPECT_LE(t.longestInOpenClaw, 1.0) << "claw " << claw << " of machine " << machine;
    }
}

// A fill comes to rest as a pile: three seconds after the fill routine ends every prize
// is still, and none sits on a stack of two others.
TEST_P(GrabStatisticsTest, FillSettles) {
    const int machine = GetParam();
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        Cabinet cab(machine, 0, seed, kMissions[size_t(machine)]);
        cab.Refill();
        ASSERT_EQ(cab.machine().livePrizes.size(), size_t(cab.machine().prizeCount));
        cab.RunSeconds(3.0);
        const auto rest = cab.HowTheyRest();
        std::printf("[grab statistics] machine %d fill %u: tallest stack %d, prizes third or higher in a stack %d\n", machine, seed,
                    rest.tallest, rest.inTowers);
        EXPECT_LT(cab.FastestPrize(), 0.02f) << "seed " << seed;
        EXPECT_EQ(rest.inTowers, 0) << "seed " << seed << ": prizes stacked three high";
        EXPECT_EQ(cab.watch().escapes, 0) << cab.watch().firstProblem;
    }
}

// Every prize of every machine can be won: a cabinet filled with that prize alone and
// played by the aiming player gives it up at least once.
class EveryPrizeTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(EveryPrizeTest, AimedGrabsWinIt) {
    const auto [machine, kind] = GetParam();
    Cabinet cab(machine, 0, 7001u + 97u * uint32_t(machine) + uint32_t(kind), {kind, kind, kind});
    cab.Refill();
    Tally t;
    for (int g = 0; g < 20; ++g) {
        if (cab.machine().livePrizes.size() < 4) cab.Refill();
        float x = 0, z = 0;
        if (!cab.PickTarget(x, z)) {
            cab.Refill();
            ASSERT_TRUE(cab.PickTarget(x, z));
        }
        cab.SteerTo(x, z);
        Count(t, cab.Grab());
    }
    std::printf("[grab statistics] machine %d prize %d aimed: %d of %d won, held after the rise %d, lost in the carry %d\n", machine,
                kind, t.wins, t.grabs, t.held, t.lost);
    EXPECT_GT(t.wins, 0) << "prize " << kind << " of machine " << machine << " is never won";
    EXPECT_EQ(cab.watch().escapes, 0) << cab.watch().firstProblem;
}

INSTANTIATE_TEST_SUITE_P(Prizes, EveryPrizeTest, ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Range(0, 18)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "Machine" + std::to_string(std::get<0>(info.param)) + "_Prize" + std::to_string(std::get<1>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Machines, GrabStatisticsTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Machine" + std::to_string(info.param); });

}  // namespace
}  // namespace Nabtopia::Game
