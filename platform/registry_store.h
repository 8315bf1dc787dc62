#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace platform {

class StatementCache;

// The registry of the tool set: one SQLite database holding a key tree under
// each of three roots. Key paths use a backslash between names, as in
// "SOFTWARE\Drovane\Zephyd\1.x"; key and value names compare without regard to case and keep
// the case they were created with. The value named "" is the key's default
// value. Values are strings (UTF-8) or 32-bit numbers. Every write is its own
// transaction, so several programs can write at once without losing values.
//
// The database is $DROVANE_REGISTRY, else $XDG_CONFIG_HOME/Drovane/registry.sqlite3
// (~/.config when XDG_CONFIG_HOME is not set). A database that is missing reads
// as empty; one that is damaged reads as empty too, with a message on stderr,
// and takes no writes. A database that can only be read says so once on stderr
// when it is first opened, and every write that fails for another reason than
// damage (a read-only file or folder, a lock held too long) is reported once on
// stderr with its key and the reason.
//
// A database that is there but cannot be read (another program holds its lock
// too long, the disk is too full for SQLite's side files, damage) is not taken
// for an empty one: the read answers as for a missing key or value, the reason
// is said once on stderr, and LastReadFailure() tells the caller which it was.
// A failed open is tried afresh at the next use.
//
// The games' keys that this store lacks are read from the Wine prefix
// (game_registry_keys.h, wine_registry.h); a value written into a game's HKEY_CURRENT_USER key that
// only the prefix holds goes into the prefix, through Wine.

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

using RegistryValue = std::variant<std::string, std::uint32_t>;

struct NamedRegistryValue {
    std::string name;
    RegistryValue value;
};

struct RegistryStoreOptions {
    // How long a write waits for another program's lock before it fails.
    int busyTimeoutMilliseconds = 15000;
    // How long a read waits for another program's lock. Once a read has failed
    // for a lock, the next ones do not wait until one reads again, so that a
    // program reading many values at start waits once.
    int readBusyTimeoutMilliseconds = 3000;
    // Opens the database for reading only, as a write-protected file would be.
    bool readOnly = false;
};

class RegistryStore {
public:
    explicit RegistryStore(std::string databasePath, RegistryStoreOptions options = {});
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The store of this process, at the path the environment names now.
    static RegistryStore& Default();
    static std::string DefaultDatabasePath();

    const std::string& DatabasePath() const { return path_; }

    bool KeyExists(RegistryRoot root, const std::string& keyPath);
    // Creates the key and every missing key above it; true when it exists after.
    bool CreateKey(RegistryRoot root, const std::string& keyPath);
    // Deletes the key with all its subkeys and values; false when it did not exist.
    bool DeleteKey(RegistryRoot root, const std::string& keyPath);

    std::optional<RegistryValue> GetValue(RegistryRoot root, const std::string& keyPath,
                                          const std::string& name);
    // Writes a value into an existing key; false when the key is missing or the write failed.
    bool SetValue(RegistryRoot root, const std::string& keyPath, const std::string& name,
                  const RegistryValue& value);
    bool DeleteValue(RegistryRoot root, const std::string& keyPath, const std::string& name);

    // Direct subkeys and values of a key, in the order they were created.
    std::vector<std::string> SubKeyNames(RegistryRoot root, const std::string& keyPath);
    std::vector<NamedRegistryValue> Values(RegistryRoot root, const std::string& keyPath);

    // Why the last read (KeyExists, CreateKey's look for the key, GetValue,
    // SubKeyNames, Values) could not read the database; nothing when it read,
    // a key or value that is missing included.
    const std::optional<std::string>& LastReadFailure() const { return readFailure_; }

    // Why the last write (CreateKey where the key was missing, SetValue,
    // DeleteValue, DeleteKey) could not be saved: the database's damage, a
    // lock held too long, a full disk, Wine's refusal. Nothing when it was
    // saved, or when what it was to change was not there.
    const std::optional<std::string>& LastWriteFailure() const { return writeFailure_; }

    // Why values cannot be written into the key here, though it can be read:
    // a game's HKEY_CURRENT_USER key that only the Wine prefix holds, where
    // Wine cannot be run to write it. Nothing when they can.
    std::optional<std::string> WhyKeyCannotBeWritten(RegistryRoot root, const std::string& keyPath);

private:
    // Forgets the open database and what was said of it; the next use opens databasePath.
    void MoveTo(std::string databasePath);
    bool Open(bool forWriting);
    // Starts a read: forgets the last one's failure and sets the read's wait for a lock.
    void BeginRead();
    int ReadWait() const;
    // Ends a read whose statement gave resultCode; false when it failed.
    bool EndRead(int resultCode);
    // Notes that a read could not read the database, saying so once on stderr.
    void ReadFailed(const std::string& reason);
    bool OpenDatabase(bool forWriting);
    bool CheckDatabase(bool& empty);
    bool CreateSchema();
    void CloseDatabase();
    // Refuses the database for the rest of this store's life and says why on stderr.
    void MarkDamaged(const std::string& reason);
    // False for an error; a sign of damage marks the database damaged as well.
    bool Succeeded(int resultCode);
    // Opens for writing and runs body in a write transaction; a failure for another
    // reason than damage is said once on stderr, naming what.
    bool Write(const std::string& what, const std::function<bool()>& body);
    // Says a write's failure on stderr, once for each message.
    void ReportWriteFailure(const std::string& message);
    // Says once that the database can be read but not written.
    void NoteReadOnly();
    bool CanOnlyBeRead() const;
    bool Execute(const char* sql);
    // Runs body in its own write transaction; commits only when body succeeds.
    bool WriteTransaction(const std::function<bool()>& body);
    std::optional<std::int64_t> FindKey(RegistryRoot root, const std::string& keyPath);
    // The key's id when the database can be read and holds the key.
    std::optional<std::int64_t> ExistingKey(RegistryRoot root, const std::string& keyPath);
    // A game's key of the user that this store lacks and the Wine prefix holds.
    bool InWinePrefixOnly(RegistryRoot root, const std::string& keyPath);

    std::string path_;
    RegistryStoreOptions options_;
    sqlite3* db_ = nullptr;
    std::shared_ptr<StatementCache> statements_;
    bool damaged_ = false;
    std::string damageReason_;
    bool readOnlyNoted_ = false;
    bool readFailureNoted_ = false;
    // False after a read failed for a lock, until a read succeeds.
    bool readsWaitForLocks_ = true;
    std::optional<std::string> readFailure_;
    std::optional<std::string> writeFailure_;
    // Why the last statement failed, when it failed for another reason than damage.
    std::string lastError_;
    int lastErrorCode_ = 0;
    std::set<std::string> reportedWrites_;
};

} // namespace platform
