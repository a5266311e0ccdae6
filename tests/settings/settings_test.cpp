// The player's choices: each stored at once under its key, and applied again by the next start.
#include <gtest/gtest.h>

#include "../platform/temp_folder.h"
#include "game/game_scene_test.h"
#include "platform/audio/audio.h"
#include "platform/i18n/strings.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
#include "settings/settings.h"
#include "shooting/turn_speed.h"

namespace bs::test {
namespace {

class SettingsTest : public GameSceneTest {};

TEST_F(SettingsTest, ChoicesAreStoredAtOnceAndAppliedOnTheNextStart) {
    TempFolder folder;
    const auto store = folder / "store.sqlite3";
    NewEngine(store, false);
    LoadGame();
    Frames(2);
    Settings& s = *Settings::instance();
    EXPECT_EQ(s.aimGuide, AimGuide::fading) << "the fading guide by default";
    EXPECT_EQ(TurnSpeed::instance()->startSpeed, 1);
    s.SetLanguage("en");
    s.SetVolume(40);
    s.SetSoundOn(false);
    s.SetAimGuide(AimGuide::bounce);
    s.SetStartSpeed(4);
    s.SetReducedMotion(true);
    s.SetFrameCounter(true);
    s.SetStartSpeed(3);  // refused
    Storage& kept = engine->storage();
    EXPECT_EQ(kept.GetString("LANGUAGE", ""), "en");
    EXPECT_EQ(kept.GetInt("SOUNDVOLUME", -1), 40);
    EXPECT_EQ(kept.GetInt("SOUNDON", -1), 0);
    EXPECT_EQ(kept.GetInt("AIMGUIDE", -1), static_cast<int>(AimGuide::bounce));
    EXPECT_EQ(kept.GetInt("STARTSPEED", -1), 4);
    EXPECT_EQ(kept.GetInt("REDUCEDMOTION", -1), 1);
    EXPECT_EQ(kept.GetInt("FRAMECOUNTER", -1), 1);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(Strings::instance()->language(), "en");
    EXPECT_EQ(TurnSpeed::instance()->startSpeed, 4);

    // A new program on the same store. The test engine forces Chinese like --lang does, so the
    // stored language waits until the command line leaves the choice to the settings.
    NewEngine(store, false);
    Strings::instance()->languageForced = false;
    LoadGame();
    Frames(2);
    const Settings& again = *Settings::instance();
    EXPECT_EQ(Strings::instance()->language(), "en");
    EXPECT_FALSE(again.soundOn);
    EXPECT_EQ(again.volume, 40);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(again.aimGuide, AimGuide::bounce);
    EXPECT_EQ(TurnSpeed::instance()->startSpeed, 4);
    EXPECT_TRUE(again.reducedMotion);
    EXPECT_TRUE(Settings::ReduceMotion());
    Settings::instance()->SetSoundOn(true);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f) << "sound comes back at the chosen volume";

    // --lang wins over the stored language for the run it starts.
    NewEngine(store, false);
    ASSERT_TRUE(Strings::instance()->languageForced);
    LoadGame();
    Frames(2);
    EXPECT_EQ(Strings::instance()->language(), "zh");
}

TEST_F(SettingsTest, ReducedMotionShowsAScreenAtRestAndTakesItAwayAtOnce) {
    NewEngine();
    engine->storage().SetInt("REDUCEDMOTION", 1);
    LoadGame();
    Frames(3);
    // The pause panel's elastic entrance: at its resting place almost at once.
    GUIManager::instance()->ShowPauseGUI();
    Frames(4);
    EXPECT_EQ(Get<RectTransform>("Canvas/Pause/Panel").anchoredPosition, Vector2(0, 10));
    // Its exit too: no waiting on a motion that has already covered its way.
    GUIManager::instance()->HidePauseGUI();
    Frames(3);
    EXPECT_FALSE(At("Canvas/Pause").activeSelf());
}

}  // namespace
}  // namespace bs::test
