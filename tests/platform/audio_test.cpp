#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/sound_synth.h"
#include "platform/data/json.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_files.h"

namespace bs {
namespace {

const std::filesystem::path kSoundAssets = std::filesystem::path(BRICKSHOT_TEST_DIR) / "fixtures" / "sounds_assets";

// Polls on the wall clock: with the device open, clips advance as the (dummy) device consumes them.
template <class Condition>
bool WaitUntil(Condition condition, double timeoutSeconds = 5.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// An engine over the sound fixtures with an audio module; `openDevice` false runs it silent.
class AudioFixture {
public:
    explicit AudioFixture(bool openDevice) : AudioFixture(AudioSettings{.openDevice = openDevice}) {}
    explicit AudioFixture(AudioSettings settings) : previousRoot_(Assets::Root()) {
        Assets::SetRoot(kSoundAssets);
        engine_ = std::make_unique<Engine>();
        auto module = std::make_unique<AudioModule>(settings);
        audio = module.get();
        engine_->AddModule(std::move(module));
    }
    ~AudioFixture() {
        engine_.reset();
        Assets::SetRoot(previousRoot_);
    }

    AudioSource& Source(const std::string& clip, bool loop = false) {
        GameObject& o = GameObject::Create("Speaker" + std::to_string(++count_), nullptr);
        auto& s = o.AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }
    Engine& engine() { return *engine_; }

    AudioModule* audio = nullptr;

private:
    std::filesystem::path previousRoot_;
    std::unique_ptr<Engine> engine_;
    int count_ = 0;
};

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.audio->deviceOpen()) << "run with SDL_AUDIODRIVER=dummy";
    }
    AudioFixture f{true};
};

TEST_F(AudioDeviceTest, PlayingAgainRestartsTheSameVoice) {
    AudioSource& s = f.Source("tone_long");
    s.Play();
    ASSERT_TRUE(WaitUntil([&] { return s.time() > 0.2f; })) << "the clip never advanced";
    float before = s.time();
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(f.audio->playingVoiceCount(), 1);
    EXPECT_LT(s.time(), before / 2);

    // Another source gets a voice of its own.
    AudioSource& other = f.Source("tone_long");
    other.Play();
    EXPECT_EQ(f.audio->playingVoiceCount(), 2);
    s.Play();
    EXPECT_EQ(f.audio->playingVoiceCount(), 2);
    EXPECT_TRUE(other.isPlaying());
}

TEST_F(AudioDeviceTest, PlayingEndsAfterTheClip) {
    AudioSource& s = f.Source("blip");
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    ASSERT_TRUE(WaitUntil([&] { return !s.isPlaying(); })) << "a 0.05 s clip kept playing";
    EXPECT_EQ(f.audio->playingVoiceCount(), 0);
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
}

TEST_F(AudioDeviceTest, ListenerAtZeroStillPlaysAndRestoringItReplaysNothing) {
    AudioListener::setVolume(0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    AudioSource& s = f.Source("tone_long");
    AudioSource& blip = f.Source("blip");
    s.Play();
    blip.Play();
    ASSERT_TRUE(WaitUntil([&] { return s.time() > 0.1f; })) << "a silenced clip stopped advancing";
    ASSERT_TRUE(WaitUntil([&] { return !blip.isPlaying(); }));
    EXPECT_TRUE(s.isPlaying());

    float before = s.time();
    AudioListener::setVolume(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GE(s.time(), before);
    EXPECT_FALSE(blip.isPlaying());
    EXPECT_EQ(f.audio->playingVoiceCount(), 1);
}

TEST_F(AudioDeviceTest, StopAndDisableHaltTheClip) {
    AudioSource& a = f.Source("tone_long");
    AudioSource& b = f.Source("tone_long", true);
    a.Play();
    b.Play();
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    b.gameObject().SetActive(false);
    EXPECT_FALSE(b.isPlaying());
    EXPECT_EQ(f.audio->playingVoiceCount(), 0);
}

TEST_F(AudioDeviceTest, MoreSourcesThanChannelsEachKeepAVoice) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) sources.push_back(&f.Source("tone_long"));
    for (AudioSource* s : sources) s->Play();
    EXPECT_EQ(f.audio->playingVoiceCount(), 40);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
}

