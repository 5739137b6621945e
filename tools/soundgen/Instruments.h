#pragma once
// Single notes and hits, each rendered into a buffer of its own that starts and ends
// in silence; songs and effects place them in time.

#include "Dsp.h"

namespace Soundgen {

struct Partial {
    double ratio;  // to the fundamental
    double amp;
    double t60;    // seconds to fall 60 dB
};

// Struck metal or glass: a sum of decaying partials with a short attack.
Mono Modal(double hz, const std::vector<Partial>& partials, double length, double attack = 0.001);

Mono MusicBoxTine(double hz);
Mono Glockenspiel(double hz, double length = 1.2);
Mono Marimba(double hz, double length = 0.6);
Mono CoinClink(double hz, Rng& rng);
// Plucked toy lead: band-limited pulse through a closing low-pass.
Mono ToyPluck(double hz, double duration);
Mono TriangleBass(double hz, double duration);
Mono SoftPad(double hz, double duration);  // electric-piano-like chord tone
// Plucked string (Karplus-Strong), bright and short like a zither.
Mono String(double hz, double duration, double brightness, Rng& rng);
Mono Flute(double hz, double duration, Rng& rng);
Mono BrassStab(double hz, double duration);

Mono Kick(double gain = 1.0);
Mono Shaker(Rng& rng, double length = 0.05);
Mono Clap(Rng& rng);
Mono Taiko(Rng& rng, double hz = 70.0);
Mono WoodBlock(double hz = 900.0);
Mono Gong(double length = 2.5);

// Band-passed noise sweeping from `fromHz` to `toHz`.
Mono Whoosh(Rng& rng, double length, double fromHz, double toHz, double q = 1.2);
// A short noise tick through a band-pass, for mechanical clicks.
Mono Tick(Rng& rng, double hz, double length, double q = 2.0);

}  // namespace Soundgen
