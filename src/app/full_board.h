#pragma once
// The benchmarks' standard load: the game scene's board full of bricks with balls in flight.
// Shared by the native benchmarks and the browser build's page benchmark, so both measure the
// same board.

namespace bs {

class Engine;

/// From the main menu of the loaded game scene: starts a game and fills the board with nine
/// rows of seven bricks that never break, the lowest just above the bottom line, the launcher
/// where the game keeps it and no ball in flight.
void BuildFullRows(Engine& engine);

/// From the main menu of the loaded game scene: starts a game, fills the board with nine rows
/// of seven bricks that never break (the lowest just above the bottom line), and sets `balls`
/// balls flying below them that never count as home. Runs a few frames; the tutorial is marked
/// as seen so it cannot freeze time.
void BuildFullBoard(Engine& engine, int balls);

}  // namespace bs
