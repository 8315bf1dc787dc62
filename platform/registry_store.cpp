#include "registry_store.h"

#include "file_io.h"
#include "registry_statement.h"
#include "wine_registry.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <mutex>
#include <pwd.h>
#include <string_view>
#include <unordered_map>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Marks a database as ours, so a foreign SQLite file is never taken for the registry.
constexpr int kApplicationId = 0x44525647;
constexpr int kStringKind = 1;
constexpr int kNumberKind = 4;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    "  id INTEGER PRIMARY KEY,"
    "  parent INTEGER NOT NULL,"
    "  name TEXT NOT NULL COLLATE NOCASE,"
    "  UNIQUE(parent, name));"
    "CREATE TABLE IF NOT EXISTS key_values("
    "  id INTEGER PRIMARY KEY,"
    "  key INTEGER NOT NULL,"
    "  name TEXT NOT NULL COLLATE NOCASE,"
    "  kind INTEGER NOT NULL,"
    "  data,"
    "  UNIQUE(key, name));"
    "INSERT OR IGNORE INTO keys(id, parent, name) VALUES"
    "  (1, 0, 'HKEY_CLASSES_ROOT'), (2, 0, 'HKEY_CURRENT_USER'), (3, 0, 'HKEY_LOCAL_MACHINE');";

std::int64_t RootId(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot: return 1;
    case RegistryRoot::CurrentUser: return 2;
    case RegistryRoot::LocalMachine: return 3;
    }
    return 0;
}

// "SOFTWARE\Drovane\\Zephyd\" gives SOFTWARE, Drovane, Zephyd: empty names are skipped.
const char* RootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    }
    return "";
}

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

std::vector<std::string> SplitKeyPath(const std::string& keyPath)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= keyPath.size()) {
        std::size_t end = keyPath.find('\\', start);
        if (end == std::string::npos)
            end = keyPath.size();
        if (end > start)
            names.push_back(keyPath.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

bool SameName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsOneOf(const std::vector<std::string>& names, std::initializer_list<const char*> keyPaths)
{
    return std::any_of(keyPaths.begin(), keyPaths.end(), [&names](const char* keyPath) {
        const auto keyNames = SplitKeyPath(keyPath);
        return std::equal(names.begin(), names.end(), keyNames.begin(), keyNames.end(), SameName);
    });
}

// The games' keys: where this store has none, they are read from the Wine
// prefix, the machine's (with the Creatures 1 patch level) and the user's.
bool IsGameKey(RegistryRoot root, const std::string& keyPath)
{
    if (root == RegistryRoot::ClassesRoot)
        return false;
    const auto names = SplitKeyPath(keyPath);
    if (IsOneOf(names, {"SOFTWARE\\Millennium Interactive\\Creatures\\1.0",
                        "SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0"}))
        return true;
    return root == RegistryRoot::LocalMachine &&
           IsOneOf(names, {"SOFTWARE\\Millennium Interactive\\Creatures\\Patch"});
}

// A key that the running Wine could not be asked for is a read that failed, and failure says why.
std::optional<std::vector<NamedRegistryValue>> WineGameKey(RegistryRoot root, const std::string& keyPath,
                                                           std::optional<std::string>& failure)
{
    if (!IsGameKey(root, keyPath))
        return std::nullopt;
    std::string problem;
    auto values = root == RegistryRoot::LocalMachine ? ReadWineMachineKey(keyPath, &problem)
                                                     : ReadWineUserKey(keyPath, &problem);
    if (!problem.empty())
        failure = "the Wine prefix '" + WinePrefixFolder() + "' could not be read: " + problem;
    return values;
}

std::optional<RegistryValue> WineValue(RegistryRoot root, const std::string& keyPath, const std::string& name,
                                       std::optional<std::string>& failure)
{
    const auto values = WineGameKey(root, keyPath, failure);
    if (!values)
        return std::nullopt;
    for (const NamedRegistryValue& value : *values)
        if (SameName(value.name, name))
            return value.value;
    return std::nullopt;
}

bool IsDamageCode(int resultCode)
{
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool FileExists(const std::string& path, struct stat& info)
{
    return ::stat(path.c_str(), &info) == 0;
}

// Creates every missing folder on the way to path's folder, each readable by the user only.
bool CreateFolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    const std::string folder = path.substr(0, slash);
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// A non-empty file that does not start like an SQLite database is refused
// before SQLite sees it, so nothing is ever written into it.
bool HasDatabaseHeader(const std::string& path, std::string& reason)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    char header[16] = {};
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got == 0)
        return true;
    if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) {
        reason = "the file is not a database";
        return false;
    }
    return true;
}

