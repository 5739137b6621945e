/*
 * Synthesises single notes and hits sample by sample, one call giving one mono buffer. Struck
 * sounds hand a table of partials to Modal, which sums decaying sines; the others run their own
 * loop of oscillator, string line or noise, usually filtered, times an envelope. Held notes make
 * the buffer longer than the duration so that a release can follow. Oscillators and filters carry
 * state from one call to the next, so samples have to be produced in order from the first.
 * Functions taking an Rng advance the caller's generator, so the order of calls changes the sound.
 */
#include "Instruments.h"

namespace Soundgen {

Mono Modal(double hz, const std::vector<Partial>& partials, double length, double attack) {
    Mono out(Frames(length), 0.0f);
    for (const auto& p : partials) {
        double f = hz * p.ratio;
        // At 48 kHz the limit is 21600 Hz. A Glockenspiel at 3136 Hz keeps its 5.40 partial (16934
        // Hz) but drops the 8.93 one (28004 Hz), so high notes have fewer partials.
        if (f >= kRate * 0.45) continue;  // would alias
        // A new oscillator per partial, because the phase builds up inside it as the loop calls
        // it.
        Osc osc;
        for (std::size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / kRate;
            out[i] += static_cast<float>(p.amp * Pluck(t, attack, p.t60) * osc.Sine(f));
        }
    }
    ApplyFades(out, 0, 0.01);
    return out;
}

Mono MusicBoxTine(double hz) {
    // A comb tine: fundamental, a strong second mode near 5.9x, a faint third, and a
    // tiny metallic tick at the pluck.
    Mono out = Modal(hz, {{1.0, 1.0, 2.2}, {2.0, 0.08, 0.9}, {5.93, 0.28, 0.35}, {9.7, 0.06, 0.12}}, 2.4, 0.0015);
    return out;
}

Mono Glockenspiel(double hz, double length) {
    // Decay times scale with the length, higher modes dying sooner: at 0.7 s they are 0.7, 0.35,
    // 0.175 and 0.084 s.
    return Modal(hz, {{1.0, 1.0, length}, {2.76, 0.35, length * 0.5}, {5.40, 0.18, length * 0.25},
                      {8.93, 0.08, length * 0.12}}, length, 0.0008);
}

Mono Marimba(double hz, double length) {
    return Modal(hz, {{1.0, 1.0, length}, {3.93, 0.25, length * 0.25}, {9.2, 0.05, length * 0.08}}, length, 0.002);
}

Mono CoinClink(double hz, Rng& rng) {
    // Small metal disc: inharmonic, slightly detuned partials, bright and short.
    double d = 1.0 + 0.004 * (rng.Uniform() - 0.5);
    return Modal(hz * d, {{1.0, 0.8, 0.35}, {1.51, 0.6, 0.3}, {2.19, 0.5, 0.22}, {2.87, 0.35, 0.15}, {3.92, 0.2, 0.1}},
                 0.4, 0.0004);
}

Mono ToyPluck(double hz, double duration) {
    double length = duration + 0.25;
    Mono out(Frames(length), 0.0f);
    Osc osc, sub;
    Biquad lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The cutoff slides from about 8.5 times the pitch down towards 1.5 times as Decay falls,
        // so the note starts bright and dulls.
        double cutoff = hz * (1.5 + 7.0 * Decay(t, 0.25));
        // Coefficients are refreshed once per 32 samples, about 0.7 ms. Sample 0 is included,
        // which sets up the default-constructed filter before its first use.
        if (i % 32 == 0) lp.Set(Biquad::Kind::LowPass, cutoff, 0.9);
        double gate = t < duration ? 1.0 : Decay(t - duration, 0.12);
        double env = Pluck(t, 0.003, 0.9) * gate;
        double v = 0.6 * osc.Pulse(hz, 0.3) + 0.4 * sub.Triangle(hz);
        out[i] = static_cast<float>(lp(static_cast<float>(v)) * env);
    }
    ApplyFades(out, 0, 0.02);
    return out;
}

Mono TriangleBass(double hz, double duration) {
    double length = duration + 0.1;
    Mono out(Frames(length), 0.0f);
    // Two oscillators, since one called at two pitches per sample would advance a single phase by
    // both.
    Osc osc, sine;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double gate = t < duration ? 1.0 : Decay(t - duration, 0.05);
        double env = Pluck(t, 0.004, 1.6) * gate;
        out[i] = static_cast<float>((0.7 * osc.Triangle(hz) + 0.3 * sine.Sine(hz * 2)) * env);
    }
    ApplyFades(out, 0, 0.02);
    return out;
}

