// One looping tune per machine. Every note's tail that runs past the end of the loop is
// wrapped onto its start, and the room reverb is run round the loop twice, so the end of
// each track leads seamlessly into its beginning.

#include <sstream>
#include <string>

#include "Instruments.h"
#include "Sounds.h"

namespace Soundgen {

namespace {

struct Event {
    double beat;
    double beats;
    double midi;  // < 0: rest
};

double MidiOf(const std::string& name) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int semis = base[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') ++semis, ++i;
    else if (name[i] == 'b') --semis, ++i;
    return 12 * (name[i] - '0' + 1) + semis;
}

// "E5:0.5 G5:0.5 r:1 ..." -> events in order from `start` (in beats).
std::vector<Event> Line(const std::string& text, double start = 0) {
    std::vector<Event> out;
    std::istringstream in(text);
    std::string token;
    double beat = start;
    while (in >> token) {
        if (token == "|") continue;  // bar lines are for the reader
        auto colon = token.find(':');
        std::string name = token.substr(0, colon);
        double beats = std::stod(token.substr(colon + 1));
        out.push_back({beat, beats, name == "r" ? -1.0 : MidiOf(name)});
        beat += beats;
    }
    return out;
}

struct Chord {
    double root;  // midi, octave 3
    bool minor;
    bool seventh;
};

// "C", "Am", "G7", "Bb" in the octave from C3.
Chord ChordOf(const std::string& name) {
    double root = MidiOf(std::string(1, name[0]) + (name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? std::string(1, name[1]) : "") + "3");
    bool minor = name.find('m') != std::string::npos;
    bool seventh = name.find('7') != std::string::npos;
    return {root, minor, seventh};
}

// The chords of one bar: "Dm G" is two, sharing the bar.
std::vector<Chord> ChordsOf(const char* bar) {
    std::istringstream in(bar);
    std::vector<Chord> chords;
    std::string name;
    while (in >> name) chords.push_back(ChordOf(name));
    return chords;
}

std::vector<double> Tones(const Chord& c) {
    std::vector<double> t = {c.root, c.root + (c.minor ? 3 : 4), c.root + 7};
    if (c.seventh) t.push_back(c.root + 10);
    return t;
}

class Song {
public:
    Song(double bpm, int beats) : beatSeconds_(60.0 / bpm), mix_(Frames(beats * 60.0 / bpm)) {}
    double Beat() const { return beatSeconds_; }
    void Add(const Mono& note, double beat, double gain, double pan) {
        AddPanned(mix_, note, Frames(beat * beatSeconds_), static_cast<float>(gain), static_cast<float>(pan), true);
    }
    Stereo Finish(double t60, double wet, double rmsDb, double peakDb) {
        Reverb(mix_, t60, wet, true);
        double rms = std::sqrt(0.5 * (Rms(mix_.left) * Rms(mix_.left) + Rms(mix_.right) * Rms(mix_.right)));
        double peak = std::max(Peak(mix_.left), Peak(mix_.right));
        double g = std::min(DbGain(rmsDb) / rms, DbGain(peakDb) / peak);
        Scale(mix_.left, g);
        Scale(mix_.right, g);
        return mix_;
    }

private:
    double beatSeconds_;
    Stereo mix_;
};

// ---- machine 0: the plush cabinet, a bouncy toy parade in C major ----

Stereo ToyParade() {
    Song song(120, 64);
    Rng rng(200);
    const std::string melody =
        "E5:.5 G5:.5 C6:1 B5:.5 A5:.5 G5:1 | A5:.5 C6:.5 E6:1 D6:.5 C6:.5 A5:1 | "
        "F5:.5 A5:.5 C6:1 A5:.5 F5:.5 A5:1 | G5:1.5 A5:.5 B5:1 D6:1 | "
        "E6:.5 D6:.5 C6:.5 G5:.5 E5:1 G5:1 | A5:.5 B5:.5 C6:.5 E6:.5 A6:1 E6:1 | "
        "F6:.5 E6:.5 D6:1 B5:.5 C6:.5 D6:1 | C6:2 r:1 G5:.5 G5:.5 | "
        "A5:1 C6:.5 A5:.5 F6:1 C6:1 | B5:1 D6:.5 B5:.5 G6:1 D6:1 | "
        "G5:.5 B5:.5 E6:1 D6:.5 B5:.5 G5:1 | A5:.5 C6:.5 E6:.5 C6:.5 A5:2 | "
        "F5:.5 G5:.5 A5:.5 C6:.5 F6:1 E6:1 | D6:.5 C6:.5 B5:.5 A5:.5 G5:2 | "
        "E5:.5 G5:.5 C6:.5 E6:.5 G6:1 E6:1 | D6:1 B5:1 G5:.5 A5:.5 B5:.5 D6:.5";
    for (const auto& e : Line(melody)) {
        if (e.midi < 0) continue;
        double hz = MidiHz(e.midi);
        song.Add(ToyPluck(hz, e.beats * song.Beat() * 0.75), e.beat, 0.42, 0.15);
        if (e.beat >= 32) song.Add(Glockenspiel(hz * 2, 0.7), e.beat, 0.12, 0.35);
    }
    const char* bars[] = {"C", "Am", "F", "G", "C", "Am", "Dm G", "C", "F", "G", "Em", "Am", "F", "G", "C", "G7"};
    for (int bar = 0; bar < 16; ++bar) {
        const std::vector<Chord> chords = ChordsOf(bars[bar]);
        for (int beat = 0; beat < 4; ++beat) {
            const Chord& c = chords[beat * chords.size() / 4];
            double at = bar * 4 + beat;
            double bassMidi = c.root - 12 + ((beat % 2) ? 7 : 0);
            song.Add(TriangleBass(MidiHz(bassMidi), song.Beat() * 0.7), at, 0.5, 0.0);
            if (beat % 2 == 1)
                for (double t : Tones(c)) song.Add(SoftPad(MidiHz(t + 12), song.Beat() * 0.4), at + 0.0, 0.07, -0.3);
            if (beat % 2 == 0) song.Add(Kick(), at, 0.45, 0.0);
            else song.Add(Clap(rng), at, 0.16, -0.05);
            song.Add(Shaker(rng), at + 0.5, 0.07, 0.4);
            song.Add(Shaker(rng, 0.03), at, 0.04, 0.4);
        }
    }
    return song.Finish(1.1, 0.16, -19, -2.5);
}

// ---- machine 1: the kung-fu cabinet, plucked strings on A minor pentatonic ----

Stereo ShaolinSteps() {
    Song song(100, 64);
    Rng rng(300);
    const std::string melody =
        "A4:.5 C5:.5 D5:.5 E5:.5 G5:1 E5:1 | D5:.5 E5:.5 D5:.5 C5:.5 A4:2 | "
        "E5:.5 G5:.5 A5:1 G5:.5 E5:.5 D5:1 | C5:.5 D5:.5 E5:1 r:.5 A4:.5 C5:1 | "
        "A5:1 G5:.5 E5:.5 G5:1 D5:1 | E5:.5 D5:.5 C5:.5 D5:.5 E5:2 | "
        "G5:.5 A5:.5 G5:.5 E5:.5 D5:.5 C5:.5 D5:1 | A4:2 r:1 E4:.5 G4:.5 | "
        "A4:.5 A4:.5 C5:.5 D5:.5 E5:1 D5:.5 E5:.5 | G5:1 A5:1 C6:1 A5:1 | "
        "G5:.5 E5:.5 D5:.5 E5:.5 G5:2 | E5:.5 D5:.5 C5:.5 A4:.5 C5:1 D5:1 | "
        "E5:1 E5:.5 G5:.5 A5:1 G5:.5 E5:.5 | D5:.5 C5:.5 D5:.5 E5:.5 D5:2 | "
        "C5:.5 D5:.5 E5:.5 G5:.5 E5:.5 D5:.5 C5:1 | A4:2.5 C5:.5 E4:.5 G4:.5";
    for (const auto& e : Line(melody)) {
        if (e.midi < 0) continue;
        double hz = MidiHz(e.midi);
        song.Add(String(hz, e.beats * song.Beat(), 0.7, rng), e.beat, 0.5, 0.2);
        // Grace note a step above on long notes, as a zither player would bend in.
        if (e.beats >= 2) song.Add(String(hz * std::pow(2.0, 2.0 / 12), 0.06, 0.5, rng), e.beat - 0.12, 0.18, 0.2);
    }
    // The second half adds a breathy flute holding long pentatonic tones above.
    const std::string flute =
        "E5:4 | G5:2 A5:2 | E5:3 D5:1 | C5:4 | E5:2 G5:2 | D5:4 | C5:2 D5:2 | A4:4";
    for (const auto& e : Line(flute, 32)) song.Add(Flute(MidiHz(e.midi + 12), e.beats * song.Beat() * 0.95, rng), e.beat, 0.1, -0.35);
    // Low strings: a drone on A and E, plucked on beats 1 and 3.
    for (int bar = 0; bar < 16; ++bar) {
        double root = (bar % 4 == 3) ? MidiOf("E2") : MidiOf("A2");
        song.Add(String(MidiHz(root), song.Beat() * 1.8, 0.4, rng), bar * 4, 0.5, -0.1);
        song.Add(String(MidiHz(root + 7), song.Beat() * 0.9, 0.4, rng), bar * 4 + 2, 0.35, -0.1);
        // Drums: a big drum on 1, a pair on 3 and its "and", wood blocks on the off-beats.
        song.Add(Taiko(rng, 68), bar * 4, 0.55, 0.0);
        song.Add(Taiko(rng, 82), bar * 4 + 2, 0.35, 0.1);
        song.Add(Taiko(rng, 82), bar * 4 + 2.5, 0.25, 0.1);
        for (double off : {0.5, 1.5, 3.5}) song.Add(WoodBlock(off == 1.5 ? 1100 : 900), bar * 4 + off, 0.12, -0.4);
        if (bar % 2 == 1) song.Add(WoodBlock(1300), bar * 4 + 3.75, 0.08, -0.4);
    }
    song.Add(Gong(3.0), 0, 0.22, 0.0);
    song.Add(Gong(2.0), 32, 0.12, 0.0);
    return song.Finish(1.4, 0.2, -19, -2.5);
}

// ---- machine 2: the toy house of capsule toys, a music box waltz in F major ----

Stereo MusicBoxWaltz() {
    Song song(96, 48);
    const std::string melody =
        "A5:1 C6:1 F6:1 | E6:1.5 D6:.5 C6:1 | D6:1 F6:1 A6:1 | G6:1.5 F6:.5 D6:1 | "
        "C6:1 A5:1 C6:1 | G5:1 C6:1 E6:1 | D6:1 C6:1 Bb5:1 | A5:2 r:1 | "
        "D6:1 F6:1 Bb6:1 | A6:1.5 G6:.5 F6:1 | G6:1 Bb6:1 D6:1 | E6:1.5 F6:.5 G6:1 | "
        "A6:1 F6:1 C6:1 | D6:1 A5:1 F6:1 | G6:1 E6:1 C6:1 | F6:2 G5:.5 F5:.5";
    for (const auto& e : Line(melody)) {
        if (e.midi < 0) continue;
        song.Add(MusicBoxTine(MidiHz(e.midi)), e.beat, 0.5, 0.2);
    }
    const char* bars[] = {"F", "C", "Dm", "Bb", "F", "C", "Bb C", "F", "Bb", "F", "Gm", "C", "F", "Dm", "Gm C", "F"};
    for (int bar = 0; bar < 16; ++bar) {
        const std::vector<Chord> chords = ChordsOf(bars[bar]);
        for (int beat = 0; beat < 3; ++beat) {
            const Chord& c = chords[(chords.size() == 2 && beat == 2) ? 1 : 0];  // "Bb C": C on the last beat
            double at = bar * 3 + beat;
            auto tones = Tones(c);
            if (beat == 0) {
                song.Add(MusicBoxTine(MidiHz(c.root + 12)), at, 0.3, -0.25);
                song.Add(SoftPad(MidiHz(c.root), song.Beat() * 2.5), at, 0.18, 0.0);
            } else {
                song.Add(MusicBoxTine(MidiHz(tones[1] + 12)), at, 0.16, -0.25);
                song.Add(MusicBoxTine(MidiHz(tones[2] + 12)), at, 0.14, -0.25);
            }
        }
    }
    return song.Finish(1.8, 0.28, -20, -2.5);
}

}  // namespace

std::vector<MusicSpec> Music() {
    return {
        {0, "bgm0_toy_parade.ogg", "plush cabinet: bouncy toy parade", -2.5, ToyParade},
        {1, "bgm1_shaolin_steps.ogg", "kung-fu cabinet: pentatonic plucked strings and drums", -2.5, ShaolinSteps},
        {2, "bgm2_music_box_waltz.ogg", "capsule toy house: music box waltz", -2.5, MusicBoxWaltz},
    };
}

}  // namespace Soundgen
