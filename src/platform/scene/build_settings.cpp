/*
 * Fills a BuildSettings from a JSON object, changing only what the document mentions. Load reads
 * the file and passes the result to FromJson, which checks each known key as it meets it and
 * throws a DataError naming the field at the first bad value. Unrecognised keys are kept as raw
 * JSON in extra. Layer names used in collision pairs are resolved last, through LayerIndex.
 */
#include "platform/scene/build_settings.h"

#include "platform/data/data_error.h"
#include "platform/scene/object_builder.h"

namespace bs {

// Exact match; with duplicate names the lowest index wins, and -1 means not found.
int BuildSettings::LayerIndex(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == layerName) return static_cast<int>(i);
    return -1;
}

BuildSettings BuildSettings::Load(const std::filesystem::path& file) {
    return FromJson(ObjectBuilder::ReadJsonFile(file), file.string());
}

BuildSettings BuildSettings::FromJson(const Json& doc, const std::string& f) {
    if (!doc.is_object()) throw DataError::At(f, "", "", "expected an object");
    BuildSettings s;
    // Always throws, which the code after each check relies on: the get calls there assume the
    // type has been confirmed.
    auto fail = [&](const char* field, const std::string& what) { throw DataError::At(f, "", field, what); };
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "scenes") {
            if (!v.is_array()) fail("scenes", "expected a list of scene files");
            for (const auto& e : v) {
                if (!e.is_string()) fail("scenes", "expected a list of scene files");
                s.scenes.push_back(e.get<std::string>());
            }
        } else if (key == "layers") {
            if (!v.is_array() || v.empty()) fail("layers", "expected a list of layer names");
            // A given list replaces the layers already present instead of extending them, and a
            // name's position in it becomes its layer index.
            s.layers.clear();
            for (const auto& e : v) {
                if (!e.is_string()) fail("layers", "expected a list of layer names");
                s.layers.push_back(e.get<std::string>());
            }
        } else if (key == "ignoredCollisions") {
            if (!v.is_array()) fail("ignoredCollisions", "expected a list of [layer, layer] pairs");
            for (const auto& e : v) {
                if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string())
                    fail("ignoredCollisions", "expected a list of [layer, layer] pairs");
                s.ignoredCollisions.emplace_back(e[0].get<std::string>(), e[1].get<std::string>());
            }
        } else if (key == "fixedDeltaTime") {
            // Shorter steps cost more than a frame has; longer ones let balls pass through bricks.
            if (!v.is_number() || !(v.get<double>() >= kMinFixedDeltaTime && v.get<double>() <= kMaxFixedDeltaTime))
                fail("fixedDeltaTime", "expected seconds per physics step from 0.001 to 0.05, not " + ToCompactText(v));
            s.fixedDeltaTime = v.get<float>();
        } else {
            s.extra[key] = v;
        }
    }
    // Runs after the loop because "ignoredCollisions" may be visited before "layers"; checking
    // earlier could compare names with a list about to be replaced.
    for (const auto& [a, b] : s.ignoredCollisions)
        for (const std::string* name : {&a, &b})
            if (s.LayerIndex(*name) < 0) fail("ignoredCollisions", "unknown layer \"" + *name + "\"");
    return s;
}

}  // namespace bs
