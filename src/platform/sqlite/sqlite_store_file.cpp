#include "platform/sqlite/sqlite_store_file.h"

#include "platform/base/log.h"

#include <sqlite3.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include <sys/statvfs.h>

namespace bs {
namespace fs = std::filesystem;

namespace {
// One typed column per kind keeps the file readable with the sqlite3 tool; exactly one is set.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, "
    "int_value INTEGER, "
    "str_value TEXT, "
    "CHECK ((int_value IS NULL) <> (str_value IS NULL)))";

// What another program may hold for a moment; readers wait this long inside each call.
constexpr int kBusyTimeoutMs = 100;

// The log is copied into the store and begun again from its start once it holds this many
// pages, rather than SQLite's 1,000 (4 MB), which a game at speed writes in a minute: a turn
// writes about five pages (the records, the kept run, the header), so the log stays near
// 80 KiB, and saving goes on in the room it already has on a disk that fills up meanwhile.
// bench/store_bench: about 200 µs a batch with 16 pages as with 1,000 (the log's peak 80 KiB
// instead of 4 MiB); four, a checkpoint after every batch, take twice as long.
constexpr int kCheckpointPages = 16;
// A log one large batch grew beyond this is cut back to it when it begins again; below it, the
// log keeps its room.
constexpr int kLogKeptBytes = 128 * 1024;

// The header keeps the sequence as a signed 32-bit number; it counts round below that.
constexpr uint64_t kSequenceWraps = uint64_t{1} << 31;

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

using Kind = StoreError::Kind;
using Status = Result<void, StoreError>;

Kind KindOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Kind::busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return Kind::damaged;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH: return Kind::denied;
        default: return Kind::failed;
    }
}

// Resets a statement and drops its bindings when a call is done with it, on every path out.
class InUse {
public:
    explicit InUse(const Statement& statement) : statement_(statement.get()) {}
    ~InUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// The bound bytes outlive the step (the statement is reset before the call returns), so SQLite
// need not copy them. A null pointer would bind NULL, hence the empty literal.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               nullptr, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// A file name as a URI path: everything but the plainest characters percent-encoded.
std::string UriPath(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : file.string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}
}  // namespace

struct SqliteStoreFile::Connection {
    // Declared first so it is closed last, after every statement is finalised.
    std::unique_ptr<sqlite3, CloseDatabase> db;
    Statement set, remove;

    StoreError Fail(int rc) const { return {KindOf(rc), sqlite3_errmsg(db.get())}; }

    // Runs `sql` to its end; the first column of the first row goes to `firstText`.
    Status Run(const char* sql, std::string* firstText = nullptr) {
        Statement statement;
        if (Status s = Compile(statement, sql); !s.ok()) return s;
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            if (firstText && firstText->empty()) *firstText = ColumnText(statement.get(), 0);
        }
        if (rc != SQLITE_DONE) return Fail(rc);
        return {};
    }

    Status Compile(Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        if (rc != SQLITE_OK) return Fail(rc);
        return {};
    }

    // Reads every entry; a store never written to has no table yet, which `tableMissing` tells.
    Status Load(StoreEntries& entries, bool* tableMissing) {
        Statement all;
        if (Status s = Compile(all, "SELECT key, int_value, str_value FROM kv ORDER BY key"); !s.ok()) {
            if (s.error().message.starts_with("no such table")) {
                *tableMissing = true;
                return {};
            }
            return s;
        }
        return ReadRows(all.get(), entries);
    }

    // Steps `rows` (key, int_value, str_value) to its end or its first error, keeping every
    // row read before that.
    Status ReadRows(sqlite3_stmt* rows, StoreEntries& entries) {
        int rc;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            std::string key = ColumnText(rows, 0);
            if (sqlite3_column_type(rows, 1) == SQLITE_INTEGER) {
                entries[std::move(key)] = static_cast<long long>(sqlite3_column_int64(rows, 1));
            } else {
                entries[std::move(key)] = ColumnText(rows, 2);
            }
        }
        if (rc != SQLITE_DONE) return Fail(rc);
        return {};
    }

    // The sequence the file records in its header (PRAGMA user_version, a 31-bit count).
    Result<uint64_t, StoreError> Sequence() {
        std::string text;
        if (Status s = Run("PRAGMA user_version", &text); !s) return s.error();
        return static_cast<uint64_t>(std::strtoull(text.c_str(), nullptr, 10));
    }
};

