#pragma once
// The statistics screen: the player's lifetime counts, one row each, made from one row template.
#include <span>
#include <string_view>

#include "flow/record_text.h"
#include "platform/base/math.h"
#include "platform/scene/scene.h"

namespace bs {

class StatisticsGUI : public Component {
    BS_COMPONENT(StatisticsGUI, Component)
public:
    /// One row of the screen: the label's text key and the count its value shows.
    struct Line {
        std::string_view key;
        ScoreRecord record;
    };
    /// The rows, top first.
    static std::span<const Line> lines();

    /// The row copied for every line (kept switched off): a child "Label" with a Text, and a
    /// RecordText below it for the value. The copies go under its parent, named after their
    /// record.
    Ref<GameObject> rowTemplate;
    /// The first row's anchored position, reference pixels; each next row is rowSpacing below.
    Vector2 firstRow{0, 0};
    float rowSpacing = 48;
    /// Seconds each row's entrance waits after the one above it.
    float rowDelay = 0.02f;

    static void Describe(TypeBuilder<StatisticsGUI>& t);
    /// Makes the rows, before the screen's canvas gathers its elements.
    void Awake() override;

    /// Back to the main menu (it stays up behind the statistics).
    void OnBackButtonClick();
};

}  // namespace bs
