// The registry store's SQLite database: found, checked and created when first
// used, reads and writes under its locks, and the damage, locks and rights
// that keep it from being read or written, each said once on stderr.
#include "registry_store.h"

#include "file_io.h"
#include "registry_statement.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Marks a database as ours, so a foreign SQLite file is never taken for the registry.
constexpr int kApplicationId = 0x44525647;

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

} // namespace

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

} // namespace platform
