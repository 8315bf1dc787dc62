// The registry store's keys and values, read and written through the database
// (registry_store_database.cpp), and the games' keys that only the Wine prefix
// holds (game_registry_keys.h).
#include "registry_store.h"

#include "game_registry_keys.h"
#include "registry_key_path.h"
#include "registry_statement.h"
#include "wine_registry.h"

#include <sqlite3.h>

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace platform {

namespace {

// Codes of the kind column; GetValue and Values read every kind other than kNumberKind as text.
constexpr int kStringKind = 1;
constexpr int kNumberKind = 4;

// Ids 1 to 3 are the parents of top-level keys; FindKey and CreateKey start their walks from them.
std::int64_t RootId(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot: return 1;
    case RegistryRoot::CurrentUser: return 2;
    case RegistryRoot::LocalMachine: return 3;
    }
    return 0;
}

const char* RootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    }
    return "";
}

// CurrentUser with "Software\Game" gives "HKEY_CURRENT_USER\Software\Game"; an empty path gives
// the root's name alone.
std::string FullKeyName(RegistryRoot root, const std::string& keyPath)
{
    std::string name = RootName(root);
    if (!keyPath.empty())
        name += '\\' + keyPath;
    return name;
}

std::string ValueOfKey(RegistryRoot root, const std::string& keyPath, const std::string& name)
{
    return "value \"" + name + "\" of " + FullKeyName(root, keyPath);
}

std::string HomeFolder()
{
    // A non-empty HOME wins, then the password entry's folder, then "." as a last resort, which
    // makes the database path relative.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return ".";
}

} // namespace

RegistryStore::RegistryStore(std::string databasePath, RegistryStoreOptions options)
    : path_(std::move(databasePath)), options_(options)
{
}

RegistryStore::~RegistryStore()
{
    CloseDatabase();
}

RegistryStore& RegistryStore::Default()
{
    // Should the environment name another database later (tests give each test
    // its own), the one store moves there: keys opened on it follow.
    static std::mutex mutex;
    // Built once with the path seen at the first call; each later call rechecks the environment
    // under the mutex.
    static RegistryStore store(DefaultDatabasePath());
    std::lock_guard lock(mutex);
    // A changed path moves the store; the same path costs only the comparison.
    if (std::string path = DefaultDatabasePath(); path != store.path_)
        store.MoveTo(std::move(path));
    return store;
}

void RegistryStore::MoveTo(std::string databasePath)
{
    // The failure state and notices kept for the old database are cleared along with it.
    CloseDatabase();
    path_ = std::move(databasePath);
    damaged_ = false;
    damageReason_.clear();
    readOnlyNoted_ = false;
    readFailureNoted_ = false;
    readsWaitForLocks_ = true;
    readFailure_.reset();
    writeFailure_.reset();
    lastError_.clear();
    lastErrorCode_ = SQLITE_OK;
    reportedWrites_.clear();
}

std::string RegistryStore::DefaultDatabasePath()
{
    // A non-empty DROVANE_REGISTRY is used as it stands.
    if (const char* path = std::getenv("DROVANE_REGISTRY"); path != nullptr && *path != '\0')
        return path;
    std::string config;
    // XDG_CONFIG_HOME counts only when it is absolute; otherwise the home folder's .config is
    // used.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        config = xdg;
    else
        config = HomeFolder() + "/.config";
    return config + "/Drovane/registry.sqlite3";
}

