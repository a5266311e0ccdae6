// Every screen drawn in every language, headless: no text may be wider or taller than its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_manager.h"
#include "game/game_scene_test.h"
#include "platform/i18n/strings.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
#include "settings/settings.h"

namespace bs::test {
namespace {

class TextFitTest : public GameSceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Shows a screen, lets its entrance play out, then draws it at rest and notes what overflowed.
    void Show(const std::string& what, const std::function<void()>& open) {
        open();
        Frames(150);
        UISystem::instance()->ClearTextOverflows();
        Frames(2);
        for (const TextOverflow& o : UISystem::instance()->textOverflows())
            overflows += "\n  " + what + ": " + o.object + ": \"" + o.text + "\" is " + std::to_string(int(o.drawn.x)) +
                         " x " + std::to_string(int(o.drawn.y)) + " in a box of " + std::to_string(int(o.box.x)) + " x " +
                         std::to_string(int(o.box.y));
    }
    std::string overflows;
};

TEST_P(TextFitTest, EveryScreenFitsItsTexts) {
    NewEngine();
    engine->run().settings = {{"LANGUAGE", GetParam()}};
    StartGame();
    Frames(30);
    GUIManager& gui = *GUIManager::instance();
    // The in-game display with everything it can show at once.
    Show("InGame", [&] {
        for (const char* o : {"SpeedButton", "FinishButton", "FinishCue"}) At("Canvas/InGame/" + std::string(o)).SetActive(true);
    });
    Show("Pause", [&] { gui.ShowPauseGUI(); });
    Show("Tutorial", [&] {
        gui.HidePauseGUI();
        gui.ShowTutorialGUI();
    });
    Show("OneMoreChance", [&] {
        gui.HideTutorialGUI();
        gui.ShowOneMoreChanceGUI();
    });
    Show("GameOver", [&] {
        gui.HideOneMoreChanceGUI();
        gui.ShowGameOverGUI();
    });
    // After a daily run the game over names the day's best.
    Show("GameOver daily", [&] {
        gui.HideGameOverGUI();
        GameManager::instance()->dailyDate = 20261225;
        gui.ShowGameOverGUI();
    });
    Show("Shop", [&] {
        gui.HideGameOverGUI();
        gui.ShowShopGUI();
    });
    Show("MainMenu", [&] {
        At("Canvas/Shop").SetActive(false);
        gui.ShowMainMenuGUI();
        At("Canvas/MainMenu/ContinueButton").SetActive(true);
    });
    // The settings with their longest values, and the frame counter.
    Show("Settings", [&] {
        Settings& s = *Settings::instance();
        s.Set(SettingsTable::aimGuide, static_cast<int>(AimGuide::always));
        s.Set(SettingsTable::frameCounter, 1);
        gui.ShowSettingsGUI();
    });
    EXPECT_TRUE(overflows.empty()) << GetParam() << ": texts wider or taller than their boxes:" << overflows;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values("zh", "en"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
}  // namespace bs::test
