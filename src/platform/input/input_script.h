#pragma once
// Scripted input (--input FILE): events by frame number, applied exactly like window events.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"

namespace bs {

/// A list of events by frame. The file is a JSON list of entries in frame order:
///
///     [{"frame": 10, "type": "down", "x": 270, "y": 300},
///      {"frame": 12, "type": "move", "x": 260, "y": 200},
///      {"frame": 20, "type": "up",   "x": 260, "y": 200},
///      {"frame": 30, "type": "key",  "key": "k"}]
///
/// `frame` is an Engine::frameCount() value (the first frame is 1); entries of one frame apply
/// in file order. "down" / "move" / "up" drive the primary pointer (the left mouse button) at
/// x, y in logical pixels with the origin at the bottom-left corner. "key" presses and releases
/// a key within the frame, "keydown" / "keyup" do one half; keys by their names in Key's
/// declaration ("a", "0", "space", "left shift"), in any case. "pad", "paddown", "padup" do the
/// same for a gamepad button ("button": PadButton's names, "a", "dpad left") and "axis" moves a
/// stick ("axis": "leftx" or "lefty", "value": -1 .. 1).
class InputScript {
public:
    /// One event and the frame it applies at.
    struct Entry {
        /// Engine::frameCount() value; entries of frames already run apply at the next frame.
        unsigned long long frame = 0;
        /// Positions in logical pixels, origin bottom-left.
        InputEvent event;
    };

    /// Reads and checks a script file; throws DataError naming the file, the entry index and
    /// the problem (not a list, unknown type, missing or non-numeric field, negative frame,
    /// unknown key, frames out of order).
    static InputScript Load(const std::filesystem::path& file);
    /// Reads and checks a script's text; `file` names it in errors. Entries are taken one by
    /// one as they are parsed, so a script costs about its events, not a JSON tree of them.
    static InputScript Parse(std::string_view text, const std::string& file);

    /// Events in application order ("key" entries become a KeyDown and a KeyUp).
    const std::vector<Entry>& entries() const { return entries_; }
    /// True when there are no events.
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace bs
