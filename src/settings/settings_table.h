#pragma once
// Every setting of the game, one row each. A new setting is a row here (and its words in the
// string tables): the store, the settings screen and the listeners take it from this table.
#include <cstddef>
#include <vector>

#include "platform/data/enum_names.h"
#include "settings/setting_row.h"

namespace bs {

/// The aim guide: fading out as the score grows (hideHelpLineAfterXScore), always shown, or
/// always shown with the first bounce (the stored numbers are their positions).
BS_ENUM(AimGuide, fading, always, bounce)

/// The brick colour scale: the scene's standard pair of reference colours, or the pair chosen to
/// stay apart under red-green colour blindness (the stored numbers are their positions).
BS_ENUM(BrickPalette, standard, safe)

struct SettingsTable {
    /// Sound on (1) or off; the listener's volume is 0 while off.
    static const SettingRow& sound;
    /// The volume while on, 0 .. 100 in steps of 10.
    static const SettingRow& volume;
    /// The language chosen; none stored: the system's.
    static const SettingRow& language;
    /// An AimGuide, read by HelpLine.
    static const SettingRow& aimGuide;
    /// Game steps per drawn frame a volley starts at: 1, 2, 4 or 8 (TurnSpeed listens).
    static const SettingRow& startSpeed;
    /// Screens come and go at rest and the ambient effects stand still (Settings::ReduceMotion).
    static const SettingRow& reducedMotion;
    /// Drawn frames per second in a corner (FrameCounter).
    static const SettingRow& frameCounter;
    /// Whether the device may vibrate: a pad's rumble, the page's navigator.vibrate.
    static const SettingRow& vibration;
    /// A BrickPalette, read by ColorsManager; bricks take a new one at once.
    static const SettingRow& brickPalette;

    /// Every row, in the order the settings screen shows them.
    static const std::vector<const SettingRow*>& rows();
    /// Where `row` stands in rows(), at once; throws std::logic_error for a row of no table.
    static size_t IndexOf(const SettingRow& row);
};

}  // namespace bs