std::string HomeFolder()
{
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
    static RegistryStore store(DefaultDatabasePath());
    std::lock_guard lock(mutex);
    if (std::string path = DefaultDatabasePath(); path != store.path_)
        store.MoveTo(std::move(path));
    return store;
}

void RegistryStore::MoveTo(std::string databasePath)
{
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
    if (const char* path = std::getenv("DROVANE_REGISTRY"); path != nullptr && *path != '\0')
        return path;
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        config = xdg;
    else
        config = HomeFolder() + "/.config";
    return config + "/Drovane/registry.sqlite3";
}

void RegistryStore::CloseDatabase()
{
    statements_.reset();
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void RegistryStore::MarkDamaged(const std::string& reason)
{
    CloseDatabase();
    if (damaged_)
        return;
    damaged_ = true;
    damageReason_ = reason;
    std::fprintf(stderr,
                 "The registry database '%s' cannot be used (%s): settings read as empty and "
                 "nothing is saved to it. Move the file away to start with empty settings.\n",
                 path_.c_str(), reason.c_str());
}

bool RegistryStore::Succeeded(int resultCode)
{
    if (resultCode == SQLITE_OK || resultCode == SQLITE_ROW || resultCode == SQLITE_DONE)
        return true;
    if (IsDamageCode(resultCode)) {
        MarkDamaged(sqlite3_errstr(resultCode));
    } else {
        lastError_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(resultCode);
        lastErrorCode_ = resultCode;
    }
    return false;
}

int RegistryStore::ReadWait() const
{
    return readsWaitForLocks_ ? options_.readBusyTimeoutMilliseconds : 0;
}

void RegistryStore::BeginRead()
{
    readFailure_.reset();
    lastError_.clear();
    lastErrorCode_ = SQLITE_OK;
    if (db_ != nullptr)
        sqlite3_busy_timeout(db_, ReadWait());
}

bool RegistryStore::EndRead(int resultCode)
{
    Succeeded(resultCode);
    if (!damaged_ && lastError_.empty()) {
        readsWaitForLocks_ = true;
        return true;
    }
    if ((lastErrorCode_ & 0xff) == SQLITE_BUSY)
        readsWaitForLocks_ = false;
    ReadFailed(damaged_ ? damageReason_ : lastError_);
    return false;
}

void RegistryStore::ReadFailed(const std::string& reason)
{
    readFailure_ = reason;
    if (damaged_ || readFailureNoted_)
        return; // damage has said so already
    readFailureNoted_ = true;
    std::fprintf(stderr,
                 "The registry database '%s' could not be read (%s): what could not be read is taken "
                 "for missing.\n",
                 path_.c_str(), reason.c_str());
}

bool RegistryStore::Write(const std::string& what, const std::function<bool()>& body)
{
    lastError_.clear();
    writeFailure_.reset();
    if (Open(true) && WriteTransaction(body))
        return true;
    if (damaged_) {
        writeFailure_ = damageReason_; // which has its own message
        return false;
    }
    if (lastError_.empty())
        return false; // a missing key is the caller's answer
    writeFailure_ = lastError_;
    ReportWriteFailure("The registry did not save " + what + ": " + lastError_);
    return false;
}

void RegistryStore::ReportWriteFailure(const std::string& message)
{
    if (reportedWrites_.insert(message).second)
        std::fprintf(stderr, "%s\n", message.c_str());
}

bool RegistryStore::CanOnlyBeRead() const
{
    if (options_.readOnly || (db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1))
        return true;
    // The journal beside the file needs a writable folder as well.
    return ::access(path_.c_str(), W_OK) != 0 || ::access(ParentFolder(path_).c_str(), W_OK) != 0;
}

void RegistryStore::NoteReadOnly()
{
    if (readOnlyNoted_)
        return;
    readOnlyNoted_ = true;
    std::fprintf(stderr, "The registry database '%s' can only be read: settings changed now are not saved.\n",
                 path_.c_str());
}

bool RegistryStore::Execute(const char* sql)
{
    return Succeeded(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

bool RegistryStore::Open(bool forWriting)
{
    if (damaged_)
        return false;
    if (db_ != nullptr)
        return true;
    return OpenDatabase(forWriting);
}

bool RegistryStore::OpenDatabase(bool forWriting)
{
    struct stat info {};
    const bool exists = FileExists(path_, info);
    if (!exists && !forWriting)
        return false; // a missing database reads as empty: no failure
    if (!exists && options_.readOnly) {
        lastError_ = "the database is missing and may not be created";
        NoteReadOnly();
        return false;
    }
    if (exists) {
        if (!S_ISREG(info.st_mode)) {
            MarkDamaged("it is not a plain file");
            return false;
        }
        std::string reason;
        if (!HasDatabaseHeader(path_, reason)) {
            MarkDamaged(reason);
            return false;
        }
    } else if (!CreateFolderOf(path_)) {
        lastError_ = std::string("its folder cannot be created: ") + std::strerror(errno);
        return false;
    }

    const int flags = options_.readOnly ? SQLITE_OPEN_READONLY
                                        : SQLITE_OPEN_READWRITE | (forWriting ? SQLITE_OPEN_CREATE : 0);
    const int opened = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (opened != SQLITE_OK) {
        const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
        CloseDatabase();
        if (IsDamageCode(opened))
            MarkDamaged(reason);
        else
            lastError_ = reason; // the read or write says so
        return false;
    }
    if (!exists)
        ::chmod(path_.c_str(), 0600);
    statements_ = std::make_shared<StatementCache>(db_);
    sqlite3_busy_timeout(db_, forWriting ? options_.busyTimeoutMilliseconds : ReadWait());
    if (CanOnlyBeRead())
        NoteReadOnly();

    // A database whose check could not be read is closed, so that the next
    // use opens and checks it afresh rather than trusting it half-opened.
    bool empty = false;
    if (!CheckDatabase(empty)) {
        CloseDatabase();
        return false;
    }
    if (empty && !forWriting) {
        CloseDatabase(); // nothing to read yet; look again next time
        return false;
    }
    // WAL lets readers go on while another program writes; a failure to switch
    // (another process holds the lock) leaves the database in its current mode.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (empty && !CreateSchema()) {
        CloseDatabase();
        return false;
    }
    return db_ != nullptr;
}

// Reads only: whether the file is a registry database, and whether it is still empty.
bool RegistryStore::CheckDatabase(bool& empty)
{
    Statement applicationId(db_, "PRAGMA application_id");
    if (!Succeeded(applicationId.Step()))
        return false;
    const std::int64_t id = applicationId.Number(0);

    Statement tables(db_, "SELECT count(*) FROM sqlite_master");
    if (!Succeeded(tables.Step()))
        return false;
    const std::int64_t tableCount = tables.Number(0);

    if (id == 0 && tableCount == 0) {
        empty = true;
        return true;
    }
    if (id != kApplicationId) {
        MarkDamaged("it is not a registry database");
        return false;
    }
    Statement check(db_, "PRAGMA quick_check");
    if (!Succeeded(check.Step()))
        return false;
    if (check.Text(0) != "ok") {
        MarkDamaged(check.Text(0));
        return false;
    }
    return true;
}

bool RegistryStore::CreateSchema()
{
    // Two programs may create a new database at once; the second finds the tables there.
    return WriteTransaction([this] {
        if (!Execute(kSchema))
            return false;
        const std::string setId = "PRAGMA application_id=" + std::to_string(kApplicationId);
        return Execute(setId.c_str());
    });
}

bool RegistryStore::WriteTransaction(const std::function<bool()>& body)
{
    if (db_ == nullptr)
        return false;
    sqlite3_busy_timeout(db_, options_.busyTimeoutMilliseconds);
    // IMMEDIATE takes the write lock first (waiting for another writer), so a
    // transaction never has to give up half-way because someone else wrote.
    if (!Execute("BEGIN IMMEDIATE"))
        return false;
    if (body() && db_ != nullptr && Execute("COMMIT"))
        return true;
    if (db_ != nullptr)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::optional<std::int64_t> RegistryStore::FindKey(RegistryRoot root, const std::string& keyPath)
{
    std::int64_t id = RootId(root);
    for (const std::string& name : SplitKeyPath(keyPath)) {
        Statement find(statements_, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2");
        find.Bind(1, id);
        find.Bind(2, name);
        const int result = find.Step();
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
    EndRead(SQLITE_OK);
    return key;
}

bool RegistryStore::KeyExists(RegistryRoot root, const std::string& keyPath)
{
    if (SplitKeyPath(keyPath).empty()) {
        readFailure_.reset(); // the roots are always there, without a read
        return true;
    }
    if (ExistingKey(root, keyPath))
        return true;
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
    if (readFailure_)
        return false;
    return Write("key " + FullKeyName(root, keyPath), [&] {
        std::int64_t id = RootId(root);
        for (const std::string& name : SplitKeyPath(keyPath)) {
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
        if (!id)
            return false;
        static constexpr const char* kTree =
            "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
            "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) ";
        const std::string deleteValues = std::string(kTree) + "DELETE FROM key_values WHERE key IN tree";
        const std::string deleteKeys = std::string(kTree) + "DELETE FROM keys WHERE id IN tree";
        for (const std::string& sql : {deleteValues, deleteKeys}) {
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
    if (!key)
        return readFailure_ ? std::nullopt : WineValue(root, keyPath, name, readFailure_);
    Statement read(statements_, "SELECT kind, data FROM key_values WHERE key = ?1 AND name = ?2");
    read.Bind(1, *key);
    read.Bind(2, name);
    const int result = read.Step();
    if (!EndRead(result) || result != SQLITE_ROW)
        return std::nullopt;
    if (read.Number(0) == kNumberKind)
        return RegistryValue(static_cast<std::uint32_t>(read.Number(1)));
    return RegistryValue(read.Text(1));
}

bool RegistryStore::InWinePrefixOnly(RegistryRoot root, const std::string& keyPath)
{
    return root == RegistryRoot::CurrentUser && IsGameKey(root, keyPath) && !ExistingKey(root, keyPath) &&
           !readFailure_ && WineGameKey(root, keyPath, readFailure_).has_value();
}

std::optional<std::string> RegistryStore::WhyKeyCannotBeWritten(RegistryRoot root, const std::string& keyPath)
{
    if (!InWinePrefixOnly(root, keyPath))
        return std::nullopt;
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
        if (WriteWineUserValue(keyPath, {name, value}, problem))
            return true;
        writeFailure_ = problem;
        ReportWriteFailure("The registry did not save " + ValueOfKey(root, keyPath, name) + " into the Wine prefix '" +
                           WinePrefixFolder() + "': " + problem);
        return false;
    }
    return Write(ValueOfKey(root, keyPath, name), [&] {
        const auto key = FindKey(root, keyPath);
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
        return Succeeded(remove.Step()) && sqlite3_changes(db_) > 0;
    });
}

std::vector<std::string> RegistryStore::SubKeyNames(RegistryRoot root, const std::string& keyPath)
{
    std::vector<std::string> names;
    const auto key = ExistingKey(root, keyPath);
    if (!key)
        return names;
    Statement list(statements_, "SELECT name FROM keys WHERE parent = ?1 ORDER BY id");
    list.Bind(1, *key);
    int result;
    while ((result = list.Step()) == SQLITE_ROW)
        names.push_back(list.Text(0));
    if (!EndRead(result))
        names.clear();
    return names;
}

std::vector<NamedRegistryValue> RegistryStore::Values(RegistryRoot root, const std::string& keyPath)
{
    std::vector<NamedRegistryValue> values;
    const auto key = ExistingKey(root, keyPath);
    if (!key)
        return readFailure_ ? values : WineGameKey(root, keyPath, readFailure_).value_or(values);
    Statement list(statements_, "SELECT name, kind, data FROM key_values WHERE key = ?1 ORDER BY id");
    list.Bind(1, *key);
    int result;
    while ((result = list.Step()) == SQLITE_ROW) {
        if (list.Number(1) == kNumberKind)
            values.push_back({list.Text(0), static_cast<std::uint32_t>(list.Number(2))});
        else
            values.push_back({list.Text(0), list.Text(2)});
    }
    if (!EndRead(result))
        values.clear();
    return values;
}

} // namespace platform
