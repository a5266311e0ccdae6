#pragma once
// The game's execution order: every per-frame step (Awake within one load, Start, FixedUpdate,
// Update, LateUpdate) runs the component types in the order of this table, top row first.
// Types not listed here run after all of them (order 0), among themselves in creation order.
// A type takes its row with `b.Order(ExecutionOrder::Name)` in its Describe.
namespace bs {

enum class ExecutionOrder : int {
    first = -1000,
    // ---- managers: state that every row below reads in its own steps ----
    GameManager,     // the game phase: every handler below checks it before acting
    ScoreHandler,    // reads the records from the store in Awake, before any text shows them
    ColorsManager,   // brick colours, read by bricks when the first row is made
    SoundsManager,   // the sound sources, played by pickups and screens
    GUIManager,      // the screens, opened by the game manager and by buttons
    SettingsGUI,     // makes the settings screen's rows in Awake, before its canvas gathers them
    StatisticsGUI,   // makes the statistics screen's rows in Awake, likewise
    // ---- the playfield ----
    GameBounds,      // the walls' inner edges, measured by the generator below
    RowsGenerator,   // sizes bricks to the play area in Awake, so it follows GameBounds
    // ---- aiming and shooting, within one frame ----
    DragHandler,     // reads this frame's touch; everything below follows its drag
    ShootHandler,    // fires on release before Arrow's step, which still shows the aim then
    Pointer,         // turns the launcher by this frame's drag
    Arrow,           // shows or hides the aim arrow from the drag
    TouchPoint,      // shows the marker under the finger from the drag
    HelpLine,        // scales the help line from the drag, last of the aim
    TurnSpeed,       // sees this frame's shot and the balls still out, sets the steps per frame
    // ---- the shop ----
    ScrollHandler,   // this frame's drag and glide speeds, which the shop handler applies
    ShopHandler,     // moves, snaps and enlarges the strip; the item in use every ball reads
    // ---- screen effects ----
    FadeOut,         // an element's exit fade rests it at its opacity before its first frame,
    FadeIn,          // and its entrance fade, after it, rests it invisible until it comes in
    last,            // unlisted types come after every row (order 0)
};

static_assert(static_cast<int>(ExecutionOrder::last) < 0, "unlisted types (order 0) must run after every row");

}  // namespace bs
