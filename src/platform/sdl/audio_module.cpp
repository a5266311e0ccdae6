#include "platform/audio/audio_module.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/sound_description.h"
#include "platform/audio/sound_synth.h"
#include "platform/base/log.h"

namespace bs {

namespace {

// Past this many channels a new voice takes over the one that started longest ago.
constexpr int kMaxChannels = 256;

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

double Now() {
    Engine* engine = Engine::current();
    return engine ? engine->unscaledTime() : 0.0;
}

}  // namespace

struct AudioModule::Impl {
    struct Channel {
        unsigned long long owner = 0;
        // Bytes the mixer has taken from this channel's clip since it last started; written on
        // the audio thread by CountBytes.
        std::atomic<uint64_t> bytes{0};
        // Silent voices (no device, or the mixer refused the clip) keep time on the engine clock.
        bool silent = false;
        bool stopped = true;
        double startTime = 0;
        unsigned long long startSequence = 0;
        float length = 0;
        bool loop = false;
        float volume = 1;
    };
    struct Clip {
        std::vector<int16_t> pcm;  // interleaved for the device's channel count
        Mix_Chunk* chunk = nullptr;
        float length = 0;
    };

    AudioSettings settings;
    bool open = false;
    // openAfterFirstFrame: the device is still to be opened; a drawn frame has ended.
    bool openPending = false;
    bool frameDrawn = false;
    bool subsystem = false;
    int frequency = 44100;
    int outputChannels = 2;
    float listener = 1;
    unsigned long long nextOwner = 1, nextStart = 1;
    std::vector<std::unique_ptr<Channel>> channels;
    std::map<std::string, Clip, std::less<>> clips;

    static void SDLCALL CountBytes(int /*chan*/, void* /*stream*/, int len, void* udata) {
        static_cast<Channel*>(udata)->bytes.fetch_add(static_cast<uint64_t>(len), std::memory_order_relaxed);
    }

    void Open() {
        // SDL reads it when the audio subsystem starts.
        if (!settings.driver.empty()) SDL_setenv("SDL_AUDIODRIVER", settings.driver.c_str(), 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("audio: cannot start SDL audio (") + SDL_GetError() + "); running silent");
            return;
        }
        subsystem = true;
        if (Mix_OpenAudio(settings.frequency, AUDIO_S16SYS, 2, 1024) != 0) {
            Log::Warning(std::string("audio: cannot open the sound device (") + Mix_GetError() + "); running silent");
            return;
        }
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency, &format, &outputChannels) == 0) {
            Log::Warning(std::string("audio: cannot read the device format (") + Mix_GetError() + "); running silent");
            Mix_CloseAudio();
            return;
        }
        if (format != AUDIO_S16SYS || outputChannels < 1) {
            Log::Warning("audio: the device did not take 16-bit samples; running silent");
            Mix_CloseAudio();
            return;
        }
        open = true;
        // Opened late, the silent channels already handed out keep their numbers.
        int allocated = Mix_AllocateChannels(std::max({1, settings.channels, static_cast<int>(channels.size())}));
        Grow(allocated);
        // Clips cached while silent have no mixer chunk.
        clips.clear();
    }

    void Grow(int count) {
        while (static_cast<int>(channels.size()) < count) channels.push_back(std::make_unique<Channel>());
    }

    bool Busy(int index) const {
        const Channel& c = *channels[static_cast<size_t>(index)];
        if (c.stopped) return false;
        if (!c.silent) return Mix_Playing(index) != 0;
        return c.loop || Now() - c.startTime < c.length;
    }

    bool Owns(const AudioVoice& v) const {
        return v.channel >= 0 && v.channel < static_cast<int>(channels.size()) && v.owner != 0 &&
               channels[static_cast<size_t>(v.channel)]->owner == v.owner;
    }

    int ChannelFor(AudioVoice& v) {
        if (v.owner == 0) v.owner = nextOwner++;
        if (Owns(v)) return v.channel;
        for (int i = 0; i < static_cast<int>(channels.size()); ++i)
            if (!Busy(i)) return i;
        int count = static_cast<int>(channels.size());
        if (count < kMaxChannels) {
            int wanted = std::min(kMaxChannels, std::max(count * 2, 1));
            if (open) {
                int got = Mix_AllocateChannels(wanted);
                if (got > count) {
                    Grow(got);
                    return count;
                }
                Log::Warning(std::string("audio: cannot add mixing channels (") + Mix_GetError() + ")");
            } else {
                Grow(wanted);
                return count;
            }
        }
        int oldest = 0;
        for (int i = 1; i < count; ++i)
            if (channels[static_cast<size_t>(i)]->startSequence < channels[static_cast<size_t>(oldest)]->startSequence)
                oldest = i;
        return oldest;
    }

    Clip& LoadClip(const std::string& name) {
        if (auto it = clips.find(name); it != clips.end()) return it->second;
        SoundDescription description = SoundDescription::Find(name);
        Clip clip;
        clip.length = description.duration();
        if (open) {
            std::vector<int16_t> mono = SoundSynth::Render(description, frequency);
            clip.pcm.reserve(mono.size() * static_cast<size_t>(outputChannels));
            for (int16_t s : mono) clip.pcm.insert(clip.pcm.end(), static_cast<size_t>(outputChannels), s);
            auto bytes = static_cast<Uint32>(clip.pcm.size() * sizeof(int16_t));
            clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.pcm.data()), bytes);
            if (!clip.chunk)
                Log::Warning("audio: cannot make clip \"" + name + "\" (" + Mix_GetError() + "); it plays silent");
        }
        return clips.emplace(name, std::move(clip)).first->second;
    }

    float Seconds(const Channel& c) const {
        double t;
        if (c.silent) {
            t = Now() - c.startTime;
        } else {
            double bytesPerSecond = static_cast<double>(frequency) * outputChannels * static_cast<double>(sizeof(int16_t));
            t = static_cast<double>(c.bytes.load(std::memory_order_relaxed)) / bytesPerSecond;
        }
        if (c.loop && c.length > 0) return static_cast<float>(std::fmod(t, static_cast<double>(c.length)));
        return static_cast<float>(std::min(t, static_cast<double>(c.length)));
    }
};

