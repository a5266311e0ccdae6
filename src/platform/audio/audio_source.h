#pragma once
// A component that plays one clip, restarting it when played again.
#include <string>

#include "platform/audio/audio_module.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace bs {

/// Plays a synthesised clip on its own voice. Playing it while it plays restarts the clip from
/// the beginning; a source never sounds twice at once. Disabling it stops it. Without an
/// AudioModule it does nothing and never reads as playing.
class AudioSource : public Component {
    BS_COMPONENT(AudioSource, Component)
public:
    /// Name of a sound description, assets/sounds/NAME.json; checked when the data loads.
    std::string clip;
    /// 0..1, scaled by the listener volume; changes apply to a playing clip from the next update.
    float volume = 1;
    /// Repeats until stopped.
    bool loop = false;
    /// Plays each time the component becomes enabled (first on load).
    bool playOnAwake = false;

    /// Fields clip, volume, loop, playOnAwake; bindable methods Play and Stop.
    static void Describe(TypeBuilder<AudioSource>& t);

    /// Starts the clip from its beginning (halting it first when it plays). Throws DataError
    /// when the clip's description is missing or broken; does nothing with no clip set.
    void Play();
    /// Halts the clip.
    void Stop();
    /// True while the clip plays (also when the listener volume is 0).
    bool isPlaying() const;
    /// Seconds into the clip; 0 when not playing.
    float time() const;

    /// Plays when playOnAwake is set.
    void OnEnable() override;
    /// Stops the clip.
    void OnDisable() override;
    /// Passes volume changes to the playing clip.
    void Update() override;

private:
    AudioVoice voice_;
    float appliedVolume_ = 1;
};

}  // namespace bs
