#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// The SQLite statements of the registry store (registry_store.cpp and
// registry_store_database.cpp), kept apart from it.

// The statements this store runs again and again, each prepared once for the
// open connection and known by its SQL text, a literal of this file. A
// statement that is already in use (a nested call) is prepared afresh for
// that use.
class StatementCache {
public:
    struct Entry {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    explicit StatementCache(sqlite3* db) : db_(db) {}
    ~StatementCache()
    {
        for (auto& [sql, entry] : entries_)
            sqlite3_finalize(entry.statement);
    }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    sqlite3* Database() const { return db_; }

    // The cached statement for sql, marked in use; nullptr when it is in use
    // already (result stays SQLITE_OK) or cannot be prepared (result says why).
    Entry* Borrow(const char* sql, int& result)
    {
        Entry& entry = entries_[sql];
        if (entry.inUse)
            return nullptr;
        if (entry.statement == nullptr) {
            result = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &entry.statement, nullptr);
            if (result != SQLITE_OK) {
                sqlite3_finalize(entry.statement);
                entry.statement = nullptr;
                return nullptr;
            }
        }
        entry.inUse = true;
        return &entry;
    }

    static void GiveBack(Entry& entry)
    {
        sqlite3_reset(entry.statement);
        sqlite3_clear_bindings(entry.statement);
        entry.inUse = false;
    }

private:
    sqlite3* db_;
    std::unordered_map<const char*, Entry> entries_;
};

// One prepared statement with bound parameters: finalised when it goes, or
// given back to the cache it came from.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        result_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
    }
    // The cache stays alive while the statement is out, even when the store
    // closes its connection meanwhile (the connection closes when the last goes).
    Statement(const std::shared_ptr<StatementCache>& cache, const char* sql)
    {
        if ((entry_ = cache->Borrow(sql, result_)) != nullptr) {
            cache_ = cache;
            statement_ = entry_->statement;
        } else if (result_ == SQLITE_OK) {
            result_ = sqlite3_prepare_v2(cache->Database(), sql, -1, &statement_, nullptr);
        }
    }
    ~Statement()
    {
        if (entry_ != nullptr)
            StatementCache::GiveBack(*entry_);
        else
            sqlite3_finalize(statement_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return result_ == SQLITE_OK; }
    int Result() const { return result_; }

    void Bind(int index, std::int64_t number)
    {
        if (Prepared())
            result_ = sqlite3_bind_int64(statement_, index, number);
    }
    void Bind(int index, std::string_view text)
    {
        if (Prepared())
            result_ = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                        SQLITE_TRANSIENT);
    }

    // SQLITE_ROW or SQLITE_DONE, or the error.
    int Step()
    {
        if (result_ != SQLITE_OK && result_ != SQLITE_ROW)
            return result_;
        result_ = sqlite3_step(statement_);
        return result_;
    }

    std::int64_t Number(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column) const
    {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        const int size = sqlite3_column_bytes(statement_, column);
        return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(size));
    }

private:
    sqlite3_stmt* statement_ = nullptr;
    StatementCache::Entry* entry_ = nullptr;
    std::shared_ptr<StatementCache> cache_; // keeps entry_ alive
    int result_ = SQLITE_OK;
};

} // namespace platform
