// A batch of changes replaces the whole item in one setItem call, so it lands whole or not at
// all. Storage that is full, disabled (a private window) or throws reports "busy": the writer
// keeps the changes and tries again.
#include "platform/web/local_storage_backend.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/data/json.h"
#include "platform/web/inline_store_writer.h"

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

// Writes the item, or removes it when `text` is null. The browser's reason on failure (to
// free), null on success.
EM_JS(char*, bs_web_store_write, (const char* item, const char* text), {
    try {
        if (text) window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        else window.localStorage.removeItem(UTF8ToString(item));
        return 0;
    } catch (e) {
        var why = String(e);
        var size = lengthBytesUTF8(why) + 1;
        var p = _malloc(size);
        stringToUTF8(why, p, size);
        return p;
    }
});

std::string ItemOf(const std::filesystem::path& file) { return "brickshot/" + file.filename().string(); }

// The item's text; nullopt when there is none.
Result<std::optional<std::string>, StoreError> ReadItem(const std::string& item) {
    char* raw = nullptr;
    int found = bs_web_store_read(item.c_str(), &raw);
    if (found < 0) return StoreError{StoreError::Kind::failed, "local storage cannot be read"};
    if (found == 0) return std::optional<std::string>();
    std::string text(raw);
    std::free(raw);
    return std::optional<std::string>(std::move(text));
}

Result<void> WriteItem(const std::string& item, const std::string* text) {
    if (char* why = bs_web_store_write(item.c_str(), text ? text->c_str() : nullptr)) {
        Error error{why};
        std::free(why);
        return error;
    }
    return {};
}

Json ToJson(const StoreEntries& entries) {
    Json j = Json::object();
    for (const auto& [key, value] : entries) {
        if (auto* number = std::get_if<long long>(&value)) j[key] = *number;
        else j[key] = std::get<std::string>(value);
    }
    return j;
}

class LocalStorageFile : public StoreFile {
public:
    LocalStorageFile(std::string item, StoreEntries entries) : item_(std::move(item)), entries_(std::move(entries)) {}

    Result<void, StoreError> Write(const StoreChanges& changes) override {
        StoreEntries next = entries_;
        for (const auto& [key, value] : changes) {
            if (value) next[key] = *value;
            else next.erase(key);
        }
        // Strings may hold any bytes: invalid UTF-8 is replaced rather than failing the save.
        const std::string text = ToCompactText(ToJson(next));
        if (Result<void> written = WriteItem(item_, &text); !written)
            return StoreError{StoreError::Kind::busy, written.error().message};
        entries_ = std::move(next);
        return {};
    }

    uint64_t Sequence() const override { return 0; }

private:
    std::string item_;
    // What the item holds now: a batch is applied to a copy and written whole.
    StoreEntries entries_;
};

}  // namespace

Result<OpenedStore, StoreError> LocalStorageBackend::Open(const std::filesystem::path& file, StoreAccess) const {
    const std::string item = ItemOf(file);
    Result<std::optional<std::string>, StoreError> text = ReadItem(item);
    if (!text) return text.error();
    OpenedStore opened;
    if (*text) {
        Json parsed = Json::parse(**text, nullptr, false);
        if (!parsed.is_object()) return StoreError{StoreError::Kind::damaged, "the stored item is not a JSON object"};
        for (const auto& [key, value] : parsed.items()) {
            if (value.is_number_integer()) opened.entries[key] = value.get<long long>();
            else if (value.is_string()) opened.entries[key] = value.get<std::string>();
        }
    }
    opened.file = std::make_unique<LocalStorageFile>(item, opened.entries);
    return opened;
}

Result<std::string> LocalStorageBackend::MoveAside(const std::filesystem::path& file) const {
    const std::string item = ItemOf(file), aside = item + ".damaged";
    Result<std::optional<std::string>, StoreError> text = ReadItem(item);
    if (!text) return Error{text.error().message};
    if (*text) {
        if (Result<void> kept = WriteItem(aside, &**text); !kept) return kept.error();
    }
    if (Result<void> removed = WriteItem(item, nullptr); !removed) return removed.error();
    return aside;
}

RecoveredStore LocalStorageBackend::Recover(const std::filesystem::path&) const { return {}; }

std::unique_ptr<StoreWriter> LocalStorageBackend::MakeWriter(std::unique_ptr<StoreFile> file,
                                                             StoreWriterSettings settings) const {
    return std::make_unique<InlineStoreWriter>(std::move(file), std::move(settings.name), settings.closeWait);
}

}  // namespace bs