AudioModule::AudioModule(AudioSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
    impl_->frequency = settings.frequency;
    if (settings.openDevice && settings.openAfterFirstFrame)
        impl_->openPending = true;
    else if (settings.openDevice)
        impl_->Open();
    if (!impl_->open) impl_->Grow(std::max(1, settings.channels));
}

void AudioModule::BeginFrame() {
    if (!impl_->openPending || !impl_->frameDrawn) return;
    impl_->openPending = false;
    impl_->Open();
}

void AudioModule::EndFrame() {
    if (impl_->openPending) impl_->frameDrawn = true;
}

AudioModule::~AudioModule() {
    if (impl_->open) {
        Mix_HaltChannel(-1);
        for (auto& [name, clip] : impl_->clips) Mix_FreeChunk(clip.chunk);
        Mix_CloseAudio();
    }
    if (impl_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioModule::deviceOpen() const { return impl_->open; }

int AudioModule::sampleRate() const { return impl_->frequency; }

float AudioModule::listenerVolume() const { return impl_->listener; }

void AudioModule::setListenerVolume(float volume) {
    impl_->listener = std::clamp(volume, 0.0f, 1.0f);
    if (!impl_->open) return;
    for (size_t i = 0; i < impl_->channels.size(); ++i) {
        const Impl::Channel& c = *impl_->channels[i];
        if (c.owner != 0 && !c.silent) Mix_Volume(static_cast<int>(i), MixerVolume(c.volume * impl_->listener));
    }
}

void AudioModule::Play(AudioVoice& voice, const std::string& clip, float volume, bool loop) {
    Impl::Clip& data = impl_->LoadClip(clip);
    int index = impl_->ChannelFor(voice);
    Impl::Channel& c = *impl_->channels[static_cast<size_t>(index)];
    if (impl_->open) {
        // One voice per channel: halt what it played, so this is a restart, not a second copy.
        Mix_HaltChannel(index);
        if (Mix_UnregisterAllEffects(index) == 0)
            Log::Warning(std::string("audio: cannot reset channel effects (") + Mix_GetError() + ")");
    }
    voice.channel = index;
    c.owner = voice.owner;
    c.bytes.store(0, std::memory_order_relaxed);
    c.stopped = false;
    c.startTime = Now();
    c.startSequence = impl_->nextStart++;
    c.length = data.length;
    c.loop = loop;
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    c.silent = !impl_->open || !data.chunk;
    if (c.silent) return;
    if (Mix_RegisterEffect(index, &Impl::CountBytes, nullptr, &c) == 0)
        Log::Warning(std::string("audio: cannot follow channel progress (") + Mix_GetError() + ")");
    Mix_Volume(index, MixerVolume(c.volume * impl_->listener));
    if (Mix_PlayChannel(index, data.chunk, loop ? -1 : 0) == -1) {
        Log::Warning("audio: cannot play \"" + clip + "\" (" + Mix_GetError() + "); it plays silent");
        c.silent = true;
    }
}

void AudioModule::Stop(const AudioVoice& voice) {
    if (!impl_->Owns(voice)) return;
    Impl::Channel& c = *impl_->channels[static_cast<size_t>(voice.channel)];
    if (!c.silent && !c.stopped) Mix_HaltChannel(voice.channel);
    c.stopped = true;
}

bool AudioModule::IsPlaying(const AudioVoice& voice) const { return impl_->Owns(voice) && impl_->Busy(voice.channel); }

float AudioModule::PlaybackTime(const AudioVoice& voice) const {
    if (!IsPlaying(voice)) return 0;
    return impl_->Seconds(*impl_->channels[static_cast<size_t>(voice.channel)]);
}

void AudioModule::SetVolume(const AudioVoice& voice, float volume) {
    if (!impl_->Owns(voice)) return;
    Impl::Channel& c = *impl_->channels[static_cast<size_t>(voice.channel)];
    c.volume = std::clamp(volume, 0.0f, 1.0f);
    if (!c.silent) Mix_Volume(voice.channel, MixerVolume(c.volume * impl_->listener));
}

int AudioModule::playingVoiceCount() const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(impl_->channels.size()); ++i)
        if (impl_->Busy(i)) ++n;
    return n;
}

float AudioModule::ClipLength(const std::string& clip) { return impl_->LoadClip(clip).length; }

}  // namespace bs
