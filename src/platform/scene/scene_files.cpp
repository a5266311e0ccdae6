#include "platform/scene/scene_files.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "platform/base/assets.h"
#include "platform/data/data_error.h"
#include "platform/data/json_file.h"
#include "platform/scene/object_builder.h"

namespace bs {
namespace {

// Absolute and without "." or ".." parts, so that two spellings of one file compare equal.
std::filesystem::path Normal(const std::filesystem::path& p) { return std::filesystem::absolute(p).lexically_normal(); }

bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::filesystem::path relative = file.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

std::string KindOf(const Json& j) {
    if (j.is_object()) return "an object";
    if (j.is_string()) return "a string";
    if (j.is_null()) return "null";
    return j.is_boolean() ? "a boolean" : "a number";
}

}  // namespace

// Walks the object lists of each file for include entries, reading each file they name once.
// Only the include entries are checked here: every other fault of the lists is left for the
// builder, which names it with the object it concerns.
class SceneFiles::Reader {
public:
    explicit Reader(SceneFiles& out) : out_(out), assets_(Normal(Assets::Root())) {}

    void Scene(const std::filesystem::path& file) {
        const std::filesystem::path path = Normal(file);
        const File& scene = Add(path, file.string());
        chain_.push_back({path, &scene});
        if (!scene.doc.is_object()) return;
        if (auto objects = scene.doc.find("objects"); objects != scene.doc.end()) List(*objects, scene, "", 1);
    }

private:
    struct Link {
        std::filesystem::path path;
        const File* file;
    };

    const File& Add(const std::filesystem::path& path, std::string name) {
        auto file = std::make_unique<File>(File{std::move(name), JsonFile::Read(path)});
        const File& ref = *file;
        out_.files_.push_back(std::move(file));
        read_.emplace(path, &ref);
        return ref;
    }

    // The entries of an object list whose objects sit `depth` levels deep under the scene.
    void List(const Json& list, const File& file, const std::string& parentPath, int depth) {
        // Deeper lists are refused by the builder before it looks at their entries.
        if (!list.is_array() || depth > ObjectBuilder::kMaxObjectDepth) return;
        for (const Json& entry : list) {
            if (IsInclude(entry)) {
                Include(entry, file, parentPath, depth);
                continue;
            }
            if (!entry.is_object()) continue;
            auto children = entry.find("children");
            if (children == entry.end()) continue;
            std::string name;
            if (auto n = entry.find("name"); n != entry.end() && n->is_string()) name = n->get<std::string>();
            List(*children, file, parentPath.empty() ? name : parentPath + "/" + name, depth + 1);
        }
    }

    void Include(const Json& entry, const File& from, const std::string& parentPath, int depth) {
        auto fail = [&](const std::string& what) { throw DataError::At(from.name, parentPath, "include", what); };
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "include") fail("an include entry holds \"include\" alone, not \"" + it.key() + "\"");
        const Json& value = *entry.find("include");
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            fail("expected the path of a file, relative to this one");
        const std::string written = value.get<std::string>();
        const std::filesystem::path relative(written);
        if (relative.is_absolute()) fail("\"" + written + "\" is an absolute path; write it relative to this file");
        const std::filesystem::path path = (chain_.back().path.parent_path() / relative).lexically_normal();
        // Named as the including file is named (relative to where the program runs, or absolute).
        const std::string name =
            (std::filesystem::path(from.name).parent_path() / relative).lexically_normal().string();
        if (!Inside(path, assets_)) fail("\"" + written + "\" lies outside the assets folder " + assets_.string());
        for (const Link& link : chain_)
            if (link.path == path) fail("\"" + written + "\" closes a loop of includes: " + Chain(name));
        if (static_cast<int>(chain_.size()) > kMaxIncludeDepth)
            fail("includes nested deeper than " + std::to_string(kMaxIncludeDepth) + " files: " + Chain(name));
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) fail("\"" + written + "\": there is no file " + name);

        // A file included in several places is read once and walked at each, for its own chain.
        auto known = read_.find(path);
        const File* file = known != read_.end() ? known->second : &Add(path, name);
        if (!file->doc.is_array())
            throw DataError::At(file->name, "", "",
                                "an included file must hold a list of objects, not " + KindOf(file->doc));
        out_.included_[&entry] = file;
        chain_.push_back({path, file});
        List(file->doc, *file, parentPath, depth);
        chain_.pop_back();
    }

    // "a.json -> b.json -> next".
    std::string Chain(const std::string& next) const {
        std::string text;
        for (const Link& link : chain_) text += link.file->name + " -> ";
        return text + next;
    }

    SceneFiles& out_;
    const std::filesystem::path assets_;
    std::map<std::filesystem::path, const File*> read_;
    std::vector<Link> chain_;  // the files being walked, the scene's first
};

SceneFiles SceneFiles::Read(const std::filesystem::path& file) {
    SceneFiles out;
    Reader(out).Scene(file);
    return out;
}

SceneFiles SceneFiles::Given(Json doc, std::string name) {
    SceneFiles out;
    out.files_.push_back(std::make_unique<File>(File{std::move(name), std::move(doc)}));
    return out;
}

const SceneFiles::File* SceneFiles::Included(const Json& entry) const {
    auto it = included_.find(&entry);
    return it == included_.end() ? nullptr : it->second;
}

}  // namespace bs
