#pragma once
// The game's sound sources, started on request by game events.
#include <unordered_map>

#include "platform/scene/scene.h"

namespace bs {

class AudioSource;

class SoundsManager : public Component, public Singleton<SoundsManager> {
    BS_COMPONENT(SoundsManager, Component)
public:
    Ref<AudioSource> bounceAudio;
    Ref<AudioSource> brickHitAudio;
    Ref<AudioSource> buttonAudio;
    Ref<AudioSource> coinAudio;
    Ref<AudioSource> gameOverAudio;
    Ref<AudioSource> laserAudio;
    Ref<AudioSource> plusOneAudio;

    static void Describe(TypeBuilder<SoundsManager>& t);

    /// Starts the source from its beginning (restarting it when it already plays).
    void PlayAudioSource(AudioSource* audioSource);
    void PlayBounceAudio();
    void PlayBrickHitAudio();
    void PlayButtonAudio();
    void PlayCoinAudio();
    void PlayGameOverAudio();
    void PlayLaserAudio();
    void PlayPlusOneAudio();


    /// Drawn frames between two starts of one cue while the game runs faster than normal.
    static constexpr unsigned long long kFastCueFrames = 4;

private:
    void PlayField(const Ref<AudioSource>& source, const char* field);
    // Drawn frame of each cue's last start.
    std::unordered_map<const AudioSource*, unsigned long long> lastStart_;
};

}  // namespace bs
