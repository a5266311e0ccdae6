#pragma once
// The words the player sees, in the language chosen: the string tables and the lookup.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/i18n/string_key.h"
#include "platform/i18n/string_table.h"
#include "platform/scene/engine.h"

namespace bs {

/// The engine module holding every language's table and the language in use. Texts are looked
/// up by key at the moment they are shown, so a change of language shows at the next frame.
class Strings : public EngineModule {
public:
    /// Reads every `*.json` of `folder` (one table per language) and checks them as a whole:
    /// every key of any table is in every table. Throws DataError naming the table and the key
    /// (or the folder when it holds no table).
    static std::unique_ptr<Strings> Load(const std::filesystem::path& folder);
    /// Throws DataError naming the first table and key when a table lacks one of `keys` (the
    /// start-up passes StringKey::All(), the keys the code shows).
    void CheckHolds(const std::vector<std::string_view>& keys) const;
    /// The module of the running engine, or null when there is none.
    static Strings* instance();

    /// The tables, by language code.
    const std::vector<StringTable>& tables() const { return tables_; }
    /// The language codes shipped, in code order ("en", "zh").
    std::vector<std::string> languages() const;
    /// True when a table of that code exists.
    bool Has(std::string_view language) const;
    /// The language in use.
    const std::string& language() const { return tables_[current_].language(); }
    /// Switches the language; an unknown code is logged and changes nothing.
    void SetLanguage(std::string_view language);
    /// Grows with every change of language (for code that caches a looked-up text).
    unsigned revision() const { return revision_; }

    /// The text of `key` in the language in use. A key no table holds is logged once as an
    /// error and reads as an empty text: the player never sees a raw key.
    const std::string& Get(std::string_view key);
    /// Get(key) with each `{name}` replaced by its value.
    std::string Format(std::string_view key, std::initializer_list<std::pair<std::string_view, std::string>> values);

    /// A field check for data that names a key: an error text when the running program's
    /// tables lack it, empty when they hold it, when `key` is empty or when there are no tables
    /// (a test of a part that runs without them).
    static std::string CheckKey(const std::string& key);
    /// Get(key) of the running engine's module; without a module the key itself (tests of
    /// parts that run without tables).
    static std::string Text(std::string_view key);

private:
    explicit Strings(std::vector<StringTable> tables);
    std::vector<StringTable> tables_;
    size_t current_ = 0;
    unsigned revision_ = 0;
    std::vector<std::string> reported_;
};

}  // namespace bs
