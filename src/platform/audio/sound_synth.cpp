#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace bs {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Leaves room so a full-volume square wave does not sit on the clipping limit.
constexpr double kHeadroom = 0.8;
// Every note fades in and out over at least this long, so its edges do not click.
constexpr double kDeclickSeconds = 0.001;

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    uint32_t state_;
};

double Oscillator(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: return phase < 0.5 ? 1.0 : -1.0;
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Saw: return 2.0 * phase - 1.0;
        case Wave::Noise: break;
    }
    return 0;
}

void RenderNote(const SoundNote& note, int rate, uint32_t seed, std::vector<int16_t>& out) {
    size_t n = SoundSynth::SampleCount(note, rate);
    double declick = std::min(kDeclickSeconds, note.duration / 4.0);
    double attack = std::max<double>(note.attack, declick), release = std::max<double>(note.release, declick);
    double f0 = note.frequency, f1 = note.frequencyEnd > 0 ? note.frequencyEnd : note.frequency;
    Noise noise(seed);
    double held = noise.Next();
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double progress = static_cast<double>(i) / static_cast<double>(n);
        // Exponential sweep: equal musical intervals per unit of time.
        double hz = f0 > 0 ? f0 * std::pow(f1 / f0, progress) : 0;
        double value;
        if (note.wave == Wave::Noise) {
            if (hz <= 0) held = noise.Next();
            value = held;
        } else {
            value = Oscillator(note.wave, phase);
        }
        phase += hz / rate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (note.wave == Wave::Noise) held = noise.Next();
        }
        double remaining = note.duration - t;
        double envelope = std::min({1.0, t / attack, remaining / release});
        double sample = value * envelope * note.volume * kHeadroom * 32767.0;
        out.push_back(static_cast<int16_t>(std::lround(std::clamp(sample, -32768.0, 32767.0))));
    }
}

}  // namespace

size_t SoundSynth::SampleCount(const SoundNote& note, int sampleRate) {
    return static_cast<size_t>(std::lround(static_cast<double>(note.duration) * sampleRate));
}

std::vector<int16_t> SoundSynth::Render(const SoundDescription& description, int sampleRate) {
    std::vector<int16_t> out;
    size_t total = 0;
    for (const SoundNote& n : description.notes) total += SampleCount(n, sampleRate);
    out.reserve(total);
    uint32_t seed = 0x9E3779B9u;
    for (const SoundNote& n : description.notes) {
        RenderNote(n, sampleRate, seed, out);
        seed = seed * 1664525u + 1013904223u;
    }
    return out;
}

}  // namespace bs
