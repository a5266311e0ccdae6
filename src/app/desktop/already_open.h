#pragma once
// A second program started on a data folder another one holds: it tells the player, then stops.
#include "app/platform.h"
#include "app/run_overrides.h"

namespace bs {

/// The exit status of a program that stopped because another one holds its data folder.
inline constexpr int kAlreadyOpenStatus = 4;

/// Says in the run's language (--lang, else the stored choice, else the system's) that the
/// game is already open on `platform.dataFolder`, through the platform's dialogs: a message
/// box with a display, which returns once the player has closed it; nothing headless, where
/// the log line the caller wrote is all. Data it cannot read for the words is logged.
void TellAlreadyOpen(const RunOverrides& run, const Platform& platform);

}  // namespace bs
