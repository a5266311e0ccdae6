#pragma once
// The player's choices, one per row of the settings table: read at Awake (with the run's own
// overrides on top), applied at Start, stored and applied the moment one changes.
#include <functional>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/signal.h"
#include "settings/settings_table.h"

namespace bs {

class Settings : public Component, public Singleton<Settings> {
    BS_COMPONENT(Settings, Component)
public:
    /// A row's value now in force: for every row at Start, then for a row each time it changes.
    /// The game above the settings listens here (TurnSpeed for the start speed, the settings
    /// screen's rows for what they show); the settings know none of them.
    Signal<const SettingRow&, const SettingValue&> changed;

    Settings();
    static void Describe(TypeBuilder<Settings>& t);
    /// Reads every row: the value this run sets for it (--lang, --speed), else the stored one.
    void Awake() override;
    /// Applies every row, once every manager is there.
    void Start() override;

    /// The value in force: this run's override until a choice replaces it, else the stored
    /// choice, else the row's default.
    const SettingValue& Get(const SettingRow& row) const;
    /// The value of a row that holds numbers (every row but the language).
    int Number(const SettingRow& row) const { return std::get<int>(Get(row)); }
    /// Stores the choice and applies it. A number outside a range is clamped into it; one a
    /// toggle or list does not hold, and a language without a string table, are refused with a
    /// warning.
    void Set(const SettingRow& row, SettingValue value);
    /// The step of a row's one button: a toggle flips, a list takes its next value, the language
    /// the next string table after the one in use.
    void Next(const SettingRow& row);
    /// A range's buttons: one step up or down, within its bounds.
    void Up(const SettingRow& row);
    void Down(const SettingRow& row);

    /// A number row's value in force, or the row's default without a Settings in the scene.
    static int Current(const SettingRow& row) { return instance() ? instance()->Number(row) : row.defaultValue; }
    /// Connects `owner` to `changed`; nothing without a Settings in the scene (some test scenes).
    static void Listen(const Object& owner, std::function<void(const SettingRow&, const SettingValue&)> listener) {
        if (instance()) instance()->changed.Connect(owner, std::move(listener));
    }
    /// Whether motion should be left out (false without a Settings in the scene).
    static bool ReduceMotion() { return Current(SettingsTable::reducedMotion) != 0; }

private:
    void Apply(const SettingRow& row);
    // By the table's order; the defaults until Awake reads them.
    std::vector<SettingValue> values_;
};

}  // namespace bs