// The page's way: the device opens once a frame has been drawn. Voices started before keep
// their channels (more of them than the mixer starts with) and sound once played again.
TEST(AudioOpenedLate, OpensAfterTheFirstDrawnFrameAndEveryVoiceSoundsFromThen) {
    AudioFixture f{AudioSettings{.openAfterFirstFrame = true}};
    std::vector<AudioSource*> early;
    for (int i = 0; i < 40; ++i) early.push_back(&f.Source("tone_long", true));
    for (AudioSource* s : early) s->Play();
    EXPECT_FALSE(f.audio->deviceOpen());
    f.engine().Frame(1.0 / 60.0);
    EXPECT_FALSE(f.audio->deviceOpen()) << "opened before the first frame was drawn";
    f.engine().Frame(1.0 / 60.0);
    ASSERT_TRUE(f.audio->deviceOpen()) << "run with SDL_AUDIODRIVER=dummy";
    EXPECT_EQ(f.audio->playingVoiceCount(), 40);

    // On the device a clip advances with the wall clock; a silent one only with frames.
    AudioSource& late = f.Source("tone_long");
    late.Play();
    early.back()->Play();
    EXPECT_TRUE(WaitUntil([&] { return late.time() > 0.1f; })) << "a clip cached while silent stayed silent";
    EXPECT_TRUE(WaitUntil([&] { return early.back()->time() > 0.1f; })) << "a channel beyond the mixer's stayed silent";
}

// Silent, voices keep time on the engine clock, so these run frame by frame.
class AudioSilentTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) f.engine().Frame(1.0 / 60.0);
    }
    AudioFixture f{false};
};

TEST_F(AudioSilentTest, VoicesLastTheClipsLengthInFrames) {
    ASSERT_FALSE(f.audio->deviceOpen());
    AudioSource& s = f.Source("blip");  // 0.05 s: three frames
    s.Play();
    Frames(2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 2.0 / 60.0, 1e-4);
    s.Play();
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    EXPECT_EQ(f.audio->playingVoiceCount(), 1);
    Frames(3);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSilentTest, LoopedVoicesPlayUntilStopped) {
    AudioSource& s = f.Source("blip", true);
    s.Play();
    Frames(10);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_LT(s.time(), 0.05f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioWithoutModule, SourcesDoNothing) {
    Engine engine;
    GameObject& o = GameObject::Create("Speaker", nullptr);
    auto& s = o.AddComponent<AudioSource>();
    s.clip = "click";
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::setVolume(0.5f);
    s.Stop();
}

// ---- data -------------------------------------------------------------------------------

GameObject& LoadScene(const char* text, const std::string& file = "speaker.json") {
    auto roots = ObjectBuilder::BuildScene(SceneFiles::Given(Json::parse(text), file));
    std::vector<GameObject*> placed;
    for (auto& r : roots) placed.push_back(&Engine::instance().Adopt(std::move(r), nullptr));
    Engine::instance().Activate(placed);
    return *placed.front();
}

TEST_F(AudioSilentTest, SceneDataSetsTheSourceAndPlayOnAwakePlays) {
    GameObject& o = LoadScene(R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "jingle", "volume": 0.5, "loop": true, "playOnAwake": true}]}]})");
    auto* s = o.GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, "jingle");
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_TRUE(s->loop);
    EXPECT_TRUE(s->isPlaying());
}

struct BrokenSource {
    const char* component;
    std::string message;
};

class AudioSourceDataErrors : public ::testing::TestWithParam<BrokenSource> {};