Mono SoftPad(double hz, double duration) {
    double length = duration + 0.4;
    Mono out(Frames(length), 0.0f);
    Osc a, b, c;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double gate = t < duration ? 1.0 : Decay(t - duration, 0.3);
        double env = Pluck(t, 0.01, 2.5) * gate;
        // The octave and the seventh harmonic have decays of their own on top of env, so the tone
        // soon thins to nearly a plain sine.
        double v = a.Sine(hz) + 0.25 * b.Sine(hz * 2.0) * Decay(t, 0.5) + 0.08 * c.Sine(hz * 7.0) * Decay(t, 0.08);
        out[i] = static_cast<float>(v * env);
    }
    ApplyFades(out, 0, 0.03);
    return out;
}

Mono String(double hz, double duration, double brightness, Rng& rng) {
    double length = duration + 0.3;
    Mono out(Frames(length), 0.0f);
    // The two-point average in the loop adds half a sample; the allpass supplies the
    // rest of the fraction, kept away from zero where it would ring.
    double period = double(kRate) / hz - 0.5;
    // Taking off 0.1 before truncating keeps frac between 0.1 and 1.1. For 440 Hz at 48 kHz the
    // period is 108.59, so n is 108 and frac 0.59. The ring index wraps at n, which therefore has
    // to be at least 1.
    std::size_t n = static_cast<std::size_t>(period - 0.1);
    double frac = period - double(n);
    std::vector<float> line(n + 2);
    // Excitation: filtered noise burst, brighter with `brightness`.
    float lp = 0;
    for (auto& v : line) {
        // One-pole low-pass: a brightness of 1 passes the noise unchanged, 0.7 moves 70 percent of
        // the way to each new value, and 0 would leave the string silent.
        lp += static_cast<float>(brightness) * (rng.White() - lp);
        v = lp;
    }
    // Fractional delay by an allpass keeps the pitch in tune.
    double ap = (1.0 - frac) / (1.0 + frac);
    float apState = 0, prevIn = 0;
    std::size_t p = 0;
    // The loop gain acts once per period, so hz * 2.2 passes must multiply to 0.001. At 440 Hz
    // that is 968 passes of about 0.9929.
    double feedback = std::pow(0.001, 1.0 / (hz * 2.2));  // about 2.2 s to fall 60 dB
    float prev = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        float x = line[p];
        float avg = 0.5f * (x + prev);
        prev = x;
        // Needs the previous input and output, so prevIn and apState are updated only after this
        // line.
        float y = static_cast<float>(ap * (avg - apState) + prevIn);
        prevIn = avg;
        apState = y;
        // After the note ends, the extra 0.985 per pass damps the string. At 440 Hz the 0.3 s tail
        // has 132 passes, cutting it to about 14 percent beyond the normal decay.
        double damp = t < duration ? feedback : feedback * 0.985;
        line[p] = static_cast<float>(y * damp);
        p = (p + 1) % n;
        out[i] = x;
    }
    // The line starts with noise at an arbitrary level, hence the short fade-in that the other
    // instruments leave at 0.
    ApplyFades(out, 0.001, 0.04);
    return out;
}

Mono Flute(double hz, double duration, Rng& rng) {
    double length = duration + 0.2;
    Mono out(Frames(length), 0.0f);
    Osc a, b, c, vib;
    Biquad breath(Biquad::Kind::BandPass, hz * 2, 1.5);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.08) * (t < duration ? 1.0 : Decay(t - duration, 0.12));
        // Vibrato grows over the first 0.4 s to 0.6 percent either way, about 2.6 Hz at 440 Hz.
        // The three sines share the bent pitch and stay harmonic, while the breath filter stays
        // fixed.
        double vibrato = 1.0 + 0.006 * std::min(1.0, t / 0.4) * vib.Sine(5.2);
        double f = hz * vibrato;
        double v = a.Sine(f) + 0.18 * b.Sine(2 * f) + 0.06 * c.Sine(3 * f) + 0.25 * breath(rng.White());
        out[i] = static_cast<float>(v * env);
    }
    ApplyFades(out, 0, 0.03);
    return out;
}

Mono BrassStab(double hz, double duration) {
    double length = duration + 0.15;
    Mono out(Frames(length), 0.0f);
    Osc a, b;
    Biquad lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.02) * (t < duration ? 1.0 - 0.3 * std::min(1.0, t / duration) : Decay(t - duration, 0.08));
        // The filter opens from 2 to 7 times the pitch in 40 ms, outlasting the 20 ms rise in
        // level.
        if (i % 32 == 0) lp.Set(Biquad::Kind::LowPass, hz * (2.0 + 5.0 * std::min(1.0, t / 0.04)), 0.8);
        // The 0.4 percent detune makes the two saws beat, about 1.8 times a second at 440 Hz.
        double v = 0.5 * a.Saw(hz) + 0.5 * b.Saw(hz * 1.004);
        out[i] = static_cast<float>(lp(static_cast<float>(v)) * env);
    }
    ApplyFades(out, 0, 0.02);
    return out;
}

