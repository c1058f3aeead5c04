// A sound recipe: the short description of one sound effect from which the synthesiser builds
// its clip at start-up (content/sounds/*.json). A recipe is a few layered voices; each voice is
// an oscillator with a pitch that sweeps from a start to an end frequency, an optional arpeggio,
// an attack-decay-sustain-release envelope, a start delay, a duration and a volume.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Platform {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

std::string_view WaveformName(Waveform waveform);

// How the pitch travels from startFrequency to endFrequency over the voice's duration.
enum class SweepCurve {
    Linear,       // equal steps in hertz
    Exponential,  // equal steps in musical pitch (the default: sounds even to the ear)
};

struct Envelope {
    double attack = 0.005;  // seconds from silence to full level, default 0.005 (avoids a click)
    double decay = 0.0;     // seconds from full level down to the sustain level, default 0
    double sustain = 1.0;   // level held after the decay, 0..1, default 1
    double release = 0.02;  // seconds of fade to silence at the voice's end, default 0.02
};

// Steps the pitch through a list of semitone offsets, one every `step` seconds, cycling.
struct Arpeggio {
    std::vector<int> semitones;  // offsets from the swept pitch, e.g. {0, 4, 7} for a major chord
    double step = 0.0;           // seconds per note, > 0
};

struct Voice {
    Waveform waveform = Waveform::Sine;
    // Hertz. For noise this is the rate at which a new random value is drawn: low values rumble,
    // high values hiss.
    double startFrequency = 440.0;
    double endFrequency = 440.0;  // hertz, default equal to startFrequency (no sweep)
    SweepCurve sweep = SweepCurve::Exponential;
    double delay = 0.0;     // seconds from the clip's start to this voice's start, default 0
    double duration = 0.1;  // seconds, > 0
    double volume = 1.0;    // 0..1 of full scale
    Envelope envelope;
    Arpeggio arpeggio;  // empty semitones: no arpeggio
};

struct SoundRecipe {
    std::string name;  // the sound name the game plays it by, e.g. "card" or "TNT bomb"
    std::vector<Voice> voices;

    // Seconds from the start to the end of the last voice.
    double Length() const;
};

}  // namespace Kestrune::Platform
