#pragma once
// The settings screen: one row per setting of the settings table, made from one row template.
#include "platform/base/math.h"
#include "platform/scene/scene.h"

namespace bs {

class SettingsRow;

class SettingsGUI : public Component, public Singleton<SettingsGUI> {
    BS_COMPONENT(SettingsGUI, Component)
public:
    /// The row copied for every setting (kept switched off); the copies go under its parent, in
    /// the table's order, each named after its setting's store key.
    Ref<SettingsRow> rowTemplate;
    /// The first row's anchored position, reference pixels; each next row is rowSpacing below.
    Vector2 firstRow{0, 0};
    float rowSpacing = 72;
    /// Seconds each row's entrance waits after the one above it.
    float rowDelay = 0.03f;

    static void Describe(TypeBuilder<SettingsGUI>& t);
    /// Makes the rows, before the screen's canvas gathers its elements.
    void Awake() override;

    /// Back to the screen it was opened from (it stays up behind the settings).
    void OnBackButtonClick();
};

}  // namespace bs
