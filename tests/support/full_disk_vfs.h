#pragma once

namespace testsupport {

// While it lives, SQLite's default file system behaves as a full disk does:
// files open and read, but nothing can be written to them and the shared-memory
// side file of a WAL database cannot be made ("disk I/O error").
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

} // namespace testsupport
