#include "registry_lock.h"

#include <sqlite3.h>

#include <string>

namespace testsupport {

namespace {

std::string JournalMode(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return mode;
}

} // namespace

RegistryLock::RegistryLock(const std::string& databasePath)
{
    if (sqlite3_open_v2(databasePath.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return;
    // In WAL mode readers go on beside a writer; a rollback journal lets the lock keep them out.
    held_ = JournalMode(db_, "PRAGMA journal_mode=DELETE") == "delete" &&
            sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

RegistryLock::~RegistryLock()
{
    Release();
    sqlite3_close(db_);
}

void RegistryLock::Release()
{
    if (held_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
}

} // namespace testsupport
