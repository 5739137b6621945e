#pragma once
// Building blocks of the synthesiser: oscillators, envelopes, filters, noise, and
// helpers to write notes into a buffer that is either a one-shot or a loop (a loop
// wraps everything that runs past its end back onto its start).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace Soundgen {

constexpr int kRate = 48000;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Mono = std::vector<float>;

struct Stereo {
    Mono left, right;
    explicit Stereo(std::size_t n = 0) : left(n, 0.0f), right(n, 0.0f) {}
    std::size_t size() const { return left.size(); }
};

inline std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }
inline double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline double DbGain(double db) { return std::pow(10.0, db / 20.0); }

// Deterministic noise, so the generated files are the same on every run.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 0x2545F4914F6CDD1Dull;
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    float White() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

private:
    std::uint64_t s_;
};

// RBJ biquad.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass, Peak };
    Biquad() = default;
    Biquad(Kind kind, double hz, double q, double gainDb = 0.0) { Set(kind, hz, q, gainDb); }
    void Set(Kind kind, double hz, double q, double gainDb = 0.0) {
        hz = std::clamp(hz, 10.0, kRate * 0.49);
        double w = kTwoPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2 * q);
        double A = std::pow(10.0, gainDb / 40.0);
        double b0, b1, b2, a0, a1, a2;
        switch (kind) {
            case Kind::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = b0; a0 = 1 + a; a1 = -2 * c; a2 = 1 - a; break;
            case Kind::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = b0; a0 = 1 + a; a1 = -2 * c; a2 = 1 - a; break;
            case Kind::BandPass: b0 = a; b1 = 0; b2 = -a; a0 = 1 + a; a1 = -2 * c; a2 = 1 - a; break;
            default: b0 = 1 + a * A; b1 = -2 * c; b2 = 1 - a * A; a0 = 1 + a / A; a1 = -2 * c; a2 = 1 - a / A; break;
        }
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0; a1_ = a1 / a0; a2_ = a2 / a0;
    }
    float operator()(float x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Band-limited step correction for saw and pulse oscillators.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class Osc {
public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    double Sine(double hz) { return std::sin(kTwoPi * Step(hz)); }
    double Triangle(double hz) {
        double p = Step(hz);
        return 1.0 - 4.0 * std::abs(p - 0.5);
    }
    double Saw(double hz) {
        double dt = hz / kRate;
        double p = Step(hz);
        return 2.0 * p - 1.0 - PolyBlep(p, dt);
    }
    double Pulse(double hz, double duty) {
        double dt = hz / kRate;
        double p = Step(hz);
        double v = p < duty ? 1.0 : -1.0;
        v += PolyBlep(p, dt);
        double q = p - duty;
        if (q < 0) q += 1.0;
        v -= PolyBlep(q, dt);
        return v;
    }

private:
    // Returns the phase for this sample, then moves on.
    double Step(double hz) {
        double p = phase_;
        phase_ += hz / kRate;
        phase_ -= std::floor(phase_);
        return p;
    }
    double phase_;
};

// Exponential decay that reaches -60 dB after `t60` seconds.
inline double Decay(double t, double t60) { return std::exp(-6.907755 * t / t60); }

// Attack then exponential decay; silent before 0.
inline double Pluck(double t, double attack, double t60) {
    if (t < 0) return 0;
    if (t < attack) return std::sin(0.5 * kPi * t / attack);
    return Decay(t - attack, t60);
}

// Raised-cosine fade in over the first `in` seconds and out over the last `out` seconds.
inline double Fades(double t, double length, double in, double out) {
    double g = 1.0;
    if (in > 0 && t < in) g *= 0.5 - 0.5 * std::cos(kPi * t / in);
    if (out > 0 && t > length - out) g *= 0.5 - 0.5 * std::cos(kPi * std::max(0.0, length - t) / out);
    return g;
}

inline void ApplyFades(Mono& x, double in, double out) {
    const double length = double(x.size()) / kRate;
    for (std::size_t i = 0; i < x.size(); ++i) x[i] *= static_cast<float>(Fades(double(i) / kRate, length, in, out));
}

// Adds `src` into `dst` at `offset`; a looping destination wraps the overflow round.
inline void AddInto(Mono& dst, const Mono& src, std::size_t offset, float gain, bool wrap) {
    const std::size_t n = dst.size();
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t j = offset + i;
        if (j >= n) {
            if (!wrap) break;
            j %= n;
        }
        dst[j] += src[i] * gain;
    }
}

// Equal-power pan: -1 left, +1 right.
inline void AddPanned(Stereo& dst, const Mono& src, std::size_t offset, float gain, float pan, bool wrap) {
    double a = (pan + 1.0) * 0.25 * kPi;
    AddInto(dst.left, src, offset, gain * static_cast<float>(std::cos(a)), wrap);
    AddInto(dst.right, src, offset, gain * static_cast<float>(std::sin(a)), wrap);
}

// Runs a stateful filter over a loop twice and keeps the second pass, so the filter's
// state where the loop wraps is the one it had at the end: no seam.
template <class F>
void FilterLoop(Mono& x, F filter) {
    for (float v : x) (void)filter(v);
    for (float& v : x) v = filter(v);
}

template <class F>
void FilterOnce(Mono& x, F filter) {
    for (float& v : x) v = filter(v);
}

inline float Peak(const Mono& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::abs(v));
    return p;
}

inline double Rms(const Mono& x) {
    double s = 0;
    for (float v : x) s += double(v) * v;
    return x.empty() ? 0.0 : std::sqrt(s / x.size());
}

inline void Scale(Mono& x, double g) {
    for (float& v : x) v = static_cast<float>(v * g);
}

// A small stereo room: four feedback delay lines mixed by a Householder matrix, run
// over the loop twice when `loop` so the tail at the end carries into the start.
void Reverb(Stereo& io, double t60, double wet, bool loop);

}  // namespace Soundgen
