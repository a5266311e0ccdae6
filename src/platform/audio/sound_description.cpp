#include "platform/audio/sound_description.h"

#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

#include "platform/base/files.h"
#include "platform/data/data_error.h"
#include "platform/data/json.h"
#include "platform/data/json_file.h"
#include "platform/scene/build_settings.h"

namespace bs {

namespace {

constexpr float kMaxFrequency = 20000;
constexpr std::array<std::pair<std::string_view, Wave>, 5> kWaves{{
    {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
    {"noise", Wave::Noise}}};

std::string Seconds(float s) {
    std::ostringstream out;
    out << s << " s";
    return out.str();
}

class NoteReader {
public:
    NoteReader(const Json& note, const std::string& file, std::string prefix)
        : note_(note), file_(file), prefix_(std::move(prefix)) {}

    [[noreturn]] void Fail(std::string_view field, const std::string& what) const {
        std::string name = prefix_ + std::string(field);
        if (field.empty() && !name.empty()) name.pop_back();  // "notes[1]." names the note itself
        throw DataError::At(file_, "", name, what);
    }

    SoundNote Read() const {
        if (!note_.is_object()) Fail("", "expected a note {\"wave\": ..., \"frequency\": ..., \"duration\": ...}");
        for (auto it = note_.begin(); it != note_.end(); ++it) {
            static constexpr std::array<std::string_view, 7> kFields{"wave",   "frequency", "frequencyEnd", "duration",
                                                                     "volume", "attack",    "release"};
            bool known = false;
            for (std::string_view f : kFields) known = known || it.key() == f;
            if (!known) Fail(it.key(), "unknown field");
        }
        SoundNote n;
        n.wave = ReadWave();
        bool needsFrequency = n.wave != Wave::Noise;
        n.frequency = Number("frequency", needsFrequency, 0);
        if (needsFrequency || note_.contains("frequency")) CheckFrequency("frequency", n.frequency);
        n.frequencyEnd = Number("frequencyEnd", false, n.frequency);
        if (note_.contains("frequencyEnd")) {
            CheckFrequency("frequencyEnd", n.frequencyEnd);
            if (!note_.contains("frequency")) Fail("frequencyEnd", "needs \"frequency\" to sweep from");
        }
        n.duration = Number("duration", true, 0);
        if (!(n.duration > 0 && n.duration <= SoundDescription::kMaxDuration))
            Fail("duration", "must be above 0 and at most 10 seconds, not " + Seconds(n.duration));
        n.volume = Number("volume", false, 1);
        if (!(n.volume >= 0 && n.volume <= 1)) Fail("volume", "must be between 0 and 1");
        n.attack = Number("attack", false, 0);
        n.release = Number("release", false, 0);
        if (!(n.attack >= 0)) Fail("attack", "must not be negative");
        if (!(n.release >= 0)) Fail("release", "must not be negative");
        if (n.attack + n.release > n.duration + 1e-6f)
            Fail("release", "attack + release (" + Seconds(n.attack + n.release) + ") is longer than the duration (" +
                                Seconds(n.duration) + ")");
        return n;
    }

private:
    Wave ReadWave() const {
        auto it = note_.find("wave");
        if (it == note_.end()) Fail("wave", "missing (sine, square, triangle, saw or noise)");
        if (!it->is_string()) Fail("wave", "expected a string");
        std::string name = it->get<std::string>();
        for (const auto& [waveName, wave] : kWaves)
            if (waveName == name) return wave;
        Fail("wave", "unknown wave \"" + name + "\" (expected sine, square, triangle, saw or noise)");
    }

    float Number(std::string_view field, bool required, float fallback) const {
        auto it = note_.find(field);
        if (it == note_.end()) {
            if (required) Fail(field, "missing");
            return fallback;
        }
        if (!it->is_number()) Fail(field, "expected a number");
        const double x = it->get<double>();
        if (!(std::abs(x) <= static_cast<double>(std::numeric_limits<float>::max())))
            Fail(field, "the number " + ToCompactText(*it) + " is beyond the range of a float (about 3.4e38)");
        return static_cast<float>(x);
    }

    void CheckFrequency(std::string_view field, float hz) const {
        if (!(hz > 0 && hz <= kMaxFrequency)) Fail(field, "must be above 0 and at most 20000 Hz");
    }

    const Json& note_;
    const std::string& file_;
    std::string prefix_;
};

}  // namespace

float SoundDescription::duration() const {
    float total = 0;
    for (const SoundNote& n : notes) total += n.duration;
    return total;
}

SoundDescription SoundDescription::Parse(const Json& doc, const std::string& file) {
    if (!doc.is_object()) throw DataError(file + ": expected a note object or {\"notes\": [...]}");
    SoundDescription d;
    auto notes = doc.find("notes");
    if (notes == doc.end()) {
        d.notes.push_back(NoteReader(doc, file, "").Read());
        return d;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "notes") throw DataError::At(file, "", it.key(), "unknown field beside \"notes\"");
    if (!notes->is_array()) throw DataError::At(file, "", "notes", "expected a list of notes");
    if (notes->empty()) throw DataError::At(file, "", "notes", "is empty");
    for (size_t i = 0; i < notes->size(); ++i)
        d.notes.push_back(NoteReader((*notes)[i], file, "notes[" + std::to_string(i) + "].").Read());
    if (d.duration() > kMaxDuration + 1e-6f)
        throw DataError::At(file, "", "notes", "the notes last " + Seconds(d.duration()) + "; at most 10 seconds");
    return d;
}

SoundDescription SoundDescription::Load(const std::filesystem::path& file) {
    std::string name = file.string();
    Result<std::string> text = Files::ReadAll(file);
    if (!text) throw DataError(name + ": no such sound description (or it cannot be read): " + text.error().message);
    return Parse(JsonFile::Parse(*text, name), name);
}

std::filesystem::path SoundDescription::PathOf(const std::string& clip) {
    return Assets::Path("sounds/" + clip + ".json");
}

SoundDescription SoundDescription::Find(const std::string& clip) { return Load(PathOf(clip)); }

}  // namespace bs
