#pragma once
// Reads a store file's count of writes straight from SQLite, apart from the code under test.
#include <sqlite3.h>

#include <string>

namespace bs::test {

/// PRAGMA user_version of the SQLite file at `path`; 0 when it cannot be read.
inline long long StoreWriteCount(const std::string& path) {
    sqlite3* db = nullptr;
    long long value = 0;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace bs::test
