/*
 * Reads a JSON list of timed input events into the entries that the input module plays back. Load
 * fetches the text and Parse checks it one entry at a time, using a short-lived reader that
 * fetches typed fields. The first problem ends the parse with a DataError naming the file and, for
 * a faulty entry, its index, so a script is either accepted whole or not at all.
 */
#include "platform/input/input_script.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "platform/base/files.h"
#include "platform/data/data_error.h"
#include "platform/data/json.h"
#include "platform/data/json_file.h"

namespace bs {

namespace {

// Made anew for each entry. It keeps references to the entry and the file name, so it must not
// outlive the callback that creates it.
class EntryReader {
public:
    EntryReader(const Json& entry, const std::string& file, size_t index) : entry_(entry), file_(file), index_(index) {}

    // Being noreturn, it lets callers use an iterator or optional right after the check that calls
    // Fail.
    [[noreturn]] void Fail(const std::string& what) const {
        throw DataError(file_ + ": entry " + std::to_string(index_) + ": " + what);
    }

    double Number(const char* field) const {
        auto it = entry_.find(field);
        if (it == entry_.end()) Fail(std::string("missing field \"") + field + "\"");
        if (!it->is_number()) Fail(std::string("field \"") + field + "\" must be a number");
        return it->get<double>();
    }

    // Positions are floats: a larger number would become infinity.
    float Coordinate(const char* field) const {
        const double x = Number(field);
        // Written as a negated comparison so that NaN would fail as well. A value such as 1e39 is
        // a valid double but stops here, before the cast.
        if (!(std::abs(x) <= static_cast<double>(std::numeric_limits<float>::max())))
            Fail("field \"" + std::string(field) + "\" is beyond the range of a float (about 3.4e38)");
        return static_cast<float>(x);
    }

    std::string String(const char* field) const {
        auto it = entry_.find(field);
        if (it == entry_.end()) Fail(std::string("missing field \"") + field + "\"");
        if (!it->is_string()) Fail(std::string("field \"") + field + "\" must be a string");
        return it->get<std::string>();
    }

    // Turns a misspelt or misplaced field into an error instead of silently ignoring it: a "key"
    // entry with an "x" is refused.
    void OnlyFields(std::initializer_list<std::string_view> allowed, const std::string& type) const {
        for (auto it = entry_.begin(); it != entry_.end(); ++it) {
            bool known = false;
            for (std::string_view a : allowed) known = known || it.key() == a;
            if (!known) Fail("unknown field \"" + it.key() + "\" for type \"" + type + "\"");
        }
    }

private:
    const Json& entry_;
    const std::string& file_;
    size_t index_;
};

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::string name = file.string();
    Result<std::string> text = Files::ReadAll(file);
    if (!text) throw DataError(name + ": cannot read the input script: " + text.error().message);
    return Parse(*text, name);
}

InputScript InputScript::Parse(std::string_view text, const std::string& file) {
    InputScript script;
    // Frames may repeat but not go back: 10, 10, 12 passes and 12, 10 fails.
    // InputModule::BeginFrame stops at the first entry still to come, so an earlier frame behind
    // it would be played late.
    unsigned long long previous = 0;
    // Entry by entry as the parser reads them: a long script never stands as a JSON tree.
    const bool list = JsonFile::ParseEach(text, file, [&](size_t i, const Json& entry) {
        EntryReader in(entry, file, i);
        if (!entry.is_object()) in.Fail("expected an object {\"frame\": ..., \"type\": ...}");

        // JSON numbers arrive as doubles, so 12.0 is accepted as 12 and 2.5 is refused. The sign
        // and size checks must precede the cast, which is undefined for values the integer type
        // cannot hold; 1e15 itself still passes.
        double frameValue = in.Number("frame");
        if (frameValue < 0) in.Fail("field \"frame\" is negative");
        if (frameValue != std::floor(frameValue)) in.Fail("field \"frame\" must be a whole number");
        if (frameValue > 1e15) in.Fail("field \"frame\" is too large");
        auto frame = static_cast<unsigned long long>(frameValue);
        if (frame < previous)
            in.Fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(previous) +
                    "; entries must be in frame order");
        previous = frame;

        std::string type = in.String("type");
        if (type == "down" || type == "move" || type == "up") {
            in.OnlyFields({"frame", "type", "x", "y"}, type);
            Vector2 p{in.Coordinate("x"), in.Coordinate("y")};
            // Scripted pointer events carry no button, so they act as the left mouse button, id 0.
            InputEvent e = type == "down" ? InputEvent::MouseDown(p)
                           : type == "up" ? InputEvent::MouseUp(p)
                                          : InputEvent::MouseMove(p);
            script.entries_.push_back({frame, e});
        } else if (type == "key" || type == "keydown" || type == "keyup") {
            in.OnlyFields({"frame", "type", "key"}, type);
            std::string name = in.String("key");
            std::optional<Key> key = ParseInputName<Key>(name);
            if (!key) in.Fail("unknown key \"" + name + "\"");
            // "key" passes both tests and gives two entries in the same frame. Down must come
            // first: an up for a key not held is ignored, and the down after it would leave the
            // key held.
            if (type != "keyup") script.entries_.push_back({frame, InputEvent::KeyDown(*key)});
            if (type != "keydown") script.entries_.push_back({frame, InputEvent::KeyUp(*key)});
        } else if (type == "pad" || type == "paddown" || type == "padup") {
            in.OnlyFields({"frame", "type", "button"}, type);
            std::string name = in.String("button");
            std::optional<PadButton> button = ParseInputName<PadButton>(name);
            if (!button) in.Fail("unknown pad button \"" + name + "\"");
            // The same pairing as for keys. The event keeps the default pad id 0 and no PadAdded
            // is produced, so a scripted press does not raise padCount.
            if (type != "padup") script.entries_.push_back({frame, InputEvent::Pad(*button, true)});
            if (type != "paddown") script.entries_.push_back({frame, InputEvent::Pad(*button, false)});
        } else if (type == "axis") {
            in.OnlyFields({"frame", "type", "axis", "value"}, type);
            std::string name = in.String("axis");
            std::optional<PadAxis> axis = ParseInputName<PadAxis>(name);
            if (!axis) in.Fail("unknown pad axis \"" + name + "\" (leftx or lefty)");
            double value = in.Number("value");
            // Both ends are allowed. An excessive value is an error here, whereas the input module
            // would clamp it.
            if (!(value >= -1 && value <= 1)) in.Fail("field \"value\" must be within -1 .. 1");
            script.entries_.push_back({frame, InputEvent::PadAxisAt(*axis, static_cast<float>(value))});
        } else {
            in.Fail("unknown type \"" + type + "\" (expected down, move, up, key, keydown, keyup, pad, paddown, padup or axis)");
        }
    });
    // Reached with false when the top level is not a list, so no single entry can be named.
    if (!list) throw DataError(file + ": expected a list of events, [{\"frame\": 1, \"type\": \"down\", ...}]");
    // The entries stay as they are from here on, so spare capacity left by the growing vector can
    // be given back.
    script.entries_.shrink_to_fit();
    return script;
}

}  // namespace bs
