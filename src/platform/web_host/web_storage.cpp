// The key-value store of the browser build: every entry lives in one item of the page's local
// storage, as a JSON object, so one write replaces all of it or none of it. The entries are
// read once at start and kept in memory; a write the browser refuses (storage full, disabled
// in a private window, or throwing) is reported on the console and tried again with the next
// change, so the game runs on and what was stored before stays as it was.
#include "platform/storage.h"

#include <emscripten.h>

#include <climits>
#include <cstdlib>
#include <map>

#include "platform/json.h"
#include "platform/log.h"

namespace bs {
namespace fs = std::filesystem;

namespace {
constexpr const char* kItem = "brickshot/store";

// Null when the item is missing or local storage cannot be reached; free() the result.
EM_JS(char*, bs_web_storage_read, (const char* item), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(item));
        if (text === null) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        console.warn("brickshot: local storage cannot be read (" + e + "); nothing is kept after this page");
        return 0;
    }
});

EM_JS(int, bs_web_storage_write, (const char* item, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        return 1;
    } catch (e) {
        console.warn("brickshot: local storage refused a save (" + e + "); kept for the next try");
        return 0;
    }
});
}  // namespace

struct Storage::Connection {
    Json entries = Json::object();
    bool unsaved = false;  // the last write was refused

    void Save() {
        // Strings may hold any bytes: invalid UTF-8 is replaced rather than failing the save.
        std::string text = ToCompactText(entries);
        bool ok = bs_web_storage_write(kItem, text.c_str()) != 0;
        if (ok && unsaved) Log::Info("local storage accepts saves again");
        unsaved = !ok;
    }
};

std::unique_ptr<Storage> Storage::Open(const fs::path& file) {
    auto connection = std::make_unique<Connection>();
    if (char* raw = bs_web_storage_read(kItem)) {
        std::string text(raw);
        std::free(raw);
        Json parsed = Json::parse(text, nullptr, false);
        if (parsed.is_object()) {
            for (auto& [key, value] : parsed.items()) {
                if (value.is_number_integer() || value.is_string()) connection->entries[key] = value;
            }
        } else {
            // Kept beside it, as the desktop store keeps a damaged file.
            std::string aside = std::string(kItem) + ".damaged";
            bs_web_storage_write(aside.c_str(), text.c_str());
            Log::Warning("the stored values in local storage are damaged; kept as " + aside +
                         ", starting an empty store");
        }
    }
    return std::unique_ptr<Storage>(new Storage(file, std::move(connection)));
}

Storage::Storage(fs::path file, std::unique_ptr<Connection> connection)
    : file_(std::move(file)), connection_(std::move(connection)) {}

Storage::~Storage() = default;

void Storage::ReportError(std::string_view action, std::string_view key) const {
    Log::Error("local storage: cannot " + std::string(action) + " \"" + std::string(key) + "\"");
}

int Storage::GetInt(std::string_view key, int defaultValue) const {
    auto it = connection_->entries.find(std::string(key));
    if (it == connection_->entries.end() || !it->is_number_integer()) return defaultValue;
    long long value = it->get<long long>();
    return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : defaultValue;
}

std::string Storage::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = connection_->entries.find(std::string(key));
    if (it == connection_->entries.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

bool Storage::HasKey(std::string_view key) const { return connection_->entries.contains(std::string(key)); }

void Storage::SetInt(std::string_view key, int value) { Set(key, value); }

void Storage::SetString(std::string_view key, std::string_view value) { Set(key, value); }

void Storage::Set(std::string_view key, std::variant<int, std::string_view> value) {
    Json& slot = connection_->entries[std::string(key)];
    if (auto* number = std::get_if<int>(&value)) slot = *number;
    else slot = std::string(std::get<std::string_view>(value));
    connection_->Save();
}

void Storage::DeleteKey(std::string_view key) {
    if (connection_->entries.erase(std::string(key)) > 0) connection_->Save();
}

Json Storage::AllAsJson() const {
    std::map<std::string, Json> sorted;
    for (const auto& [key, value] : connection_->entries.items()) sorted.emplace(key, value);
    Json out = Json::object();
    for (auto& [key, value] : sorted) out[key] = value;
    return out;
}

}  // namespace bs
