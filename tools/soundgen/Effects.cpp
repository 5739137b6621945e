// The game's sound effects, one function each, indexed as the game plays them.

#include "Instruments.h"
#include "Sounds.h"

namespace Soundgen {

namespace {

// The length chosen here is a hard limit for a one-shot, as Put drops whatever rings past it.
Mono Blank(double seconds) { return Mono(Frames(seconds), 0.0f); }

void Put(Mono& out, const Mono& note, double at, double gain = 1.0) {
    AddInto(out, note, Frames(at), static_cast<float>(gain), false);
}

// For loops only: a note struck near the end rings on over the start, as it would on the next
// round.
void PutWrapped(Mono& out, const Mono& note, double at, double gain = 1.0) {
    AddInto(out, note, Frames(at), static_cast<float>(gain), true);
}

// A tone gliding exponentially from f0 to f1, shaped by attack and decay.
enum class Wave { Sine, Triangle, Saw, Square };
// The pitch moves by equal ratios in equal times, so f0 and f1 must both be above zero: 500 to
// 1400 Hz passes about 837 Hz halfway. The oscillator accumulates phase, so the changing frequency
// causes no jumps in the wave.
Mono Glide(double f0, double f1, double length, Wave wave, double attack, double t60, double lowpassHz = 0) {
    Mono out(Frames(length), 0.0f);
    Osc osc;
    Biquad lp;
    if (lowpassHz > 0) lp.Set(Biquad::Kind::LowPass, lowpassHz, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double f = f0 * std::pow(f1 / f0, std::min(1.0, t / length));
        double v = 0;
        switch (wave) {
            case Wave::Sine: v = osc.Sine(f); break;
            case Wave::Triangle: v = osc.Triangle(f); break;
            case Wave::Saw: v = osc.Saw(f); break;
            case Wave::Square: v = osc.Pulse(f, 0.5); break;
        }
        // Filtering comes before the envelope, so the attack and the final fade shape the filter's
        // output too.
        if (lowpassHz > 0) v = lp(static_cast<float>(v));
        // The 10 ms fade matters when t60 is longer than the glide. With t60 = 0.6 and a length of
        // 0.13 the decay alone has lost only about 13 dB by the end, and the cut would click.
        out[i] = static_cast<float>(v * Pluck(t, attack, t60) * Fades(t, length, 0, 0.01));
    }
    return out;
}

// Every one-shot starts from and ends in silence, so it never clicks on or off. A
// millisecond of lead-in keeps the codec's pre-echo off the very first sample.
Mono Finish(Mono x) {
    // The fade-out is 15 ms, but at most a fifth of the sound: a 50 ms click gets 10 ms.
    ApplyFades(x, 0.001, std::min(0.015, double(x.size()) / kRate * 0.2));
    // The silence goes in after the fades. Put in first, it would use up the fade-in and leave the
    // attack untouched. The result is 48 samples longer than the buffer passed in.
    x.insert(x.begin(), Frames(0.001), 0.0f);
    return x;
}

// Turns a note name into hertz. Names need a capital A to G, at most one accidental and a single
// octave digit; nothing checks this. "E6" gives 4 + 12 * 7 = 88, about 1318.5 Hz.
double Note(const char* name) {
    // "C5", "F#4", "Bb3"
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int semis = base[name[0] - 'A'];
    int i = 1;
    // The accidental shifts the semitone without changing the octave digit, so "Cb4" comes out as
    // 59, the same key as "B3".
    if (name[i] == '#') ++semis, ++i;
    else if (name[i] == 'b') --semis, ++i;
    int octave = name[i] - '0';
    return MidiHz(12 * (octave + 1) + semis);
}

// ---- interface ----

Mono Click() {
    // Seeds are 100 plus the effect's index in Effects(), so each noisy effect has its own
    // sequence and stays the same when others are added or changed.
    Rng rng(100);
    Mono out = Blank(0.05);
    Put(out, Tick(rng, 3500, 0.012, 1.5), 0, 0.7);
    Put(out, Modal(2200, {{1, 1, 0.025}, {1.5, 0.3, 0.015}}, 0.05), 0, 0.5);
    return Finish(out);
}

Mono Zoom() {
    Rng rng(101);
    Mono out = Blank(0.22);
    // This glide ends at 0.16 s, well before its 0.3 s decay is over, so it relies on the fade
    // built into Glide.
    Put(out, Glide(500, 1400, 0.16, Wave::Sine, 0.01, 0.3), 0, 0.8);
    Put(out, Whoosh(rng, 0.18, 1500, 6000, 1.0), 0, 0.25);
    return Finish(out);
}

Mono Switch() {
    Mono out = Blank(0.3);
    // The two pitches are A5 and E6, a rising fifth 45 ms apart.
    Put(out, Marimba(880, 0.25), 0);
    Put(out, Marimba(1318.5, 0.25), 0.045, 0.8);
    return Finish(out);
}

Mono EnterButton() {
    Mono out = Blank(0.7);
    Put(out, Glockenspiel(Note("C6"), 0.6), 0, 0.7);
    Put(out, Glockenspiel(Note("G6"), 0.6), 0.07, 0.7);
    Put(out, SoftPad(Note("C5"), 0.15), 0, 0.3);
    return Finish(out);
}

Mono Confirm() {
    Mono out = Blank(0.55);
    // The C6 here and the G6 and E6 struck together 80 ms later complete a C major chord.
    Put(out, Marimba(Note("C6"), 0.4), 0, 0.8);
    Put(out, Glockenspiel(Note("G6"), 0.45), 0.08, 0.6);
    Put(out, Marimba(Note("E6"), 0.4), 0.08, 0.4);
    return Finish(out);
}

Mono Back() {
    Mono out = Blank(0.35);
    // A falling fifth, G5 to C5, where the confirming sounds rise.
    Put(out, Marimba(Note("G5"), 0.3), 0, 0.7);
    Put(out, Marimba(Note("C5"), 0.3), 0.06, 0.7);
    return Finish(out);
}

Mono BonusStepA() {
    Rng rng(106);
    Mono out = Blank(0.65);
    Put(out, Glockenspiel(Note("E6"), 0.6), 0, 0.8);
    // B6 lies a fifth above E6. Quiet and only 10 ms late, it colours the first note more than it
    // sounds as a second one.
    Put(out, Glockenspiel(Note("B6"), 0.4), 0.01, 0.25);
    Put(out, Tick(rng, 7000, 0.01, 1.0), 0, 0.15);
    return Finish(out);
}

Mono BonusStepB() {
    Mono out = Blank(0.75);
    const char* notes[] = {"C6", "E6", "G6"};
    for (int i = 0; i < 3; ++i) Put(out, Glockenspiel(Note(notes[i]), 0.6), 0.05 * i, 0.6);
    return Finish(out);
}

// Loops skip Finish: its lead-in and fades would leave a gap at the seam on every round.
Mono ReelSpinLoop() {
    // Half a second: eight reel ticks over a low whir; every part repeats exactly.
    Rng rng(108);
    const double length = 0.5;
    Mono out = Blank(length);
    // Ticks fall every 1/16 s, exactly 3000 samples, so the step from the last tick to the first
    // of the next round equals all the others.
    for (int i = 0; i < 8; ++i) {
        PutWrapped(out, Tick(rng, 2600, 0.016, 2.5), i / 16.0, 0.6);
        PutWrapped(out, WoodBlock(640), i / 16.0 + 0.002, 0.25);
    }
    Mono whir = Blank(length);
    Osc motor;  // 64 Hz: 32 whole cycles in the loop
    for (auto& v : whir) v = static_cast<float>(0.12 * motor.Saw(64) + 0.08 * rng.White());
    Biquad lp(Biquad::Kind::LowPass, 700, 0.7);
    // The lambda holds lp by reference, so the state built up in FilterLoop's first pass is still
    // there for the second.
    FilterLoop(whir, [&](float v) { return lp(v); });
    AddInto(out, whir, 0, 1.0f, true);
    return out;
}

Mono ReelStop() {
    Rng rng(109);
    Mono out = Blank(0.28);
    // The thump drops a whole octave, 140 to 70 Hz, in 0.12 s.
    Put(out, Glide(140, 70, 0.12, Wave::Sine, 0.001, 0.12), 0, 0.8);
    Put(out, Tick(rng, 1800, 0.03, 2.0), 0, 0.6);
    Put(out, WoodBlock(720), 0.004, 0.5);
    return Finish(out);
}

// ---- coins ----

Mono CoinsSpent() {
    Rng rng(110);
    Mono out = Blank(0.5);
    // The second coin is lower and softer, so spending falls in pitch where CoinsAdded climbs.
    Put(out, CoinClink(2600, rng), 0, 0.7);
    Put(out, CoinClink(2200, rng), 0.09, 0.6);
    return Finish(out);
}

Mono CoinsAdded() {
    Rng rng(111);
    Mono out = Blank(0.85);
    const double pitches[] = {2000, 2300, 2650, 3000, 3400};
    // The random delay is under 10 ms against a 55 ms step, so neighbouring coins stay 45 to 65 ms
    // apart and keep their rising order. The last starts before 0.23 s, ahead of the bell at 0.28.
    for (int i = 0; i < 5; ++i) Put(out, CoinClink(pitches[i], rng), 0.055 * i + 0.01 * rng.Uniform(), 0.5);
    Put(out, Glockenspiel(Note("C7"), 0.55), 0.28, 0.5);
    Put(out, Glockenspiel(Note("G7"), 0.4), 0.3, 0.2);
    return Finish(out);
}

Mono NotEnoughCoins() {
    Mono out = Blank(0.42);
    // The first buzz stops at 0.13 s and the second starts at 0.17, so a 40 ms gap keeps them
    // apart. The drop from 233 to 165 Hz is about six semitones.
    Put(out, Glide(233, 228, 0.13, Wave::Square, 0.004, 0.6, 1400), 0, 0.5);
    Put(out, Glide(165, 160, 0.2, Wave::Square, 0.004, 0.6, 1200), 0.17, 0.55);
    return Finish(out);
}

Mono ComboResult() {
    Mono out = Blank(1.0);
    const char* notes[] = {"C5", "E5", "G5"};
    for (int i = 0; i < 3; ++i) {
        Put(out, BrassStab(Note(notes[i]), 0.07), 0.09 * i, 0.5);
        // Doubling the frequency puts the bell an octave above the brass.
        Put(out, Glockenspiel(Note(notes[i]) * 2, 0.3), 0.09 * i, 0.3);
    }
    // 0.27 s is the fourth 90 ms beat, so the long closing chord lands in step with the three
    // short stabs.
    Put(out, BrassStab(Note("C6"), 0.4), 0.27, 0.55);
    Put(out, BrassStab(Note("G5"), 0.4), 0.27, 0.3);
    Put(out, Glockenspiel(Note("C7"), 0.6), 0.27, 0.35);
    return Finish(out);
}

Mono PrizeCounted() {
    Mono out = Blank(0.55);
    // The glide arrives at 1760 Hz just as the bell takes over at the same pitch. The bell starts
    // at 35 ms, inside the glide's last 10 ms of fading, so no gap opens between them.
    Put(out, Glide(1200, 1760, 0.04, Wave::Sine, 0.002, 0.2), 0, 0.4);
    Put(out, Glockenspiel(1760, 0.5), 0.035, 0.8);
    return Finish(out);
}

Mono CountStep() {
    Mono out = Modal(1900, {{1, 1, 0.04}, {2.7, 0.2, 0.02}}, 0.06, 0.0008);
    return Finish(out);
}

Mono RankCheck() {
    Mono out = Blank(0.7);
    const char* notes[] = {"C5", "D5", "E5", "G5", "A5", "C6"};
    // The run climbs a pentatonic scale in 30 ms steps, and the E7 bell at 0.18 s takes the next
    // step after the C6.
    for (int i = 0; i < 6; ++i) Put(out, Marimba(Note(notes[i]), 0.3), 0.03 * i, 0.5);
    Put(out, Glockenspiel(Note("E7"), 0.5), 0.18, 0.45);
    return Finish(out);
}

Mono KaChing() {
    Rng rng(117);
    Mono out = Blank(0.75);
    Put(out, Tick(rng, 1200, 0.03, 1.5), 0, 0.6);
    Put(out, Tick(rng, 800, 0.04, 1.0), 0.012, 0.4);
    Put(out, Glockenspiel(Note("C7"), 0.6), 0.06, 0.5);
    Put(out, Glockenspiel(Note("E7"), 0.6), 0.06, 0.4);
    Put(out, CoinClink(2800, rng), 0.09, 0.4);
    return Finish(out);
}

// ---- claw ----

Mono GantryLoop() {
    // One second of the carriage motor: integer-hertz partials and a 10 Hz flutter,
    // so the end runs straight into the start.
    Rng rng(118);
    // With a loop of exactly one second, any whole number of hertz ends on a full cycle. A partial
    // at 100.5 Hz would end half a cycle out and click on each round.
    Mono out = Blank(1.0);
    // Each partial needs its own oscillator, as every call moves that oscillator's phase on.
    Osc motor, second, whine, flutter;
    for (auto& v : out) {
        // The flutter swings the two motor saws between 0.88 and 1.12 of their level; the whine
        // and the noise stay steady.
        double f = 1.0 + 0.12 * flutter.Sine(10);
        v = static_cast<float>((0.45 * motor.Saw(100) + 0.25 * second.Saw(150)) * f + 0.05 * whine.Sine(820) +
                               0.2 * rng.White());
    }
    // The second filter is a peak with +4 dB of gain, so it lifts the band round 2 kHz that the
    // low-pass has weakened.
    Biquad lp(Biquad::Kind::LowPass, 900, 0.8), notch(Biquad::Kind::Peak, 2000, 2.0, 4.0);
    FilterLoop(out, [&](float v) { return notch(lp(v)); });
    return out;
}

Mono ClawClose() {
    Rng rng(119);
    Mono out = Blank(0.42);
    // The motor glide lasts 0.26 s, and the clunk and thump below start at that same moment.
    // Change one time and the other two must follow.
    Put(out, Glide(300, 520, 0.26, Wave::Saw, 0.02, 1.0, 1800), 0, 0.45);
    Put(out, Tick(rng, 1500, 0.05, 1.8), 0.26, 0.8);
    Put(out, Glide(160, 90, 0.08, Wave::Sine, 0.001, 0.08), 0.26, 0.6);
    return Finish(out);
}

Mono ClawOpen() {
    Rng rng(120);
    Mono out = Blank(0.36);
    // The reverse of ClawClose: the latch sounds first, then the motor glides back from 520 to 300
    // Hz.
    Put(out, Tick(rng, 1300, 0.04, 1.8), 0, 0.7);
    Put(out, Glide(140, 90, 0.06, Wave::Sine, 0.001, 0.06), 0, 0.4);
    Put(out, Glide(520, 300, 0.24, Wave::Saw, 0.02, 1.0, 1800), 0.05, 0.4);
    return Finish(out);
}

// ---- results and transitions ----

Mono RewardAppears() {
    Rng rng(121);
    Mono out = Blank(1.25);
    const char* notes[] = {"G5", "C6", "E6", "G6", "C7"};
    for (int i = 0; i < 5; ++i) Put(out, Glockenspiel(Note(notes[i]), 0.8), 0.06 * i, 0.45);
    // Eight faint sparkles follow the arpeggio, whose last note starts at 0.24 s. Each pitch is C7
    // times 2 to a random power below 1, so it can fall anywhere from 2093 Hz up to just under
    // 4186 Hz, on or off the scale.
    for (int i = 0; i < 8; ++i)
        Put(out, Glockenspiel(Note("C7") * std::pow(2.0, rng.Uniform() * 1.0), 0.3), 0.3 + 0.06 * i, 0.12);
    Put(out, SoftPad(Note("C5"), 0.4), 0, 0.2);
    Put(out, SoftPad(Note("E5"), 0.4), 0, 0.15);
    return Finish(out);
}

Mono BonusStart() {
    Rng rng(122);
    Mono out = Blank(0.85);
    Put(out, Whoosh(rng, 0.36, 400, 4000, 1.5), 0, 0.6);
    // The bell enters at 0.3 s, and the quieter G7 a fifth above it follows 10 ms later.
    Put(out, Glockenspiel(Note("C7"), 0.5), 0.3, 0.7);
    Put(out, Glockenspiel(Note("G7"), 0.3), 0.31, 0.25);
    return Finish(out);
}

Mono Transition() {
    Rng rng(123);
    Mono out = Blank(0.5);
    // Two sweeps start 30 ms apart with different settings, so they overlap into one broader
    // whoosh.
    Put(out, Whoosh(rng, 0.46, 500, 3200, 1.2), 0, 0.9);
    Put(out, Whoosh(rng, 0.4, 250, 1200, 2.0), 0.03, 0.5);
    return Finish(out);
}

Mono RewardTick() {
    Rng rng(124);
    Mono clink = CoinClink(3000, rng);
    // Cuts the clink to 5760 samples. This must come before Finish, whose 15 ms fade then smooths
    // the cut.
    clink.resize(Frames(0.12));
    return Finish(clink);
}

// ---- prizes ----

Mono KnockGlass() {
    // A prize hitting the cabinet: a short glassy ring over a dull knock.
    Rng rng(125);
    Mono out = Blank(0.26);
    // All three layers start at 0, so the ring, the knock and the tick are heard as one impact.
    Put(out, Modal(1650, {{1, 1, 0.14}, {2.32, 0.6, 0.1}, {3.85, 0.35, 0.07}, {5.6, 0.2, 0.05}}, 0.24, 0.0003), 0, 0.5);
    Put(out, Glide(180, 120, 0.06, Wave::Sine, 0.001, 0.06), 0, 0.7);
    Put(out, Tick(rng, 4200, 0.006, 1.0), 0, 0.3);
    return Finish(out);
}

Mono KnockPlush() {
    // A prize landing on a prize: soft, muffled, no ring.
    Rng rng(126);
    Mono out = Blank(0.18);
    Mono thud = Blank(0.12);
    Biquad lp(Biquad::Kind::LowPass, 600, 0.7);
    for (std::size_t i = 0; i < thud.size(); ++i) {
        double t = double(i) / kRate;
        // The noise rises over 3 ms and loses 60 dB every 0.06 s, so it is some 120 dB down when
        // its 0.12 s buffer ends and needs no fade of its own. The rise also hides the filter
        // starting from rest.
        thud[i] = static_cast<float>(lp(rng.White()) * std::min(1.0, t / 0.003) * Decay(t, 0.06));
    }
    Put(out, thud, 0, 0.9);
    Put(out, Glide(110, 70, 0.1, Wave::Sine, 0.003, 0.09), 0, 0.7);
    return Finish(out);
}

Mono EnterMachine() {
    Rng rng(127);
    Mono out = Blank(1.05);
    Put(out, Whoosh(rng, 0.42, 300, 2200, 1.2), 0, 0.6);
    const char* notes[] = {"C6", "E6", "G6"};
    // Starting 20 ms apart, at 0.30, 0.32 and 0.34 s, the notes sound like one strummed chord over
    // the pad that begins with them.
    for (int i = 0; i < 3; ++i) Put(out, Glockenspiel(Note(notes[i]), 0.7), 0.3 + 0.02 * i, 0.35);
    Put(out, SoftPad(Note("C5"), 0.3), 0.3, 0.3);
    return Finish(out);
}

Mono LeaveMachine() {
    Rng rng(128);
    Mono out = Blank(0.7);
    // Takes the two frequencies of EnterMachine's whoosh in the opposite order, and the notes
    // below fall from G5 to C5 as in Back.
    Put(out, Whoosh(rng, 0.42, 2200, 300, 1.2), 0, 0.6);
    Put(out, Marimba(Note("G5"), 0.35), 0.15, 0.45);
    Put(out, Marimba(Note("C5"), 0.4), 0.25, 0.5);
    return Finish(out);
}

Mono RopeLoop() {
    // One second of the winch: a higher, thinner motor than the carriage, with the
    // drum's ratchet ticking twelve times a second.
    Rng rng(129);
    Mono out = Blank(1.0);
    Osc motor, upper, tremolo;
    for (auto& v : out) {
        // Six swells a second against twelve ratchet ticks gives exactly two ticks to each swell.
        double g = 1.0 + 0.2 * tremolo.Sine(6);
        v = static_cast<float>((0.4 * motor.Saw(180) + 0.2 * upper.Pulse(360, 0.3)) * g + 0.08 * rng.White());
    }
    Biquad lp(Biquad::Kind::LowPass, 1300, 0.9);
    FilterLoop(out, [&](float v) { return lp(v); });
    // The ticks go in after the filter, or the 1300 Hz low-pass would dull them. They are 4000
    // samples apart, and the wrap carries any ring of the last one onto the start.
    for (int i = 0; i < 12; ++i) PutWrapped(out, Tick(rng, 3000, 0.012, 3.0), i / 12.0, 0.35);
    return out;
}

Mono Shutter() {
    Rng rng(130);
    Mono out = Blank(0.2);
    Put(out, Tick(rng, 4000, 0.02, 1.0), 0, 0.8);
    // The second tick, 70 ms after the first, has a short falling tone on top of it.
    Put(out, Tick(rng, 2500, 0.03, 1.2), 0.07, 0.7);
    Put(out, Glide(900, 600, 0.05, Wave::Triangle, 0.002, 0.05), 0.07, 0.15);
    return Finish(out);
}

Mono ArcadeButton() {
    Rng rng(131);
    Mono out = Blank(0.18);
    // The glide is over at 0.11 s, so the rest of the buffer only leaves room for the tick.
    Put(out, Glide(700, 420, 0.11, Wave::Square, 0.001, 0.2, 2500), 0, 0.45);
    Put(out, Tick(rng, 2000, 0.01, 1.5), 0, 0.5);
    return Finish(out);
}

Mono Equip() {
    Rng rng(132);
    Mono out = Blank(0.55);
    Put(out, Whoosh(rng, 0.12, 1500, 6000, 1.0), 0, 0.4);
    // E6 to A6 is a rising fourth, and the coin clink starts together with the upper note.
    Put(out, Glockenspiel(Note("E6"), 0.4), 0.08, 0.6);
    Put(out, Glockenspiel(Note("A6"), 0.45), 0.14, 0.6);
    Put(out, CoinClink(3300, rng), 0.14, 0.2);
    return Finish(out);
}

Mono HoldLoop() {
    // One second of a soft, charged hum: a fifth with a 4 Hz swell.
    Rng rng(133);
    Mono out = Blank(1.0);
    Osc a, b, c, swell;
    for (auto& v : out) {
        // The swell moves the level between 0.5 and 1.0, about 6 dB, and leaves the noise below it
        // constant. Like the tones, its 4 Hz must stay a whole number to close the loop.
        double g = 0.75 + 0.25 * swell.Sine(4);
        v = static_cast<float>((0.5 * a.Sine(220) + 0.3 * b.Sine(330) + 0.12 * c.Triangle(440)) * g + 0.03 * rng.White());
    }
    Biquad lp(Biquad::Kind::LowPass, 2500, 0.7);
    FilterLoop(out, [&](float v) { return lp(v); });
    return out;
}

Mono SlotBling() {
    Rng rng(134);
    Mono out = Blank(0.55);
    Put(out, Glockenspiel(Note("G6"), 0.5), 0, 0.7);
    // D7 is a fifth above G6, the same quiet overlay as in BonusStepA.
    Put(out, Glockenspiel(Note("D7"), 0.35), 0.02, 0.3);
    Put(out, Tick(rng, 8000, 0.008, 1.0), 0, 0.1);
    return Finish(out);
}

Mono Burst() {
    Rng rng(135);
    Mono out = Blank(1.0);
    Put(out, Glide(300, 120, 0.08, Wave::Sine, 0.001, 0.1), 0, 0.5);
    Put(out, Whoosh(rng, 0.25, 1200, 7000, 1.0), 0, 0.4);
    const int penta[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 14; ++i) {
        // Uniform stays below 1, so step runs from 0 to 9: two octaves of five notes. Step 7 gives
        // 84 + 12 + 4 = 100, an E7. With no semitones in the scale, random overlaps do not clash
        // harshly.
        int step = static_cast<int>(rng.Uniform() * 10);
        double midi = 84 + 12 * (step / 5) + penta[step % 5];
        // The power of 1.5 crowds the notes towards the start: a draw of 0.5 lands at about 0.16
        // s, not at 0.22. The latest possible start is just under 0.42 s.
        double at = 0.02 + 0.4 * std::pow(rng.Uniform(), 1.5);
        // Later notes are softer, falling from nearly 0.28 to 0.14 at 0.42 s.
        Put(out, Glockenspiel(MidiHz(midi), 0.45), at, 0.28 * (1.0 - 0.5 * at / 0.42));
    }
    return Finish(out);
}

Mono SpinButton() {
    Rng rng(136);
    Mono out = Blank(0.46);
    Put(out, Tick(rng, 900, 0.03, 1.5), 0, 0.6);
    Put(out, Tick(rng, 500, 0.05, 1.5), 0.07, 0.7);
    Put(out, Glide(130, 80, 0.06, Wave::Sine, 0.001, 0.07), 0.07, 0.6);
    // The rising motor starts 50 ms after the second clunk and ends at 0.42 s, just inside the
    // 0.46 s buffer.
    Put(out, Glide(200, 650, 0.3, Wave::Saw, 0.05, 0.6, 1500), 0.12, 0.25);
    return Finish(out);
}

}  // namespace

// The rows hold the functions themselves, so no sound is made until one is called. The flag is
// true for exactly the four functions that return a seamless loop without Finish, and a new row
// must keep that match. The indices run from 0 without gaps and are repeated in the file names.
std::vector<EffectSpec> Effects() {
    return {
        {0, "sfx00_click.ogg", "plain button click", false, -4, Click},
        {1, "sfx01_zoom.ogg", "close-up view button", false, -4, Zoom},
        {2, "sfx02_switch.ogg", "tab and switch buttons", false, -4, Switch},
        {3, "sfx03_enter_button.ogg", "enter a machine button", false, -3, EnterButton},
        {4, "sfx04_confirm.ogg", "confirming button", false, -3, Confirm},
        {5, "sfx05_back.ogg", "closing and going back", false, -4, Back},
        {6, "sfx06_bonus_step_a.ogg", "mission bonus step", false, -3, BonusStepA},
        {7, "sfx07_bonus_step_b.ogg", "mission bonus step", false, -3, BonusStepB},
        {8, "sfx08_reel_spin_loop.ogg", "slot reels spinning (loop)", true, -6, ReelSpinLoop},
        {9, "sfx09_reel_stop.ogg", "slot reel stopping", false, -3, ReelStop},
        {10, "sfx10_coins_spent.ogg", "coins spent", false, -3, CoinsSpent},
        {11, "sfx11_coins_added.ogg", "coins added", false, -3, CoinsAdded},
        {12, "sfx12_not_enough_coins.ogg", "not enough coins", false, -4, NotEnoughCoins},
        {13, "sfx13_combo_result.ogg", "combo result fanfare", false, -3, ComboResult},
        {14, "sfx14_prize_counted.ogg", "prize counted for a mission", false, -3, PrizeCounted},
        {15, "sfx15_count_step.ogg", "number counting step", false, -9, CountStep},
        {16, "sfx16_rank_check.ogg", "combo rank check", false, -3, RankCheck},
        {17, "sfx17_ka_ching.ogg", "coins spent for an item", false, -3, KaChing},
        {18, "sfx18_gantry_loop.ogg", "claw carriage motor (loop)", true, -8, GantryLoop},
        {19, "sfx19_claw_close.ogg", "claw closing", false, -3, ClawClose},
        {20, "sfx20_claw_open.ogg", "claw opening", false, -3, ClawOpen},
        {21, "sfx21_reward.ogg", "result or reward appearing", false, -3, RewardAppears},
        {22, "sfx22_bonus_start.ogg", "first mission bonus step", false, -3, BonusStart},
        {23, "sfx23_transition.ogg", "screen transition whoosh", false, -4, Transition},
        {24, "sfx24_reward_tick.ogg", "reward count step", false, -8, RewardTick},
        {25, "sfx25_knock_glass.ogg", "prize knocks on the cabinet", false, -4, KnockGlass},
        {26, "sfx26_knock_plush.ogg", "prize knocks on a prize", false, -4, KnockPlush},
        {27, "sfx27_enter_machine.ogg", "entering a machine", false, -3, EnterMachine},
        {28, "sfx28_leave_machine.ogg", "leaving a machine", false, -3, LeaveMachine},
        {29, "sfx29_rope_loop.ogg", "rope winch (loop)", true, -8, RopeLoop},
        {30, "sfx30_shutter.ogg", "camera capture", false, -3, Shutter},
        {31, "sfx31_arcade_button.ogg", "grab and refill buttons", false, -3, ArcadeButton},
        {32, "sfx32_equip.ogg", "equip button", false, -3, Equip},
        {33, "sfx33_hold_loop.ogg", "claw hold button held (loop)", true, -9, HoldLoop},
        {34, "sfx34_slot_bling.ogg", "mission bonus slot step", false, -3, SlotBling},
        {35, "sfx35_burst.ogg", "effect burst", false, -3, Burst},
        {36, "sfx36_spin_button.ogg", "spin button", false, -3, SpinButton},
    };
}

}  // namespace Soundgen
