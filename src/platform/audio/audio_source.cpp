#include "platform/audio/audio_source.h"

#include "platform/audio/sound_description.h"
#include "platform/data/data_error.h"

namespace bs {

BS_REGISTER_COMPONENT(AudioSource)

namespace {
AudioModule* Module() {
    Engine* engine = Engine::current();
    return engine ? engine->module<AudioModule>() : nullptr;
}
}  // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip,
            [](const std::string& name) -> std::string {
                if (name.empty()) return "";
                try {
                    SoundDescription::Find(name);
                    return "";
                } catch (const DataError& e) {
                    return std::string("clip \"") + name + "\": " + e.what();
                }
            })
        .Field("volume", &AudioSource::volume,
               [](float v) -> std::string { return v >= 0 && v <= 1 ? "" : "must be between 0 and 1"; })
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    if (clip.empty()) return;
    AudioModule* audio = Module();
    if (!audio) return;
    audio->Play(voice_, clip, volume, loop);
    appliedVolume_ = volume;
}

void AudioSource::Stop() {
    if (AudioModule* audio = Module()) audio->Stop(voice_);
}

bool AudioSource::isPlaying() const {
    AudioModule* audio = Module();
    return audio && audio->IsPlaying(voice_);
}

float AudioSource::time() const {
    AudioModule* audio = Module();
    return audio ? audio->PlaybackTime(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (volume == appliedVolume_) return;
    appliedVolume_ = volume;
    if (AudioModule* audio = Module()) audio->SetVolume(voice_, volume);
}

}  // namespace bs
