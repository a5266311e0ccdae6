#include "flow/sounds_manager.h"

#include "game/execution_order.h"
#include "platform/audio/audio.h"

namespace bs {

BS_REGISTER_COMPONENT(SoundsManager)

void SoundsManager::Describe(TypeBuilder<SoundsManager>& t) {
    t.Field("bounceAudio", &SoundsManager::bounceAudio)
        .Field("brickHitAudio", &SoundsManager::brickHitAudio)
        .Field("buttonAudio", &SoundsManager::buttonAudio)
        .Field("coinAudio", &SoundsManager::coinAudio)
        .Field("gameOverAudio", &SoundsManager::gameOverAudio)
        .Field("laserAudio", &SoundsManager::laserAudio)
        .Field("plusOneAudio", &SoundsManager::plusOneAudio)
        .Method("PlayBounceAudio", &SoundsManager::PlayBounceAudio)
        .Method("PlayBrickHitAudio", &SoundsManager::PlayBrickHitAudio)
        .Method("PlayButtonAudio", &SoundsManager::PlayButtonAudio)
        .Method("PlayCoinAudio", &SoundsManager::PlayCoinAudio)
        .Method("PlayGameOverAudio", &SoundsManager::PlayGameOverAudio)
        .Method("PlayLaserAudio", &SoundsManager::PlayLaserAudio)
        .Method("PlayPlusOneAudio", &SoundsManager::PlayPlusOneAudio)
        .Order(ExecutionOrder::SoundsManager);
}

void SoundsManager::PlayAudioSource(AudioSource* audioSource) {
    if (!audioSource) {
        Log::Warning("SoundsManager.PlayAudioSource: no sound source given");
        return;
    }
    audioSource->Play();
}

void SoundsManager::PlayField(const Ref<AudioSource>& source, const char* field) {
    if (!source) {
        Log::Warning(std::string("SoundsManager: ") + field + " is not set");
        return;
    }
    // A sped-up volley would restart the bounce sounds every drawn frame, a buzz: while the
    // game runs faster than normal a cue restarts at most every kFastCueFrames drawn frames.
    unsigned long long now = Time::drawnFrameCount();
    unsigned long long& last = lastStart_[source.get()];
    if (Time::stepsPerFrame() > 1 && last != 0 && now < last + kFastCueFrames) return;
    last = now;
    source->Play();
}

void SoundsManager::PlayBounceAudio() { PlayField(bounceAudio, "bounceAudio"); }
void SoundsManager::PlayBrickHitAudio() { PlayField(brickHitAudio, "brickHitAudio"); }
void SoundsManager::PlayButtonAudio() { PlayField(buttonAudio, "buttonAudio"); }
void SoundsManager::PlayCoinAudio() { PlayField(coinAudio, "coinAudio"); }
void SoundsManager::PlayGameOverAudio() { PlayField(gameOverAudio, "gameOverAudio"); }
void SoundsManager::PlayLaserAudio() { PlayField(laserAudio, "laserAudio"); }
void SoundsManager::PlayPlusOneAudio() { PlayField(plusOneAudio, "plusOneAudio"); }

}  // namespace bs
