#pragma once
// One setting as the settings table declares it: where it is stored, the values it may hold, how
// its row on the settings screen reads, and what a change does below the game.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/i18n/string_key.h"

namespace bs {

class Settings;

/// A setting's value: a whole number, or for the language a string table's code.
using SettingValue = std::variant<int, std::string>;

/// How a setting's values are chosen, and so which buttons its row has.
enum class SettingKind {
    toggle,    ///< 0 or 1; its button flips it
    range,     ///< min .. max; a button down and one up move it by `step`
    list,      ///< one of `values`; its button steps through them in order
    language,  ///< the code of a string table; its button steps through the tables
};

/// A row of the settings table. Rows are declared once, in settings_table.cpp; everything else
/// (the store, the command line's overrides, the settings screen) reads them from there.
struct SettingRow {
    /// The store key. Whole numbers are stored as integers, the language as its code.
    std::string_view key;
    SettingKind kind = SettingKind::toggle;
    /// The value when none is stored (the language has none: the system's is used).
    int defaultValue = 0;
    /// range: the bounds, and what one press of a button adds or takes away.
    int min = 0, max = 1, step = 1;
    /// list: the values in the order the button steps through them.
    std::vector<int> values = {};
    /// The row's label.
    StringKey label;
    /// The text of each value: a toggle's off and on, one per value of a list. Empty: the
    /// value reads as `format`.
    std::vector<StringKey> texts = {};
    /// How a value without a text reads: "{value}" stands for the number.
    std::string_view format = "{value}";
    /// What a change does to the layers below the game (the language in use, the listener's
    /// volume); null when the ones that use the setting read it or listen to Settings::changed.
    void (*apply)(const Settings&) = nullptr;

    /// The value a stored number stands for. A number the row does not allow is read as a
    /// toggle's "on" (any number but 0), clamped into a range, or a list's default.
    int FromStored(int stored) const;
    /// Whether the row holds this number (never for the language).
    bool Allows(int value) const;
    /// The values allowed, for messages: "1, 2, 4 or 8", "0 to 100", "0 or 1".
    std::string Allowed() const;
    /// The value a text names (a command line's `--speed 4`), or nothing when the row does not
    /// allow it. A language is any code of lower-case letters; whether a table has it is the
    /// string tables' to say.
    std::optional<SettingValue> Parse(std::string_view text) const;
    /// The value after `value` as the row's one button steps: a toggle's other one, the list's
    /// next one (the first after the last, or for a value not in it), a range's next step up.
    int Next(int value) const;
    /// The value that a key of `texts` names for `value`; empty when the value reads as `format`.
    std::string_view TextKey(int value) const;
    /// `format` with the number in it.
    std::string Formatted(int value) const;
};

}  // namespace bs