std::optional<std::int64_t> RegistryStore::FindKey(RegistryRoot root, const std::string& keyPath)
{
    // Walks one name at a time from the root id: for A\B the row named A under the root, then B
    // under that row; an empty path gives the root id itself.
    std::int64_t id = RootId(root);
    for (const std::string& name : SplitKeyPath(keyPath)) {
        Statement find(statements_, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2");
        find.Bind(1, id);
        find.Bind(2, name);
        const int result = find.Step();
        // A missing name (SQLITE_DONE) and an error both end the walk with nothing; the code goes
        // to Succeeded either way.
        if (result != SQLITE_ROW) {
            Succeeded(result);
            return std::nullopt;
        }
        id = find.Number(0);
    }
    return id;
}

std::optional<std::int64_t> RegistryStore::ExistingKey(RegistryRoot root, const std::string& keyPath)
{
    BeginRead();
    std::optional<std::int64_t> key;
    if (Open(false))
        key = FindKey(root, keyPath);
    // EndRead gets SQLITE_OK whatever FindKey met; callers check readFailure_ to tell a failed
    // read from a missing key.
    EndRead(SQLITE_OK);
    return key;
}

bool RegistryStore::KeyExists(RegistryRoot root, const std::string& keyPath)
{
    // An empty path, or one of only backslashes, names a root.
    if (SplitKeyPath(keyPath).empty()) {
        readFailure_.reset(); // the roots are always there, without a read
        return true;
    }
    if (ExistingKey(root, keyPath))
        return true;
    // Only a clean miss in the database falls back to the Wine prefix.
    return !readFailure_ && WineGameKey(root, keyPath, readFailure_).has_value();
}

bool RegistryStore::CreateKey(RegistryRoot root, const std::string& keyPath)
{
    // Programs open their keys this way at every start: a key that is there
    // already needs no write transaction. Where it could not be looked for,
    // nothing is written blind.
    writeFailure_.reset();
    if (ExistingKey(root, keyPath))
        return true;
    // A failed lookup, as against a missing key, stops here without writing.
    if (readFailure_)
        return false;
    return Write("key " + FullKeyName(root, keyPath), [&] {
        std::int64_t id = RootId(root);
        for (const std::string& name : SplitKeyPath(keyPath)) {
            // INSERT OR IGNORE leaves an existing name as it is and the SELECT fetches its id
            // either way, so a path that is partly there is completed from where it ends.
            Statement insert(statements_, "INSERT OR IGNORE INTO keys(parent, name) VALUES (?1, ?2)");
            insert.Bind(1, id);
            insert.Bind(2, name);
            if (!Succeeded(insert.Step()))
                return false;
            Statement find(statements_, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2");
            find.Bind(1, id);
            find.Bind(2, name);
            if (find.Step() != SQLITE_ROW) {
                Succeeded(find.Result());
                return false;
            }
            id = find.Number(0);
        }
        return true;
    });
}

bool RegistryStore::DeleteKey(RegistryRoot root, const std::string& keyPath)
{
    writeFailure_.reset();
    if (SplitKeyPath(keyPath).empty())
        return false; // a root cannot be deleted
    return Write("the deletion of key " + FullKeyName(root, keyPath), [&] {
        const auto id = FindKey(root, keyPath);
        // A missing key makes the lambda return false, so deleting it fails.
        if (!id)
            return false;
        // The recursive CTE gathers the key and every key below it by following parent links
        // downward.
        static constexpr const char* kTree =
            "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
            "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) ";
        const std::string deleteValues = std::string(kTree) + "DELETE FROM key_values WHERE key IN tree";
        const std::string deleteKeys = std::string(kTree) + "DELETE FROM keys WHERE id IN tree";
        // Values go before keys, so no value is left on a deleted key.
        for (const std::string& sql : {deleteValues, deleteKeys}) {
            // These statements are built at run time, so they are prepared on db_ directly: the
            // cache is keyed by the pointer of a literal, not by its text.
            Statement remove(db_, sql.c_str());
            remove.Bind(1, *id);
            if (!Succeeded(remove.Step()))
                return false;
        }
        return true;
    });
}

std::optional<RegistryValue> RegistryStore::GetValue(RegistryRoot root, const std::string& keyPath,
                                                     const std::string& name)
{
    const auto key = ExistingKey(root, keyPath);
    // A key missing from the database is looked for in the Wine prefix, unless the lookup itself
    // failed.
    if (!key)
        return readFailure_ ? std::nullopt : WineValue(root, keyPath, name, readFailure_);
    Statement read(statements_, "SELECT kind, data FROM key_values WHERE key = ?1 AND name = ?2");
    read.Bind(1, *key);
    read.Bind(2, name);
    const int result = read.Step();
    // SQLITE_DONE here means the key has no value of that name.
    if (!EndRead(result) || result != SQLITE_ROW)
        return std::nullopt;
    // Numbers come back through int64 and are cut to 32 bits.
    if (read.Number(0) == kNumberKind)
        return RegistryValue(static_cast<std::uint32_t>(read.Number(1)));
    // Text reads the column as bytes, so text holding zero bytes comes back whole.
    return RegistryValue(read.Text(1));
}

bool RegistryStore::InWinePrefixOnly(RegistryRoot root, const std::string& keyPath)
{
    // The short-circuit order keeps the prefix unread when the key is in the database or its
    // lookup failed.
    return root == RegistryRoot::CurrentUser && IsGameKey(root, keyPath) && !ExistingKey(root, keyPath) &&
           !readFailure_ && WineGameKey(root, keyPath, readFailure_).has_value();
}

std::optional<std::string> RegistryStore::WhyKeyCannotBeWritten(RegistryRoot root, const std::string& keyPath)
{
    if (!InWinePrefixOnly(root, keyPath))
        return std::nullopt;
    // A key outside the prefix, or a prefix that can be written, gives nothing.
    if (auto problem = WineUserWriteProblem())
        return "the key is in the Wine prefix '" + WinePrefixFolder() + "', and " + *problem;
    return std::nullopt;
}

bool RegistryStore::SetValue(RegistryRoot root, const std::string& keyPath, const std::string& name,
                             const RegistryValue& value)
{
    // The game reads its own values from the prefix: they are written there.
    if (InWinePrefixOnly(root, keyPath)) {
        std::string problem;
        writeFailure_.reset();
        // The prefix is written without Write, so writeFailure_ is reset and set here by hand.
        if (WriteWineUserValue(keyPath, {name, value}, problem))
            return true;
        writeFailure_ = problem;
        ReportWriteFailure("The registry did not save " + ValueOfKey(root, keyPath, name) + " into the Wine prefix '" +
                           WinePrefixFolder() + "': " + problem);
        return false;
    }
    return Write(ValueOfKey(root, keyPath, name), [&] {
        const auto key = FindKey(root, keyPath);
        // Setting a value never creates its key: a missing key makes the lambda return false.
        if (!key)
            return false;
        // An existing value keeps its place and the case of its name.
        Statement write(statements_,
                        "INSERT INTO key_values(key, name, kind, data) VALUES (?1, ?2, ?3, ?4) "
                        "ON CONFLICT(key, name) DO UPDATE SET kind = excluded.kind, data = excluded.data");
        write.Bind(1, *key);
        write.Bind(2, name);
        if (const auto* text = std::get_if<std::string>(&value)) {
            write.Bind(3, std::int64_t{kStringKind});
            write.Bind(4, std::string_view(*text));
        } else {
            write.Bind(3, std::int64_t{kNumberKind});
            // Stored as the int64 of the unsigned value, so 0xFFFFFFFF stays 4294967295 and no
            // sign is lost.
            write.Bind(4, static_cast<std::int64_t>(std::get<std::uint32_t>(value)));
        }
        return Succeeded(write.Step());
    });
}

bool RegistryStore::DeleteValue(RegistryRoot root, const std::string& keyPath, const std::string& name)
{
    return Write("the deletion of " + ValueOfKey(root, keyPath, name), [&] {
        const auto key = FindKey(root, keyPath);
        if (!key)
            return false;
        Statement remove(statements_, "DELETE FROM key_values WHERE key = ?1 AND name = ?2");
        remove.Bind(1, *key);
        remove.Bind(2, name);
        // sqlite3_changes on the same connection makes deleting an absent value a failure.
        return Succeeded(remove.Step()) && sqlite3_changes(db_) > 0;
    });
}

std::vector<std::string> RegistryStore::SubKeyNames(RegistryRoot root, const std::string& keyPath)
{
    std::vector<std::string> names;
    const auto key = ExistingKey(root, keyPath);
    if (!key)
        return names;
    // Ordered by id, not by name.
    Statement list(statements_, "SELECT name FROM keys WHERE parent = ?1 ORDER BY id");
    list.Bind(1, *key);
    int result;
    while ((result = list.Step()) == SQLITE_ROW)
        names.push_back(list.Text(0));
    // When EndRead reports a failure, the names already read are dropped.
    if (!EndRead(result))
        names.clear();
    return names;
}

std::vector<NamedRegistryValue> RegistryStore::Values(RegistryRoot root, const std::string& keyPath)
{
    std::vector<NamedRegistryValue> values;
    const auto key = ExistingKey(root, keyPath);
    // A key missing from the database lists the prefix's values; value_or gives the empty list
    // where the prefix has no such key.
    if (!key)
        return readFailure_ ? values : WineGameKey(root, keyPath, readFailure_).value_or(values);
    Statement list(statements_, "SELECT name, kind, data FROM key_values WHERE key = ?1 ORDER BY id");
    list.Bind(1, *key);
    int result;
    while ((result = list.Step()) == SQLITE_ROW) {
        // Rows of the number kind become uint32 values; rows of any other kind are read as text.
        if (list.Number(1) == kNumberKind)
            values.push_back({list.Text(0), static_cast<std::uint32_t>(list.Number(2))});
        else
            values.push_back({list.Text(0), list.Text(2)});
    }
    // When EndRead reports a failure, the values already read are dropped.
    if (!EndRead(result))
        values.clear();
    return values;
}

} // namespace platform
