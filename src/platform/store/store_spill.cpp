#include "platform/store/store_spill.h"

#include "platform/base/files.h"
#include "platform/base/log.h"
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

Result<void> Write(const std::filesystem::path& file, const Contents& contents) {
    Json entries = Json::array();
    for (const auto& [key, value] : contents.changes) {
        Json entry = {{"key", Hex(key)}};
        if (!value) entry["remove"] = true;
        else if (const long long* number = std::get_if<long long>(&*value)) entry["int"] = *number;
        else entry["str"] = Hex(std::get<std::string>(*value));
        entries.push_back(std::move(entry));
    }
    Json doc = {{"sequence", contents.sequence}, {"unsaved", std::move(entries)}};
    return Files::WriteAll(file, ToPrettyText(doc) + "\n");
}

Result<Contents> Parse(std::string_view text, const std::string& name) {
    Result<Json> doc = ParseJson(text);
    if (!doc) return Error{name + ": " + doc.error().message};
    if (!doc->is_object() || !(*doc)["unsaved"].is_array()) return Error{name + ": no \"unsaved\" list"};
    Contents contents;
    // Files written before the sequence was kept have none.
    if (doc->contains("sequence")) {
        const Json& sequence = (*doc)["sequence"];
        if (!sequence.is_number_unsigned()) return Error{name + ": \"sequence\" is not a whole number of at least 0"};
        contents.sequence = sequence.get<uint64_t>();
    }
    for (const Json& entry : (*doc)["unsaved"]) {
        // Looked up with find: a member the file lacks must not be read through operator[].
        auto member = [&entry](const char* field) -> const Json* {
            if (!entry.is_object()) return nullptr;
            auto it = entry.find(field);
            return it == entry.end() ? nullptr : &*it;
        };
        const Json *keyText = member("key"), *strText = member("str"), *number = member("int");
        std::optional<std::string> key = keyText ? Unhex(*keyText) : std::nullopt;
        std::optional<std::string> str = strText ? Unhex(*strText) : std::nullopt;
        if (key && member("remove")) contents.changes[*key] = std::nullopt;
        else if (key && number && number->is_number_integer()) contents.changes[*key] = StoreValue(number->get<long long>());
        else if (key && str) contents.changes[*key] = StoreValue(*str);
        else return Error{name + ": a broken entry " + Log::Excerpt(ToCompactText(entry))};
    }
    return contents;
}

Result<Contents> Read(const std::filesystem::path& file) {
    Result<std::string> text = Files::ReadAll(file);
    if (!text) return Error{"cannot read " + file.string() + ": " + text.error().message};
    return Parse(*text, file.string());
}

}  // namespace bs::StoreSpill
