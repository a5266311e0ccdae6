#pragma once
// Shows one of ScoreHandler's values on the text label of its own object.
#include "platform/data/enum_names.h"
#include "platform/scene/scene.h"

namespace bs {

class Text;

/// What a RecordText shows: the ScoreHandler value of that name (specialPoints are the coins;
/// best is the one the game in play is measured against, the day's best in a daily run), or the
/// PlayStatistics count of that name (averageOfLastGames rounded to the nearest point).
BS_ENUM(ScoreRecord, score, highScore, specialPoints, best, numberOfGames, lifetimeScore, bricksBroken, ballsFired,
        coinsEarned, coinsSpent, continuesWatched, dailyRunsPlayed, bestDaily, averageOfLastGames, longestVolley)

class RecordText : public Component {
    BS_COMPONENT(RecordText, Component)
public:
    /// The value the label shows, in decimal.
    ScoreRecord record = ScoreRecord::score;
    /// The label on this object, taken when created.
    Ref<Text> label;

    static void Describe(TypeBuilder<RecordText>& t);
    void Awake() override;
    void Update() override;
};

}  // namespace bs
