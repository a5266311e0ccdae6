// Sound cues: each cue starts its own source, a cue played again restarts it, and while the game
// runs several steps per drawn frame a cue restarts at most every fourth drawn frame.
#include "flow_scene_test.h"

#include "flow/sounds_manager.h"

namespace bs::test {
namespace {

/// Plays the bounce cue in every game step, as a volley's contacts can, and counts the steps in
/// which the source started anew.
class BounceEveryStep : public Component {
    BS_COMPONENT(BounceEveryStep, Component)
public:
    AudioSource* source = nullptr;
    int restarts = 0;
    void Update() override {
        SoundsManager::instance()->PlayBounceAudio();
        // Unscaled time advances with every step, so only a start in this step reads 0.
        if (source->isPlaying() && source->time() == 0.0f) ++restarts;
    }
};
BS_REGISTER_COMPONENT(BounceEveryStep)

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

TEST_F(SoundsManagerTest, AtSeveralStepsPerDrawnFrameACueRestartsAtMostEveryFourthDrawnFrame) {
    struct Case {
        int stepsPerFrame;
        int restarts;  // in 12 drawn frames
    };
    const Case cases[] = {{1, 12}, {2, 3}, {8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("steps per frame " + std::to_string(c.stepsPerFrame));
        NewEngine();
        Load();
        engine->stepsPerFrame = c.stepsPerFrame;
        BounceEveryStep& probe = GameObject::Create("Probe").AddComponent<BounceEveryStep>();
        probe.source = &Get<AudioSource>("Sounds/Bounce");
        Frames(12);
        EXPECT_EQ(probe.restarts, c.restarts);
    }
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
