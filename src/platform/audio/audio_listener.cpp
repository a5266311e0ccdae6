#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_module.h"

namespace bs {

namespace {
AudioModule* Module() {
    Engine* engine = Engine::current();
    return engine ? engine->module<AudioModule>() : nullptr;
}
}  // namespace

float AudioListener::volume() {
    AudioModule* audio = Module();
    return audio ? audio->listenerVolume() : 1.0f;
}

void AudioListener::setVolume(float volume) {
    if (AudioModule* audio = Module()) audio->setListenerVolume(volume);
}

}  // namespace bs
