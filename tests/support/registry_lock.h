#pragma once

#include <string>

struct sqlite3;

namespace testsupport {

// Holds a registry database locked as another program can: a connection of its
// own puts the database into rollback-journal mode and keeps an exclusive
// transaction open, so that no one else reads or writes it until Release.
class RegistryLock {
public:
    explicit RegistryLock(const std::string& databasePath);
    ~RegistryLock();
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

    bool Held() const { return held_; }
    void Release();

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

} // namespace testsupport
