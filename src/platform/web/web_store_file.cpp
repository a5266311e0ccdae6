// The store's file in the browser build: one item of the page's local storage holding every
// entry as a JSON object ({"KEY": 12, "NAME": "text"}). A batch of changes replaces the whole
// item in one setItem call, so it lands whole or not at all. Storage that is full, disabled
// (a private window) or throws reports "busy": the writer keeps the changes and tries again.
#include "platform/store/store_file.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/base/log.h"
#include "platform/data/json.h"

namespace bs {

namespace {

// 1: found (text in *out, to free), 0: no such item, -1: local storage cannot be reached.
EM_JS(int, bs_web_store_read, (const char* item, char** out), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(item));
        if (text === null) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var p = _malloc(size);
        stringToUTF8(text, p, size);
        HEAPU32[out >> 2] = p;
        return 1;
    } catch (e) {
        console.warn("brickshot: local storage cannot be read (" + e + "); the game runs without saved values");
        return -1;
    }
});

// The browser's reason on failure (to free), null on success.
EM_JS(char*, bs_web_store_write, (const char* item, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        return 0;
    } catch (e) {
        var why = String(e);
        var size = lengthBytesUTF8(why) + 1;
        var p = _malloc(size);
        stringToUTF8(why, p, size);
        return p;
    }
});

Json ToJson(const StoreEntries& entries) {
    Json j = Json::object();
    for (const auto& [key, value] : entries) {
        if (auto* number = std::get_if<long long>(&value)) j[key] = *number;
        else j[key] = std::get<std::string>(value);
    }
    return j;
}

}  // namespace

struct StoreFile::Connection {
    std::string item;
    // What the item holds now: a batch is applied to a copy and written whole.
    StoreEntries entries;
};

std::unique_ptr<StoreFile> StoreFile::Open(const std::filesystem::path& file, Access, StoreEntries& entries,
                                           Status& status) {
    auto connection = std::make_unique<Connection>();
    connection->item = "brickshot/" + file.filename().string();
    char* raw = nullptr;
    int found = bs_web_store_read(connection->item.c_str(), &raw);
    if (found < 0) {
        status = {Status::Kind::failed, "local storage cannot be read"};
        return nullptr;
    }
    if (found > 0) {
        std::string text(raw);
        std::free(raw);
        Json parsed = Json::parse(text, nullptr, false);
        if (!parsed.is_object()) {
            status = {Status::Kind::damaged, "the stored item is not a JSON object"};
            // Kept beside it for a look, as the desktop store keeps a damaged file.
            std::string aside = connection->item + ".damaged";
            if (char* why = bs_web_store_write(aside.c_str(), text.c_str())) std::free(why);
            std::string empty = "{}";
            if (char* why = bs_web_store_write(connection->item.c_str(), empty.c_str())) std::free(why);
            return nullptr;
        }
        for (const auto& [key, value] : parsed.items()) {
            if (value.is_number_integer()) connection->entries[key] = value.get<long long>();
            else if (value.is_string()) connection->entries[key] = value.get<std::string>();
        }
    }
    entries = connection->entries;
    status = {};
    return std::unique_ptr<StoreFile>(new StoreFile(std::move(connection)));
}

StoreFile::StoreFile(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

StoreFile::~StoreFile() = default;

StoreFile::Status StoreFile::Write(const StoreChanges& changes) {
    StoreEntries next = connection_->entries;
    for (const auto& [key, value] : changes) {
        if (value) next[key] = *value;
        else next.erase(key);
    }
    // Strings may hold any bytes: invalid UTF-8 is replaced rather than failing the save.
    std::string text = ToCompactText(ToJson(next));
    if (char* why = bs_web_store_write(connection_->item.c_str(), text.c_str())) {
        Status status{Status::Kind::busy, why};
        std::free(why);
        return status;
    }
    connection_->entries = std::move(next);
    return {};
}

}  // namespace bs
