#pragma once
// The JSON description a clip is synthesised from (assets/sounds/NAME.json); no sound files.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/json_fwd.h"

namespace bs {

/// Waveform of one note.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// One tone: a waveform swept from `frequency` to `frequencyEnd` under a linear attack /
/// release envelope. In data:
/// {"wave": "square", "frequency": 880, "frequencyEnd": 1320, "duration": 0.08,
///  "volume": 0.5, "attack": 0.005, "release": 0.04}
struct SoundNote {
    Wave wave = Wave::Sine;
    /// Hz, above 0 and at most 20000. For noise it is optional: the rate at which a new random
    /// value is drawn (0 = every sample, white noise).
    float frequency = 0;
    /// Hz at the end of the note (exponential sweep); equals `frequency` unless given.
    float frequencyEnd = 0;
    /// Seconds, above 0 and at most 10.
    float duration = 0;
    /// Peak amplitude 0..1 (default 1).
    float volume = 1;
    /// Seconds of fade-in and fade-out (default 0; together at most `duration`).
    float attack = 0, release = 0;
};

/// A clip: one note, or {"notes": [note, ...]} played one after another.
struct SoundDescription {
    /// Longest clip, seconds.
    static constexpr float kMaxDuration = 10;

    std::vector<SoundNote> notes;

    /// Seconds of the whole clip.
    float duration() const;

    /// Checks parsed data; throws DataError naming `file` and the field ("notes[1].volume").
    static SoundDescription Parse(const nlohmann::ordered_json& doc, const std::string& file);
    /// Reads and checks a description file; throws DataError when it is missing or broken.
    static SoundDescription Load(const std::filesystem::path& file);
    /// Where the clip of that name is described: assets/sounds/NAME.json.
    static std::filesystem::path PathOf(const std::string& clip);
    /// Load(PathOf(clip)).
    static SoundDescription Find(const std::string& clip);
};

}  // namespace bs
