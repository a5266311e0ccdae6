#include "screens/statistics_gui.h"

#include <array>
#include <string>

#include "game/execution_order.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
#include "screens/row_copies.h"

namespace bs {

BS_REGISTER_COMPONENT(StatisticsGUI)

namespace {
constexpr std::array kLines{
    StatisticsGUI::Line{"stats.gamesPlayed", ScoreRecord::numberOfGames},
    StatisticsGUI::Line{"stats.bestScore", ScoreRecord::highScore},
    StatisticsGUI::Line{"stats.lifetimeScore", ScoreRecord::lifetimeScore},
    StatisticsGUI::Line{"stats.averageOfLastGames", ScoreRecord::averageOfLastGames},
    StatisticsGUI::Line{"stats.bricksBroken", ScoreRecord::bricksBroken},
    StatisticsGUI::Line{"stats.ballsFired", ScoreRecord::ballsFired},
    StatisticsGUI::Line{"stats.longestVolley", ScoreRecord::longestVolley},
    StatisticsGUI::Line{"stats.coinsEarned", ScoreRecord::coinsEarned},
    StatisticsGUI::Line{"stats.coinsSpent", ScoreRecord::coinsSpent},
    StatisticsGUI::Line{"stats.continuesWatched", ScoreRecord::continuesWatched},
    StatisticsGUI::Line{"stats.dailyRunsPlayed", ScoreRecord::dailyRunsPlayed},
    StatisticsGUI::Line{"stats.bestDaily", ScoreRecord::bestDaily},
};
}  // namespace

std::span<const StatisticsGUI::Line> StatisticsGUI::lines() { return kLines; }

void StatisticsGUI::Describe(TypeBuilder<StatisticsGUI>& t) {
    t.Field("rowTemplate", &StatisticsGUI::rowTemplate)
        .Field("firstRow", &StatisticsGUI::firstRow)
        .Field("rowSpacing", &StatisticsGUI::rowSpacing)
        .Field("rowDelay", &StatisticsGUI::rowDelay,
               [](float s) { return s >= 0 ? std::string() : std::string("seconds must not be negative"); })
        .Check("rowTemplate",
               [](const StatisticsGUI& g) {
                   if (!g.rowTemplate) return std::string("the screen needs a row to copy");
                   if (!g.rowTemplate->GetComponentInChildren<RecordText>(true)) return std::string("the row has no RecordText");
                   const GameObject* label = g.rowTemplate->FindChild("Label");
                   if (!label || !label->GetComponent<Text>()) return std::string("the row has no \"Label\" with a Text");
                   return std::string();
               })
        .Method("OnBackButtonClick", &StatisticsGUI::OnBackButtonClick)
        .Order(ExecutionOrder::StatisticsGUI)
        .Requires<GUIManager>();
}

void StatisticsGUI::Awake() {
    CopyRows(*rowTemplate, kLines.size(), firstRow, rowSpacing, rowDelay, [](GameObject& copy, size_t i) {
        copy.name = EnumName(kLines[i].record);
        copy.FindChild("Label")->GetComponent<Text>()->key = std::string(kLines[i].key);
        copy.GetComponentInChildren<RecordText>(true)->record = kLines[i].record;
    });
}

void StatisticsGUI::OnBackButtonClick() { Need<GUIManager>().HideStatisticsGUI(); }

}  // namespace bs
