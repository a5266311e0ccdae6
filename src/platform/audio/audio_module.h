#pragma once
// The sound backend: SDL2_mixer channels playing synthesised clips, or silence that keeps time.
#include <memory>
#include <string>

#include "platform/scene/engine.h"

namespace bs {

/// How the audio backend starts.
struct AudioSettings {
    /// Opens the sound device; when false (or when opening fails) the module runs silent and
    /// voices still play for their clip's length, in unscaled engine time.
    bool openDevice = true;
    /// With openDevice: opens it at the start of the frame after the first drawn one instead of
    /// at once. A browser's audio context can cost the page's first frame hundreds of
    /// milliseconds, and a page plays nothing before the player's first touch anyway; clips
    /// started before then play silent, keeping time.
    bool openAfterFirstFrame = false;
    /// SDL's audio driver to open the device with ("dummy": one that sounds nothing, for runs
    /// that must never touch a sound card); empty: SDL's own choice.
    std::string driver = {};
    /// Mixing rate asked for, Hz; the device may give another one (see sampleRate()).
    int frequency = 44100;
    /// Mixing channels allocated at start; more are added when every one is busy.
    int channels = 32;
};

/// A source's claim on one mixing channel. A default voice has none; the module fills it on
/// the first Play and keeps giving the same channel back while no other source took it.
struct AudioVoice {
    /// Mixing channel last given to this voice, -1 before its first Play.
    int channel = -1;
    /// The voice's identity; the channel is still its own while the channel's owner matches.
    unsigned long long owner = 0;
};

/// Plays clips (synthesised once per name and cached) on one channel per voice, so playing a
/// voice again restarts it rather than layering a second copy.
class AudioModule : public EngineModule {
public:
    /// Opens the device (unless told not to); a failure is logged with SDL's text, then silent.
    explicit AudioModule(AudioSettings settings = {});
    /// Halts every channel and closes the device.
    ~AudioModule() override;

    /// Opens a device put off by openAfterFirstFrame, once a drawn frame has ended.
    void BeginFrame() override;
    void EndFrame() override;

    /// True when the sound device opened; false when running silent.
    bool deviceOpen() const;
    /// Samples per second clips are synthesised at (the device's rate, or the asked one silent).
    int sampleRate() const;

    /// Scales every voice, 0..1 (values outside are clamped). Voices at 0 keep playing unheard.
    /// 0..1, default 1.
    float listenerVolume() const;
    void setListenerVolume(float volume);

    /// Starts `clip` from its beginning on the voice's channel, halting what that channel played.
    /// `volume` 0..1; `loop` repeats until stopped. Throws DataError when the clip's description
    /// is missing or broken.
    void Play(AudioVoice& voice, const std::string& clip, float volume, bool loop);
    /// Halts the voice; does nothing when it is not playing.
    void Stop(const AudioVoice& voice);
    /// True while the voice's clip sounds (or, silent, until its length has passed).
    bool IsPlaying(const AudioVoice& voice) const;
    /// Seconds into the clip the voice has played (wrapping when looped); 0 when not playing.
    /// From the mixer's own progress when the device is open, so it advances in wall-clock time.
    float PlaybackTime(const AudioVoice& voice) const;
    /// Changes a playing voice's volume, 0..1.
    void SetVolume(const AudioVoice& voice, float volume);
    /// Voices playing now, whoever owns them.
    int playingVoiceCount() const;
    /// Seconds of a clip; loads and caches it like Play. Throws DataError like Play.
    float ClipLength(const std::string& clip);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bs
