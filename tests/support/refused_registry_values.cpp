/*
 * Builds one SQL text holding two SQLite triggers on key_values, one before inserts and one before
 * updates, each aborting with "refused" when the row's name is in the quoted list. It then runs
 * that text on a read-write connection opened only for this and closed at once. It returns true
 * only if both the open and the exec succeed.
 */
#include "refused_registry_values.h"

#include <sqlite3.h>

namespace testsupport {

namespace {

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c;
        // Doubles each single quote to make an SQL string literal, so it's becomes 'it''s'.
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

} // namespace

bool RefuseRegistryValues(const std::string& databasePath, const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + Quoted(name);
    const std::string refusal = "WHEN NEW.name IN (" + list + ") BEGIN SELECT RAISE(ABORT, 'refused'); END;";
    const std::string sql = "CREATE TRIGGER refuse_inserts BEFORE INSERT ON key_values " + refusal +
                            "CREATE TRIGGER refuse_updates BEFORE UPDATE ON key_values " + refusal;
    sqlite3* db = nullptr;
    const bool made = sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return made;
}

} // namespace testsupport
