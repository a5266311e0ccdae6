#include "platform/storage.h"

#include "platform/json.h"
#include "platform/log.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <system_error>
#include <utility>

namespace bs {
namespace fs = std::filesystem;

namespace {
constexpr const char* kMemory = ":memory:";

// One typed column per kind keeps the file readable with the sqlite3 tool; exactly one is set.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, "
    "int_value INTEGER, "
    "str_value TEXT, "
    "CHECK ((int_value IS NULL) <> (str_value IS NULL)))";

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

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

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// "<file>.damaged-<stamp>", numbered when that name is taken; -wal and -shm follow the main file
// so the sqlite3 tool still finds them beside it.
bool MoveAside(const fs::path& file) {
    std::string stem = file.string() + ".damaged-" + UtcStamp();
    std::string target = stem;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = stem + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
        Log::Error("cannot move the damaged store " + file.string() + " aside: " + ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, target + suffix, ec);
        if (ec) Log::Warning("cannot move " + companion.string() + " aside: " + ec.message());
    }
    Log::Warning("the damaged store was kept as " + target);
    return true;
}
}  // namespace

struct Storage::Connection {
    // Declared first so it is closed last, after every statement is finalised.
    std::unique_ptr<sqlite3, CloseDatabase> db;
    Statement get, set, remove, all;

    // Opens and checks the database; on failure returns null and SQLite's reason in `error`.
    static std::unique_ptr<Connection> Open(const std::string& name, std::string& error);

private:
    bool Run(const char* sql, std::string* firstText, std::string& error);
    bool Compile(Statement& statement, const char* sql, std::string& error);
    std::string Message() const { return sqlite3_errmsg(db.get()); }
};

bool Storage::Connection::Run(const char* sql, std::string* firstText, std::string& error) {
    Statement statement;
    if (!Compile(statement, sql, error)) return false;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (firstText && firstText->empty()) *firstText = ColumnText(statement.get(), 0);
    }
    if (rc != SQLITE_DONE) {
        error = Message();
        return false;
    }
    return true;
}

bool Storage::Connection::Compile(Statement& statement, const char* sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    if (rc != SQLITE_OK) error = Message();
    return rc == SQLITE_OK;
}

std::unique_ptr<Storage::Connection> Storage::Connection::Open(const std::string& name, std::string& error) {
    auto connection = std::make_unique<Connection>();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection->db.reset(raw);  // a failed open still hands out a handle to close
    if (rc != SQLITE_OK) {
        error = raw ? connection->Message() : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        error = "the file can only be read";
        return nullptr;
    }
    // Another running copy of the game may hold the lock for a moment.
    sqlite3_busy_timeout(raw, 2000);
    // Closing a connection deletes a log it could not use; a damaged store keeps its log, so
    // both are moved aside together. Healthy stores go back to tidying up after themselves.
    int persistLog = 1;
    sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &persistLog);

    // Checks come first and only read, so a damaged file is moved aside as it was found. The
    // integrity check is the first access to the file: one that is not a database fails here
    // with SQLite's own words.
    std::string check, mode;
    if (!connection->Run("PRAGMA integrity_check(1)", &check, error)) return nullptr;
    if (check != "ok") {
        // SQLite's report spans lines; the log keeps one line per message.
        for (char& c : check) if (c == '\n') c = ' ';
        error = "integrity check: " + check;
        return nullptr;
    }
    // A foreign kv table fails here, when the statements name its columns.
    if (!connection->Run(kSchema, nullptr, error) ||
        !connection->Compile(connection->get, "SELECT int_value, str_value FROM kv WHERE key = ?1", error) ||
        !connection->Compile(connection->set,
                             "REPLACE INTO kv(key, int_value, str_value) VALUES (?1, ?2, ?3)", error) ||
        !connection->Compile(connection->remove, "DELETE FROM kv WHERE key = ?1", error) ||
        !connection->Compile(connection->all, "SELECT key, int_value, str_value FROM kv ORDER BY key", error)) {
        return nullptr;
    }
    if (!connection->Run("PRAGMA journal_mode=WAL", &mode, error)) return nullptr;
    if (mode != "wal" && name != kMemory) {
        Log::Warning("store " + name + " keeps journal mode " + mode + " (WAL refused)");
    }
    persistLog = 0;
    sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &persistLog);
    return connection;
}