namespace {
// The file opened for reading only, touching nothing beside it. Reading a WAL store normally
// means creating its index beside it. With no log to read (none, or an empty one a refused
// open left), "immutable" reads the main file alone and works in a folder that may be
// read-only or on a full disk; with a log left by a crash, it has to be read too.
int OpenForReading(const fs::path& file, sqlite3** db) {
    std::error_code ec;
    const fs::path log = file.string() + "-wal";
    const bool hasLog = fs::exists(log, ec) && fs::file_size(log, ec) > 0 && !ec;
    std::string uri = "file:" + UriPath(file) + (hasLog ? "?mode=ro" : "?mode=ro&immutable=1");
    return sqlite3_open_v2(uri.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}
}  // namespace

Result<OpenedStore, StoreError> SqliteStoreFile::Open(const fs::path& file, StoreAccess access) {
    if (access == StoreAccess::readOnly) return OpenAs(file, access);
    std::error_code ec;
    const fs::path log = file.string() + "-wal", index = file.string() + "-shm";
    const bool hadLog = fs::exists(log, ec), hadIndex = fs::exists(index, ec);
    Result<OpenedStore, StoreError> opened = OpenAs(file, access);
    if (opened || opened.error().kind != Kind::failed) return opened;
    // SQLite says "disk I/O error" when it cannot make the log's index on a full disk. The empty
    // log and the part of the index it made go again: on a full disk they take the room that
    // a file of changes needs at exit.
    if (!hadLog && fs::exists(log, ec) && fs::file_size(log, ec) == 0) fs::remove(log, ec);
    if (!hadIndex) fs::remove(index, ec);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0) return opened;
    const unsigned long long freeKiB = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize / 1024;
    return StoreError{Kind::failed, opened.error().message + " (" + std::to_string(freeKiB) + " KiB free on its disk)"};
}

Result<OpenedStore, StoreError> SqliteStoreFile::OpenAs(const fs::path& file, StoreAccess access) {
    auto connection = std::make_unique<Connection>();
    sqlite3* raw = nullptr;
    int rc;
    if (access == StoreAccess::readWrite) {
        rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    } else {
        rc = OpenForReading(file, &raw);
    }
    connection->db.reset(raw);  // a failed open still hands out a handle to close
    if (rc != SQLITE_OK) return raw ? connection->Fail(rc) : StoreError{KindOf(rc), sqlite3_errstr(rc)};
    sqlite3_extended_result_codes(raw, 1);
    if (access == StoreAccess::readWrite && sqlite3_db_readonly(raw, "main") == 1)
        return StoreError{Kind::denied, "the file can only be read"};
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Closing a connection deletes a log it could not use; a damaged store keeps its log, so
    // both are moved aside together. Healthy stores go back to tidying up after themselves.
    int persistLog = 1;
    sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &persistLog);

    // Checks come first and only read, so a damaged file is moved aside as it was found. The
    // integrity check is the first access to the file: one that is not a database fails here
    // with SQLite's own words, and one locked by another program reports that.
    std::string check;
    if (Status s = connection->Run("PRAGMA integrity_check(1)", &check); !s) return s.error();
    if (check != "ok") {
        // SQLite's report spans lines; the log keeps one line per message.
        for (char& c : check) if (c == '\n') c = ' ';
        return StoreError{Kind::damaged, "integrity check: " + check};
    }
    // Read before anything is written: a foreign kv table fails here, when the statement names
    // its columns, and is left exactly as it was found.
    OpenedStore opened;
    bool tableMissing = false;
    if (Status s = connection->Load(opened.entries, &tableMissing); !s) return s.error();
    Result<uint64_t, StoreError> sequence = connection->Sequence();
    if (!sequence) return sequence.error();
    opened.sequence = *sequence;
    if (access == StoreAccess::readWrite) {
        std::string mode;
        if (tableMissing) {
            if (Status s = connection->Run(kSchema); !s) return s.error();
        }
        if (Status s = connection->Run("PRAGMA journal_mode=WAL", &mode); !s) return s.error();
        if (mode != "wal") Log::Warning("store " + file.string() + " keeps journal mode " + mode + " (WAL refused)");
        for (const std::string& bound : {"PRAGMA wal_autocheckpoint = " + std::to_string(kCheckpointPages),
                                         "PRAGMA journal_size_limit = " + std::to_string(kLogKeptBytes)}) {
            if (Status s = connection->Run(bound.c_str()); !s) return s.error();
        }
        if (Status s = connection->Compile(connection->set,
                                           "REPLACE INTO kv(key, int_value, str_value) VALUES (?1, ?2, ?3)");
            !s) {
            return s.error();
        }
        if (Status s = connection->Compile(connection->remove, "DELETE FROM kv WHERE key = ?1"); !s) return s.error();
    }
    persistLog = 0;
    sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &persistLog);
    opened.file.reset(new SqliteStoreFile(file, std::move(connection), opened.sequence));
    return opened;
}

