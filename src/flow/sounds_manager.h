#pragma once
// The game's sound sources, started on request by game events.
#include "platform/scene.h"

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


private:
    void PlayField(const Ref<AudioSource>& source, const char* field);
};

}  // namespace bs