std::unique_ptr<Storage> Storage::Open(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    std::string error;
    if (auto connection = Connection::Open(file.string(), error)) {
        return std::unique_ptr<Storage>(new Storage(file, std::move(connection)));
    }
    if (fs::is_regular_file(file, ec)) {
        Log::Warning("store " + file.string() + " is damaged or unreadable: " + error +
                     "; starting an empty store");
        if (MoveAside(file)) {
            if (auto connection = Connection::Open(file.string(), error)) {
                return std::unique_ptr<Storage>(new Storage(file, std::move(connection)));
            }
        }
    }
    Log::Error("cannot open the store " + file.string() + ": " + error +
               "; values are kept in memory until the program ends");
    auto connection = Connection::Open(kMemory, error);
    if (!connection) Log::Error("cannot open a store in memory either: " + error + "; nothing is kept");
    return std::unique_ptr<Storage>(new Storage({}, std::move(connection)));
}

Storage::Storage(fs::path file, std::unique_ptr<Connection> connection)
    : file_(std::move(file)), connection_(std::move(connection)) {}

Storage::~Storage() = default;

void Storage::ReportError(std::string_view action, std::string_view key) const {
    std::string message = file_.empty() ? std::string("the in-memory store") : "store " + file_.string();
    message += ": cannot ";
    message += action;
    if (!key.empty()) {
        message += " \"";
        message += key;
        message += '"';
    }
    message += ": ";
    message += sqlite3_errmsg(connection_->db.get());
    Log::Error(message);
}

int Storage::GetInt(std::string_view key, int defaultValue) const {
    if (!connection_) return defaultValue;
    sqlite3_stmt* get = connection_->get.get();
    InUse inUse(connection_->get);
    BindText(get, 1, key);
    int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW && sqlite3_column_type(get, 0) == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(get, 0);
        // Only SetInt writes this column, but the file may have been edited by hand.
        if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
    } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ReportError("read", key);
    }
    return defaultValue;
}

std::string Storage::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!connection_) return std::string(defaultValue);
    sqlite3_stmt* get = connection_->get.get();
    InUse inUse(connection_->get);
    BindText(get, 1, key);
    int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW && sqlite3_column_type(get, 1) == SQLITE_TEXT) return ColumnText(get, 1);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportError("read", key);
    return std::string(defaultValue);
}

bool Storage::HasKey(std::string_view key) const {
    if (!connection_) return false;
    sqlite3_stmt* get = connection_->get.get();
    InUse inUse(connection_->get);
    BindText(get, 1, key);
    int rc = sqlite3_step(get);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportError("read", key);
    return rc == SQLITE_ROW;
}

void Storage::SetInt(std::string_view key, int value) { Set(key, value); }

void Storage::SetString(std::string_view key, std::string_view value) { Set(key, value); }

void Storage::Set(std::string_view key, std::variant<int, std::string_view> value) {
    if (!connection_) return;
    sqlite3_stmt* set = connection_->set.get();
    InUse inUse(connection_->set);
    // Unbound parameters are NULL, which leaves the other kind's column empty.
    BindText(set, 1, key);
    if (auto* number = std::get_if<int>(&value)) {
        sqlite3_bind_int64(set, 2, *number);
    } else {
        BindText(set, 3, std::get<std::string_view>(value));
    }
    if (sqlite3_step(set) != SQLITE_DONE) ReportError("save", key);
}

void Storage::DeleteKey(std::string_view key) {
    if (!connection_) return;
    sqlite3_stmt* remove = connection_->remove.get();
    InUse inUse(connection_->remove);
    BindText(remove, 1, key);
    if (sqlite3_step(remove) != SQLITE_DONE) ReportError("delete", key);
}

Json Storage::AllAsJson() const {
    Json entries = Json::object();
    if (!connection_) return entries;
    sqlite3_stmt* all = connection_->all.get();
    InUse inUse(connection_->all);
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        std::string key = ColumnText(all, 0);
        if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
            entries[key] = sqlite3_column_int64(all, 1);
        } else {
            entries[key] = ColumnText(all, 2);
        }
    }
    if (rc != SQLITE_DONE) ReportError("list the entries", {});
    return entries;
}

}  // namespace bs
