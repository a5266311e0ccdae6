// Sound cues: each cue starts its own source, and a cue played again restarts it.
#include "flow_scene_test.h"

#include "flow/sounds_manager.h"

namespace bs::test {
namespace {

class SoundsManagerTest : public FlowSceneTest {
protected:
    SoundsManager& sounds() { return *SoundsManager::instance(); }
};

TEST_F(SoundsManagerTest, EachCueStartsItsOwnSource) {
    struct Case {
        void (SoundsManager::*play)();
        const char* source;
    };
    const Case cases[] = {
        {&SoundsManager::PlayBounceAudio, "Sounds/Bounce"},   {&SoundsManager::PlayBrickHitAudio, "Sounds/BrickHit"},
        {&SoundsManager::PlayButtonAudio, "Sounds/Button"},   {&SoundsManager::PlayCoinAudio, "Sounds/Coin"},
        {&SoundsManager::PlayGameOverAudio, "Sounds/GameOver"}, {&SoundsManager::PlayLaserAudio, "Sounds/Laser"},
        {&SoundsManager::PlayPlusOneAudio, "Sounds/PlusOne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        NewEngine();
        Load();
        (sounds().*c.play)();
        EXPECT_TRUE(Get<AudioSource>(c.source).isPlaying());
        EXPECT_EQ(audio().playingVoiceCount(), 1) << "another source started too";
    }
}

TEST_F(SoundsManagerTest, ACuePlayedAgainCutsItselfOff) {
    Load();
    AudioSource& hit = Get<AudioSource>("Sounds/BrickHit");
    sounds().PlayBrickHitAudio();
    Frames(6);
    ASSERT_GT(hit.time(), 0.05f);
    for (int i = 0; i < 5; ++i) sounds().PlayAudioSource(&hit);
    EXPECT_NEAR(hit.time(), 0.0f, 1e-6f);
    EXPECT_EQ(audio().playingVoiceCount(), 1);
}

TEST_F(SoundsManagerTest, UnsetOrRemovedSourceIsSkipped) {
    Load();
    DestroyImmediate(&At("Sounds/Laser"));
    sounds().PlayLaserAudio();
    sounds().PlayAudioSource(nullptr);
    EXPECT_EQ(audio().playingVoiceCount(), 0);
}

}  // namespace
}  // namespace bs::test
