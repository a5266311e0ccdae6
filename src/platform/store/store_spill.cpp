#include "platform/store/store_spill.h"

#include "platform/base/files.h"
#include "platform/data/json.h"

namespace bs::StoreSpill {

namespace {
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 0xf];
    }
    return out;
}

std::optional<std::string> Unhex(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() % 2) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}
}  // namespace

std::filesystem::path PathFor(const std::filesystem::path& store) { return store.string() + ".unsaved.json"; }

Result<void> Write(const std::filesystem::path& file, const StoreChanges& changes) {
    Json entries = Json::array();
    for (const auto& [key, value] : changes) {
        Json entry = {{"key", Hex(key)}};
        if (!value) entry["remove"] = true;
        else if (const long long* number = std::get_if<long long>(&*value)) entry["int"] = *number;
        else entry["str"] = Hex(std::get<std::string>(*value));
        entries.push_back(std::move(entry));
    }
    return Files::WriteAll(file, ToPrettyText(Json{{"unsaved", std::move(entries)}}) + "\n");
}

Result<StoreChanges> Read(const std::filesystem::path& file) {
    Result<std::string> text = Files::ReadAll(file);
    if (!text) return Error{"cannot read " + file.string()};
    Result<Json> doc = ParseJson(*text);
    if (!doc) return Error{file.string() + ": " + doc.error().message};
    if (!doc->is_object() || !(*doc)["unsaved"].is_array()) return Error{file.string() + ": no \"unsaved\" list"};
    StoreChanges changes;
    for (const Json& entry : (*doc)["unsaved"]) {
        std::optional<std::string> key = entry.is_object() ? Unhex(entry["key"]) : std::nullopt;
        std::optional<std::string> str = entry.is_object() && entry.contains("str") ? Unhex(entry["str"]) : std::nullopt;
        if (key && entry.contains("remove")) changes[*key] = std::nullopt;
        else if (key && entry.contains("int") && entry["int"].is_number_integer()) changes[*key] = StoreValue(entry["int"].get<long long>());
        else if (key && str) changes[*key] = StoreValue(*str);
        else return Error{file.string() + ": a broken entry " + ToCompactText(entry)};
    }
    return changes;
}

}  // namespace bs::StoreSpill
