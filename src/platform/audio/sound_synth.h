#pragma once
// Turns sound descriptions into PCM samples.
#include <cstdint>
#include <vector>

#include "platform/audio/sound_description.h"

namespace bs {

/// Synthesises clips. Deterministic: the same description and rate give the same samples
/// (noise comes from a fixed-seed generator).
class SoundSynth {
public:
    /// Mono signed 16-bit samples at `sampleRate` Hz: round(duration × rate) per note, the
    /// notes one after another.
    static std::vector<int16_t> Render(const SoundDescription& description, int sampleRate);
    /// Samples of one note at `sampleRate` Hz.
    static size_t SampleCount(const SoundNote& note, int sampleRate);
};

}  // namespace bs
