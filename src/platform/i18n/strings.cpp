#include "platform/i18n/strings.h"

#include <algorithm>
#include <set>

#include "platform/base/log.h"
#include "platform/data/data_error.h"
#include "platform/i18n/language_choice.h"

namespace bs {

namespace {
const std::string kEmpty;
}

Strings::Strings(std::vector<StringTable> tables) : tables_(std::move(tables)) {
    auto fallback = std::find_if(tables_.begin(), tables_.end(),
                                 [](const StringTable& t) { return t.language() == kFallbackLanguage; });
    current_ = fallback == tables_.end() ? 0 : static_cast<size_t>(fallback - tables_.begin());
}

std::unique_ptr<Strings> Strings::Load(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) throw DataError(folder.string() + ": the string tables cannot be read: " + ec.message());
    if (files.empty()) throw DataError(folder.string() + ": no string table (<language>.json) found");
    std::sort(files.begin(), files.end());

    std::vector<StringTable> tables;
    std::set<std::string, std::less<>> keys;
    for (const auto& f : files) {
        tables.push_back(StringTable::Load(f));
        for (const auto& [key, text] : tables.back().entries()) keys.insert(key);
    }
    // The key set is the union of all tables and the code's keys, so a key added to one
    // language alone is named as missing from the others.
    for (const StringTable& t : tables)
        for (const std::string& key : keys)
            if (!t.Find(key)) {
                auto holder = std::find_if(tables.begin(), tables.end(), [&](const StringTable& o) { return o.Find(key); });
                throw DataError::At(t.file(), "", "strings." + key, "missing (" + holder->file() + " has it)");
            }
    return std::unique_ptr<Strings>(new Strings(std::move(tables)));
}

void Strings::CheckHolds(const std::vector<std::string_view>& keys) const {
    for (const StringTable& t : tables_)
        for (std::string_view key : keys)
            if (!t.Find(key)) throw DataError::At(t.file(), "", "strings." + std::string(key), "missing (the code shows it)");
}

Strings* Strings::instance() {
    Engine* engine = Engine::current();
    return engine ? engine->module<Strings>() : nullptr;
}

std::vector<std::string> Strings::languages() const {
    std::vector<std::string> out;
    for (const StringTable& t : tables_) out.push_back(t.language());
    return out;
}

bool Strings::Has(std::string_view language) const {
    return std::any_of(tables_.begin(), tables_.end(), [&](const StringTable& t) { return t.language() == language; });
}

void Strings::SetLanguage(std::string_view language) {
    for (size_t i = 0; i < tables_.size(); ++i)
        if (tables_[i].language() == language) {
            if (i != current_) ++revision_;
            current_ = i;
            return;
        }
    Log::Warning("no string table for the language \"" + std::string(language) + "\"; staying with " +
                 tables_[current_].language());
}

const std::string& Strings::Get(std::string_view key) {
    if (const std::string* text = tables_[current_].Find(key)) return *text;
    if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
        reported_.emplace_back(key);
        Log::Error("no text for the key \"" + std::string(key) + "\" in " + tables_[current_].file());
    }
    return kEmpty;
}

std::string Strings::Format(std::string_view key,
                            std::initializer_list<std::pair<std::string_view, std::string>> values) {
    std::string text = Get(key);
    for (const auto& [name, value] : values) {
        const std::string mark = "{" + std::string(name) + "}";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

std::string Strings::CheckKey(const std::string& key) {
    Strings* strings = instance();
    if (key.empty() || !strings || strings->tables_.front().Find(key)) return {};
    return "no text for the key \"" + key + "\" in " + strings->tables_.front().file();
}

std::string Strings::Text(std::string_view key) {
    Strings* s = instance();
    return s ? s->Get(key) : std::string(key);
}

}  // namespace bs
