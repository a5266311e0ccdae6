#pragma once
// A scene's data: its file and the files it includes, read and checked before any object is built.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/json.h"

namespace bs {

/// The parsed files of one scene. An entry of an object list (the scene's "objects", an
/// object's "children") may be {"include": "PATH"}: the objects listed by that file (a JSON list
/// of objects, which may include further files) stand in its place, in order. PATH is relative
/// to the including file and stays inside the assets folder. Reading is pure file work, so a
/// background load does it off the main thread; ObjectBuilder::BuildScene turns it into objects.
class SceneFiles {
public:
    /// Files an include chain may pass through below the scene's own.
    static constexpr int kMaxIncludeDepth = 16;

    /// One parsed file, named as messages name it.
    struct File {
        std::string name;
        Json doc;
    };

    /// Reads `file` and every file its include entries reach. Throws DataError naming the file
    /// (and object path) at fault: an unreadable or malformed file, an include path that is
    /// absolute or leads out of the assets folder, a file that does not exist, holds no list of
    /// objects, includes itself (directly or not) or ends a chain deeper than kMaxIncludeDepth.
    static SceneFiles Read(const std::filesystem::path& file);
    /// A scene document read from no file (tests, the fuzz target): it reaches no other file,
    /// and the builder refuses its include entries.
    static SceneFiles Given(Json doc, std::string name);

    /// The scene file's own document and name.
    const File& scene() const { return *files_.front(); }
    /// The file an include entry of one of these documents stands for; null for an entry that
    /// was not read as an include (every entry of a Given document).
    const File* Included(const Json& entry) const;
    /// True when `entry` of an object list is an include entry.
    static bool IsInclude(const Json& entry) { return entry.is_object() && entry.contains("include"); }

private:
    class Reader;
    SceneFiles() = default;
    // Held by pointer: include entries are looked up by address, which must not move.
    std::vector<std::unique_ptr<File>> files_;
    std::unordered_map<const Json*, const File*> included_;
};

}  // namespace bs