Mono Kick(double gain) {
    double length = 0.35;
    Mono out(Frames(length), 0.0f);
    Osc osc;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // Pitch drops from 158 Hz towards 48 Hz, passing about 88 Hz after 35 ms.
        double f = 48.0 + 110.0 * std::exp(-t / 0.035);
        out[i] = static_cast<float>(gain * osc.Sine(f) * Pluck(t, 0.002, 0.3));
    }
    ApplyFades(out, 0, 0.02);
    return out;
}

Mono Shaker(Rng& rng, double length) {
    Mono out(Frames(length), 0.0f);
    Biquad hp(Biquad::Kind::HighPass, 6500, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.006) * Decay(t, length * 0.8);
        out[i] = static_cast<float>(hp(rng.White()) * env);
    }
    ApplyFades(out, 0, 0.01);
    return out;
}

Mono Clap(Rng& rng) {
    double length = 0.25;
    Mono out(Frames(length), 0.0f);
    Biquad bp(Biquad::Kind::BandPass, 1500, 0.9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // Three quick bursts and a tail, as hands clapping.
        double env = 0;
        // A burst adds nothing before its own start, and earlier bursts still ring under later
        // ones.
        for (double at : {0.0, 0.011, 0.022}) env += (t >= at) ? Decay(t - at, 0.03) * 0.5 : 0.0;
        env += Decay(t, 0.16) * 0.4;
        out[i] = static_cast<float>(bp(rng.White()) * env * std::min(1.0, t / 0.001));
    }
    ApplyFades(out, 0, 0.02);
    return out;
}

Mono Taiko(Rng& rng, double hz) {
    double length = 0.9;
    Mono out(Frames(length), 0.0f);
    Osc osc, over;
    Biquad lp(Biquad::Kind::LowPass, 500, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The pitch starts half as high again and settles within a few hundredths of a second: 105
        // Hz falls to 70 Hz for the default. The overtone follows at 1.6 times.
        double f = hz * (1.0 + 0.5 * std::exp(-t / 0.02));
        double body = osc.Sine(f) * Pluck(t, 0.002, 0.7) + 0.3 * over.Sine(f * 1.6) * Decay(t, 0.25);
        double skin = lp(rng.White()) * Decay(t, 0.06) * 0.8;
        out[i] = static_cast<float>(body + skin);
    }
    ApplyFades(out, 0, 0.05);
    return out;
}

Mono WoodBlock(double hz) {
    return Modal(hz, {{1.0, 1.0, 0.06}, {2.3, 0.5, 0.04}, {4.1, 0.2, 0.02}}, 0.12, 0.0005);
}

Mono Gong(double length) {
    Mono out = Modal(110, {{1.0, 0.6, length}, {1.48, 0.4, length * 0.8}, {2.03, 0.35, length * 0.6},
                           {2.71, 0.25, length * 0.5}, {3.43, 0.2, length * 0.4}, {4.6, 0.1, length * 0.3}},
                     length, 0.02);
    // A slow shimmer, as the metal keeps moving.
    Osc wobble;
    // Swings the level by 15 percent about 3 times a second. Being a multiplication, it leaves the
    // faded end of the buffer faded.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] *= static_cast<float>(1.0 + 0.15 * wobble.Sine(3.1));
    return out;
}

Mono Whoosh(Rng& rng, double length, double fromHz, double toHz, double q) {
    Mono out(Frames(length), 0.0f);
    Biquad bp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double u = t / length;
        // The sweep is geometric, equal time per octave: 400 to 1600 Hz passes 800 Hz halfway.
        // Both frequencies must be above zero.
        if (i % 16 == 0) bp.Set(Biquad::Kind::BandPass, fromHz * std::pow(toHz / fromHz, u), q);
        // The window is zero at the start and closes at the end, so no fades are applied. The 0.7
        // power moves the loudest point from the middle to about 37 percent of the length.
        double env = std::sin(kPi * std::pow(u, 0.7));
        out[i] = static_cast<float>(bp(rng.White()) * env);
    }
    return out;
}

Mono Tick(Rng& rng, double hz, double length, double q) {
    Mono out(Frames(length), 0.0f);
    Biquad bp(Biquad::Kind::BandPass, hz, q);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.0005) * Decay(t, length * 0.5);
        out[i] = static_cast<float>(bp(rng.White()) * env);
    }
    // The fade-out is a fifth of the length, so it fits however short the tick is.
    ApplyFades(out, 0, length * 0.2);
    return out;
}

}  // namespace Soundgen
