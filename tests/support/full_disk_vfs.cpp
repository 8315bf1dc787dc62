/*
 * Registers an SQLite VFS that wraps the default one and makes it the default while a FullDisk
 * lives. Each opened file is a FullFile with the real VFS's file record right behind it in the
 * same allocation. Reads, locks, syncs and most shared-memory calls pass through to that record,
 * while writes, truncation and extending shared memory fail as on a full disk. The real VFS is
 * kept in file-level state shared by every FullDisk.
 */
#include "full_disk_vfs.h"

#include <sqlite3.h>

#include <cstdlib>

namespace testsupport {

namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs fullVfs{};

// Our file record, with the real file system's record right behind it.
struct FullFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<FullFile*>(file)->real;
}

int Close(sqlite3_file* file)
{
    return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file*, const void*, int, sqlite3_int64)
{
    // Every write reports SQLITE_FULL, whatever its offset or size.
    return SQLITE_FULL;
}
int Truncate(sqlite3_file*, sqlite3_int64)
{
    return SQLITE_FULL;
}
int Sync(sqlite3_file* file, int flags)
{
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level)
{
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level)
{
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* reserved)
{
    return Real(file)->pMethods->xCheckReservedLock(Real(file), reserved);
}
int FileControl(sqlite3_file* file, int op, void* argument)
{
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}
int SectorSize(sqlite3_file* file)
{
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file)
{
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
// Making the shared memory means growing its file, which a full disk refuses.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory)
{
    // Mapping a region that already exists passes through; asking to extend it fails with the
    // shared-memory size error.
    if (extend)
        return SQLITE_IOERR_SHMSIZE;
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, memory);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags)
{
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file)
{
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

// Version 2 of the method table, which includes the shared-memory calls; the two memory-map slots
// added in version 3 stay null.
const sqlite3_io_methods kFullMethods = {
    2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* full = reinterpret_cast<FullFile*>(file);
    // The real record lies right after ours, in the space that szOsFile reserves for both.
    full->real = reinterpret_cast<sqlite3_file*>(full + 1);
    const int result = realVfs->xOpen(realVfs, name, full->real, flags, outFlags);
    // When the real open leaves no methods, SQLite treats the file as unopened and calls no
    // xClose, so ours must be null too.
    full->base.pMethods = full->real->pMethods != nullptr ? &kFullMethods : nullptr;
    return result;
}

} // namespace

FullDisk::FullDisk()
{
    realVfs = sqlite3_vfs_find(nullptr);
    // Copies every other field of the real VFS, so deletion, access checks and randomness keep
    // working; only the record size and xOpen differ.
    fullVfs = *realVfs;
    fullVfs.zName = "drovane-full-disk";
    fullVfs.szOsFile = static_cast<int>(sizeof(FullFile)) + realVfs->szOsFile;
    fullVfs.xOpen = Open;
    fullVfs.pNext = nullptr;
    // The 1 makes it the default VFS, the one used by connections opened without a VFS name.
    if (sqlite3_vfs_register(&fullVfs, 1) != SQLITE_OK)
        std::abort();
}

FullDisk::~FullDisk()
{
    sqlite3_vfs_unregister(&fullVfs);
    // Registering the real VFS again makes it the default once more.
    sqlite3_vfs_register(realVfs, 1);
}

} // namespace testsupport
