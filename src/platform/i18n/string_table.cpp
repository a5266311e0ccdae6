#include "platform/i18n/string_table.h"

#include "platform/data/data_error.h"
#include "platform/data/json.h"
#include "platform/data/json_file.h"

namespace bs {

StringTable StringTable::Load(const std::filesystem::path& file) {
    StringTable t;
    t.file_ = file.string();
    Json doc = JsonFile::Read(file);
    if (!doc.is_object()) throw DataError::At(t.file_, "", "", "expected an object with language, name and strings");
    auto text = [&](const char* field) {
        auto it = doc.find(field);
        if (it == doc.end() || !it->is_string() || it->get<std::string>().empty())
            throw DataError::At(t.file_, "", field, "expected a non-empty string");
        return it->get<std::string>();
    };
    t.language_ = text("language");
    t.name_ = text("name");
    if (t.language_ != file.stem().string())
        throw DataError::At(t.file_, "", "language",
                            "\"" + t.language_ + "\" is not the file's name; the file must be " + t.language_ + ".json");
    auto strings = doc.find("strings");
    if (strings == doc.end() || !strings->is_object())
        throw DataError::At(t.file_, "", "strings", "expected an object of key to text");
    for (auto it = strings->begin(); it != strings->end(); ++it) {
        if (!it.value().is_string())
            throw DataError::At(t.file_, "", "strings." + it.key(), "expected a text (a string)");
        t.entries_.emplace(it.key(), it.value().get<std::string>());
    }
    return t;
}

const std::string* StringTable::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace bs
