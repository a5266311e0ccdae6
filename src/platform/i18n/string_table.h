#pragma once
// One language's words: a file under assets/strings/ mapping keys to UTF-8 texts.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace bs {

/// A string table as read from `assets/strings/<language>.json`:
///
///     {"language": "en", "name": "English",
///      "strings": {"menu.play": "Play", "video.secondsLeft": "Reward in {seconds} s"}}
///
/// `language` is the code the file is named after, `name` the language's own name (what the
/// language choice shows), `strings` every text of that language by key; a text may hold
/// `{name}` placeholders (Strings::Format) and "\n" line breaks.
class StringTable {
public:
    /// Reads and checks a table; throws DataError naming the file and the field (not an object,
    /// a code that is not the file's name, an empty name, a text that is not a string).
    static StringTable Load(const std::filesystem::path& file);

    /// The language code ("zh", "en"), the file's name without ".json".
    const std::string& language() const { return language_; }
    /// The language's own name ("中文", "English").
    const std::string& name() const { return name_; }
    /// The file it was read from, as the errors name it.
    const std::string& file() const { return file_; }
    /// Key → text, ordered by key.
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }
    /// The text of `key`, or null when the table lacks it.
    const std::string* Find(std::string_view key) const;

private:
    std::string language_, name_, file_;
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace bs