TEST_P(AudioSourceDataErrors, NameTheFileTheObjectAndTheField) {
    AudioFixture f(false);
    std::string scene = std::string(R"({"objects": [{"name": "Speaker", "components": [)") + GetParam().component + "]}]}";
    try {
        LoadScene(scene.c_str());
        FAIL() << "accepted " << scene;
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AudioSourceTable, AudioSourceDataErrors,
    ::testing::Values(
        BrokenSource{R"({"type": "AudioSource", "clip": "nothing"})",
                     R"(speaker.json: object "Speaker": field "clip": clip "nothing": )" +
                         (kSoundAssets / "sounds" / "nothing.json").string() +
                         ": no such sound description (or it cannot be read): No such file or directory"},
        BrokenSource{R"({"type": "AudioSource", "clip": "broken"})",
                     R"(speaker.json: object "Speaker": field "clip": clip "broken": )" +
                         (kSoundAssets / "sounds" / "broken.json").string() +
                         R"(: field "duration": must be above 0 and at most 10 seconds, not 0 s)"},
        BrokenSource{R"({"type": "AudioSource", "clip": "blip", "volume": 1.5})",
                     R"(speaker.json: object "Speaker": field "volume": must be between 0 and 1)"}));

struct BrokenSound {
    const char* text;
    const char* message;
};

class SoundDescriptionErrors : public ::testing::TestWithParam<BrokenSound> {};

TEST_P(SoundDescriptionErrors, NameTheFileAndTheField) {
    try {
        SoundDescription::Parse(Json::parse(GetParam().text), "sounds/bad.json");
        FAIL() << "accepted " << GetParam().text;
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SoundDescriptionTable, SoundDescriptionErrors,
    ::testing::Values(
        BrokenSound{R"([1, 2])", R"(sounds/bad.json: expected a note object or {"notes": [...]})"},
        BrokenSound{R"({"wave": "sine", "frequency": 440, "duration": 0.1, "pitch": 2})",
                    R"(sounds/bad.json: field "pitch": unknown field)"},
        BrokenSound{R"({"frequency": 440, "duration": 0.1})",
                    R"(sounds/bad.json: field "wave": missing (sine, square, triangle, saw or noise))"},
        BrokenSound{R"({"wave": "sinus", "frequency": 440, "duration": 0.1})",
                    R"(sounds/bad.json: field "wave": unknown wave "sinus" (expected sine, square, triangle, saw or noise))"},
        BrokenSound{R"({"wave": "sine", "frequency": "440", "duration": 0.1})",
                    R"(sounds/bad.json: field "frequency": expected a number)"},
        BrokenSound{R"({"wave": "sine", "duration": 0.1})", R"(sounds/bad.json: field "frequency": missing)"},
        BrokenSound{R"({"wave": "sine", "frequency": 0, "duration": 0.1})",
                    R"(sounds/bad.json: field "frequency": must be above 0 and at most 20000 Hz)"},
        BrokenSound{R"({"wave": "saw", "frequency": 440, "frequencyEnd": 25000, "duration": 0.1})",
                    R"(sounds/bad.json: field "frequencyEnd": must be above 0 and at most 20000 Hz)"},
        BrokenSound{R"({"wave": "sine", "frequency": 440, "duration": -1})",
                    R"(sounds/bad.json: field "duration": must be above 0 and at most 10 seconds, not -1 s)"},
        BrokenSound{R"({"wave": "sine", "frequency": 440, "duration": 11})",
                    R"(sounds/bad.json: field "duration": must be above 0 and at most 10 seconds, not 11 s)"},
        BrokenSound{R"({"wave": "sine", "frequency": 440})", R"(sounds/bad.json: field "duration": missing)"},
        BrokenSound{R"({"wave": "sine", "frequency": 440, "duration": 0.1, "volume": 1.2})",
                    R"(sounds/bad.json: field "volume": must be between 0 and 1)"},
        BrokenSound{R"({"wave": "sine", "frequency": 440, "duration": 0.1, "attack": -0.01})",
                    R"(sounds/bad.json: field "attack": must not be negative)"},
        BrokenSound{R"({"wave": "sine", "frequency": 440, "duration": 0.1, "attack": 0.08, "release": 0.04})",
                    R"(sounds/bad.json: field "release": attack + release (0.12 s) is longer than the duration (0.1 s))"},
        BrokenSound{R"({"notes": []})", R"(sounds/bad.json: field "notes": is empty)"},
        BrokenSound{R"({"notes": {"wave": "sine"}})", R"(sounds/bad.json: field "notes": expected a list of notes)"},
        BrokenSound{R"({"notes": [{"wave": "sine", "frequency": 440, "duration": 0.1}], "volume": 1})",
                    R"(sounds/bad.json: field "volume": unknown field beside "notes")"},
        BrokenSound{R"({"notes": [{"wave": "sine", "frequency": 440, "duration": 0.1}, 7]})",
                    R"(sounds/bad.json: field "notes[1]": expected a note {"wave": ..., "frequency": ..., "duration": ...})"},
        BrokenSound{R"({"notes": [{"wave": "sine", "frequency": 440, "duration": 0.1},
                                  {"wave": "noise", "duration": 0.2, "volume": -1}]})",
                    R"(sounds/bad.json: field "notes[1].volume": must be between 0 and 1)"},
        BrokenSound{R"({"notes": [{"wave": "sine", "frequency": 440, "duration": 6},
                                  {"wave": "sine", "frequency": 440, "duration": 6}]})",
                    R"(sounds/bad.json: field "notes": the notes last 12 s; at most 10 seconds)"}));