RecoveredStore SqliteStoreFile::Recover(const fs::path& file) {
    RecoveredStore recovered;
    Connection c;
    sqlite3* raw = nullptr;
    int rc = OpenForReading(file, &raw);
    c.db.reset(raw);
    if (rc != SQLITE_OK) return recovered;
    sqlite3_extended_result_codes(raw, 1);
    // The table itself, past its key index: a damaged index hides no row.
    Statement rows;
    if (c.Compile(rows, "SELECT key, int_value, str_value FROM kv NOT INDEXED")) {
        (void)c.ReadRows(rows.get(), recovered.entries);
    }
    if (Result<uint64_t, StoreError> sequence = c.Sequence()) recovered.sequence = *sequence;
    return recovered;
}

SqliteStoreFile::SqliteStoreFile(fs::path file, std::unique_ptr<Connection> connection, uint64_t sequence)
    : file_(std::move(file)), connection_(std::move(connection)), sequence_(sequence) {}

SqliteStoreFile::~SqliteStoreFile() = default;

Result<void, StoreError> SqliteStoreFile::Write(const StoreChanges& changes) {
    if (!connection_->set || !connection_->remove) {
        // Opened for reading because writing failed then (a full disk): tried again here.
        Result<OpenedStore, StoreError> reopened = Open(file_, StoreAccess::readWrite);
        if (!reopened) return reopened.error();
        auto& writable = static_cast<SqliteStoreFile&>(*reopened->file);
        connection_ = std::move(writable.connection_);
        sequence_ = writable.sequence_;
        Log::Info("store " + file_.string() + " can be written again");
    }
    Connection& c = *connection_;
    if (Status s = c.Run("BEGIN IMMEDIATE"); !s) return s;
    auto fail = [&c](int rc) -> Status {
        StoreError error = c.Fail(rc);
        (void)c.Run("ROLLBACK");
        return error;
    };
    for (const auto& [key, value] : changes) {
        sqlite3_stmt* statement = value ? c.set.get() : c.remove.get();
        InUse inUse(value ? c.set : c.remove);
        BindText(statement, 1, key);
        if (value) {
            // Unbound parameters are NULL, which leaves the other kind's column empty.
            if (auto* number = std::get_if<long long>(&*value)) {
                sqlite3_bind_int64(statement, 2, *number);
            } else {
                BindText(statement, 3, std::get<std::string>(*value));
            }
        }
        if (int rc = sqlite3_step(statement); rc != SQLITE_DONE) return fail(rc);
    }
    // The sequence moves on in the same transaction as the batch.
    Result<uint64_t, StoreError> sequence = c.Sequence();
    if (!sequence) {
        (void)c.Run("ROLLBACK");
        return sequence.error();
    }
    const uint64_t next = (*sequence + 1) % kSequenceWraps;
    const std::string raise = "PRAGMA user_version = " + std::to_string(next);
    if (Status s = c.Run(raise.c_str()); !s) {
        (void)c.Run("ROLLBACK");
        return s;
    }
    Status committed = c.Run("COMMIT");
    if (!committed) {
        (void)c.Run("ROLLBACK");
        return committed;
    }
    sequence_ = next;
    return committed;
}

uint64_t SqliteStoreFile::Sequence() const { return sequence_; }

}  // namespace bs
