// A batch of changes replaces the whole item in one setItem call, so it lands whole or not at
// all. Storage that is full, disabled (a private window) or throws reports "busy": the writer
// keeps the changes and tries again.
//
// Only one tab of the browser runs the game at a time (host.js holds a Web Lock for it), but a
// browser without Web Locks, a page of an older build or the moment one tab takes the game from
// another can still leave two tabs with a copy each. So a batch is written only over the item
// this tab last read or wrote: an item changed since holds another tab's newer saves, which the
// copy here would undo. The page is told instead, and starts again from what the item holds.
#include "platform/web/local_storage_backend.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/web/inline_store_writer.h"

namespace bs {

namespace {

// 1: found (text in *out), 0: no such item, -1: local storage cannot be read (the browser's
// reason in *out). *out is to free.
EM_JS(int, bs_web_store_read, (const char* item, char** out), {
    var found = 1, text;
    try {
        text = window.localStorage.getItem(UTF8ToString(item));
        if (text === null) return 0;
    } catch (e) {
        found = -1;
        text = String(e);
    }
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    HEAPU32[out >> 2] = p;
    return found;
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

EM_JS(void, bs_web_store_changed, (), {
    try {
        window.brickshotHost.storeChanged();
    } catch (e) {
        console.warn("brickshot: the page's storeChanged failed (" + e + ")");
    }
});

std::string ItemOf(const std::filesystem::path& file) { return "brickshot/" + file.filename().string(); }

// The item's text; nullopt when there is none.
Result<std::optional<std::string>, StoreError> ReadItem(const std::string& item) {
    char* raw = nullptr;
    const int found = bs_web_store_read(item.c_str(), &raw);
    if (found == 0) return std::optional<std::string>();
    std::string text(raw);
    std::free(raw);
    if (found < 0) return StoreError{StoreError::Kind::failed, "local storage cannot be read: " + text};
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
    LocalStorageFile(std::string item, StoreEntries entries, std::optional<std::string> text)
        : item_(std::move(item)), entries_(std::move(entries)), text_(std::move(text)) {}

    Result<void, StoreError> Write(const StoreChanges& changes) override {
        Result<std::optional<std::string>, StoreError> now = ReadItem(item_);
        if (!now) return StoreError{StoreError::Kind::busy, now.error().message};
        if (*now != text_) {
            if (!toldPage_) {
                Log::Warning("store " + item_ + ": another tab of this browser has saved since this one read it; "
                             "this tab's changes would undo those, so they are dropped and the page starts again");
                bs_web_store_changed();
            }
            toldPage_ = true;
            return StoreError{StoreError::Kind::busy, "another tab has saved since this one read the store"};
        }
        StoreEntries next = entries_;
        for (const auto& [key, value] : changes) {
            if (value) next[key] = *value;
            else next.erase(key);
        }
        // Strings may hold any bytes: invalid UTF-8 is replaced rather than failing the save.
        std::string text = ToCompactText(ToJson(next));
        if (Result<void> written = WriteItem(item_, &text); !written)
            return StoreError{StoreError::Kind::busy, written.error().message};
        entries_ = std::move(next);
        text_ = std::move(text);
        return {};
    }

    uint64_t Sequence() const override { return 0; }

private:
    std::string item_;
    // What the item holds now: a batch is applied to a copy and written whole.
    StoreEntries entries_;
    // The item's text as this tab last read or wrote it; nullopt when there was none.
    std::optional<std::string> text_;
    bool toldPage_ = false;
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
    opened.file = std::make_unique<LocalStorageFile>(item, opened.entries, std::move(*text));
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
