#pragma once
// A bot that plays through the real screens like a person: it clicks the buttons' screen
// rectangles and drags to aim, all by injecting pointer events into the input module.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "platform/base/random.h"
#include "platform/input/input_event.h"
#include "platform/scene/engine.h"

namespace bs {

class Button;
class GameObject;

/// How the bot plays.
struct AutoplaySettings {
    /// Seeds the bot's own aim choices (the game's generator is left alone).
    uint64_t seed = 0;
    /// Games to finish (game-over screen reached) before it asks the program to quit.
    int games = 1;
    /// When above 0, the balls per volley are set to this before every shot (benchmarks).
    int ammos = 0;
    /// Coins added to the balance (and stored) when the game scene is first seen, for shopping.
    int coins = 0;
    /// Frames a turn may take before the bot gives the game up as stuck (pause, then home).
    int stuckTurnFrames = 3600;
    /// Taps the speed button of long volleys up to ×8.
    bool speedUp = true;
    /// Frames it waits after a click before it acts again, so screens are seen as a person would.
    int clickPause = 6;
    /// Share of shots (0..1) aimed, among the columns' tops and a few random aims, at the one
    /// whose straight path up to the top wall and back crosses the fewest bricks and extra-ball
    /// pickups; the rest are plain random. Such a weak player's games end in a dozen turns or so, which keeps long
    /// unattended runs short.
    float gapShots = 1.0f;
};

/// Watches the game after each frame and queues the pointer events of its next move for the
/// following frames. A host overlay in front: close it once the host lets it be closed (a video
/// after its countdown), or wait while the host closes it. Main menu: the first time, continue a
/// run the store kept; otherwise play. Tutorial: close;
/// continue offer: the continue at a game's first offer, the decline at the next (or when the
/// continue brought no video); game over:
/// count the game, then visit the shop when a locked skin is affordable (drag the strip to the
/// cheapest such skin, wait for it to settle, buy it, use it) or play again (or quit after
/// `games`); in play with no ball out: a drag
/// down and sideways to an aim (see gapShots), then release. A turn whose balls never all come
/// back is given up through the pause screen's home button. Does nothing harmful without the
/// game scene or an input module (it says so once and waits).
class Autoplay : public EngineModule {
public:
    explicit Autoplay(AutoplaySettings settings);

    /// After the frame: feeds the next planned events, or looks at the screens and plans.
    void EndFrame() override;

    /// Game-over screens reached so far.
    int gamesPlayed() const { return gamesPlayed_; }
    /// Volleys it has fired (releases on a valid aim).
    int shotsFired() const { return shots_; }
    /// Taps on a long volley's speed button.
    int speedTaps() const { return speedTaps_; }
    /// Games left through the pause screen's home button because a turn never ended.
    int gamesAbandoned() const { return abandoned_; }
    /// Continue offers taken (the rewarded video requested) and declined.
    int continuesTried() const { return continuesTried_; }
    int continuesDeclined() const { return continuesDeclined_; }
    /// Rewarded videos it closed after their countdown.
    int videosWatched() const { return videosWatched_; }
    /// Times it opened the shop.
    int shopVisits() const { return shopVisits_; }
    /// Skins it bought (and then used).
    int skinsBought() const { return skinsBought_; }

private:
    void Plan();
    // Each true when it has planned (or decided to wait) for this frame.
    bool PlanForHostOverlay();
    bool CountGameOver(const GameObject* gameOver);
    bool GiveUpStuckTurn(const GameScene& scene);
    bool PlanScreens(const GameScene& scene, GameObject* gameOver);
    void PlanPlay(const GameScene& scene);
    bool ClickBinding(GameObject* screen, const std::string& method);
    void PlanClick(Button& button);
    void PlanDrag(const GameScene& scene);
    void PlanShop(const GameScene& scene, GameObject& overlay);
    float PickAim(const GameScene& scene);
    static int ObstaclesOnPath(const GameScene& scene, float aimDegrees);
    void Queue(int framesFromNow, InputEvent event);

    AutoplaySettings settings_;
    Random random_;
    GameSceneWatch watch_;
    // Events by frame, the front entry for the next frame.
    std::deque<std::vector<InputEvent>> plan_;
    int idleFrames_ = 0;
    int gamesPlayed_ = 0;
    int shots_ = 0;
    int speedTaps_ = 0;
    int abandoned_ = 0;
    int turnFrames_ = 0;
    unsigned long long lastPlanStep_ = 0;
    unsigned long long lastEndStep_ = 0;
    bool abandoning_ = false;
    int framesWithoutGame_ = 0;
    bool gameOverSeen_ = false;
    bool warned_ = false;
    bool continueTaken_ = false;
    // No main menu has been acted on yet.
    bool firstMenu_ = true;
    int continuesTried_ = 0;
    int continuesDeclined_ = 0;
    int videosWatched_ = 0;
    bool coinsGiven_ = false;
    int shopVisits_ = 0;
    int skinsBought_ = 0;
    // Strip drags made in this visit; a visit that cannot reach its skin gives up.
    int shopDrags_ = 0;
    // The skin this visit is for.
    std::string shopTarget_;
};

}  // namespace bs