TEST(SoundDescriptionFiles, BrokenJsonNamesTheFile) {
    AudioFixture f(false);
    std::filesystem::path file = kSoundAssets / "sounds" / "not_json.txt";
    try {
        SoundDescription::Load(file);
        FAIL();
    } catch (const DataError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(file.string() + ": not valid JSON: ")) << e.what();
    }
    EXPECT_NO_THROW(SoundDescription::Find("jingle"));
}

TEST(SoundDescriptionFiles, TheShippedClickIsValid) {
    SoundDescription d = SoundDescription::Find("click");
    ASSERT_EQ(d.notes.size(), 1u);
    EXPECT_NEAR(d.duration(), 0.08f, 1e-6f);
}

// ---- synthesis --------------------------------------------------------------------------

int Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

int ZeroCrossings(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++n;
    return n;
}

TEST(SoundSynthesis, SineHasTheLengthPitchAndLoudnessDescribed) {
    SoundDescription d = SoundDescription::Parse(
        Json::parse(R"({"wave": "sine", "frequency": 440, "duration": 0.1, "volume": 0.5})"), "sine.json");
    std::vector<int16_t> pcm = SoundSynth::Render(d, 44100);
    ASSERT_EQ(pcm.size(), 4410u);
    // 440 Hz crosses zero 880 times a second.
    EXPECT_NEAR(ZeroCrossings(pcm, 0, pcm.size()), 88, 2);
    EXPECT_NEAR(Peak(pcm, 0, pcm.size()), 0.5 * 0.8 * 32767, 200);
    // The edges fade, so the clip starts and ends at silence.
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_LT(std::abs(pcm.back()), 500);
}

TEST(SoundSynthesis, SweepsRiseInPitch) {
    SoundDescription d = SoundDescription::Parse(
        Json::parse(R"({"wave": "square", "frequency": 200, "frequencyEnd": 800, "duration": 0.2})"), "sweep.json");
    std::vector<int16_t> pcm = SoundSynth::Render(d, 48000);
    ASSERT_EQ(pcm.size(), 9600u);
    size_t quarter = pcm.size() / 4;
    EXPECT_GT(ZeroCrossings(pcm, 3 * quarter, pcm.size()), 2 * ZeroCrossings(pcm, 0, quarter));
}

TEST(SoundSynthesis, SequencesPlayTheirNotesInOrderAndNoiseRepeats) {
    AudioFixture f(false);
    SoundDescription d = SoundDescription::Find("jingle");
    std::vector<int16_t> pcm = SoundSynth::Render(d, 44100);
    ASSERT_EQ(pcm.size(), 4410u + 2205u + 6615u);
    for (auto [from, to] : {std::pair<size_t, size_t>{0, 4410}, {4410, 6615}, {6615, pcm.size()}})
        EXPECT_GT(Peak(pcm, from, to), 2000) << "note from sample " << from << " is silent";
    EXPECT_EQ(pcm, SoundSynth::Render(d, 44100));
}

}  // namespace
}  // namespace bs
