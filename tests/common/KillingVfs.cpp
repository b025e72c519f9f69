/*
 * Wraps SQLite's default file system in one that forwards its calls. Install registers the
 * wrapper, Open pairs each file with the real one behind it, and the file methods reach that
 * through Real. Writes and truncations pass through CountWrite first; its tally spans all files
 * opened here, so database and journal writes form one sequence.
 */
#include "KillingVfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace killing_vfs {

namespace {

// Null until Install runs, which makes it the installed flag too.
sqlite3_vfs* s_base = nullptr;
// Static because SQLite keeps the registered pointer instead of copying the struct.
sqlite3_vfs s_vfs;
int64_t s_writes = 0;
int64_t s_killAt = 0;

// base must stay first: SQLite only knows the sqlite3_file pointer, which is cast back to File.
// The method table is held per file since its version depends on the real file.
struct File {
    sqlite3_file base;
    sqlite3_io_methods methods;
    sqlite3_file* real;
};

// The real file sits right behind our header, on its own alignment.
constexpr size_t kHeader = (sizeof(File) + 15) / 16 * 16;

sqlite3_file* Real(sqlite3_file* inFile) { return reinterpret_cast<File*>(inFile)->real; }

// Runs before the real call, so after KillAtWrite(3) two writes reach the file and the third is
// lost whole.
void CountWrite() {
    ++s_writes;
    if (s_killAt != 0 && s_writes == s_killAt) ::kill(::getpid(), SIGKILL);
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    CountWrite();
    return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    CountWrite();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
// Syncs are forwarded uncounted, so they don't shift the write numbers.
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
int FileControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int r, int s, int e, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), r, s, e, p);
}
int ShmLock(sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

// Filled by position, so the order must match sqlite3_io_methods.
constexpr sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// SQLite supplies one block of szOsFile bytes, split here into our header and the real file. With
// 64-bit pointers File takes 168 bytes, so the real file starts at 176.
int Open(sqlite3_vfs*, sqlite3_filename inName, sqlite3_file* ioFile, int inFlags, int* outFlags) {
    File* file = reinterpret_cast<File*>(ioFile);
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kHeader);
    const int rc = s_base->xOpen(s_base, inName, file->real, inFlags, outFlags);
    // SQLite calls xClose after a failed open if pMethods is set, so ours is null exactly when the
    // real one is.
    if (file->real->pMethods == nullptr) {
        ioFile->pMethods = nullptr;
        return rc;
    }
    file->methods = kMethods;
    // SQLite checks the version before using the shared memory (2) and fetch (3) methods, so a
    // version 1 file must not advertise them.
    file->methods.iVersion = file->real->pMethods->iVersion < 3 ? file->real->pMethods->iVersion : 3;
    ioFile->pMethods = &file->methods;
    return rc;
}

// The base gets its own pointer, not the wrapper's, as its methods may read their own fields from
// it.
int Delete(sqlite3_vfs*, const char* n, int s) { return s_base->xDelete(s_base, n, s); }
int Access(sqlite3_vfs*, const char* n, int f, int* o) { return s_base->xAccess(s_base, n, f, o); }
int FullPathname(sqlite3_vfs*, const char* n, int size, char* out) {
    return s_base->xFullPathname(s_base, n, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* n) { return s_base->xDlOpen(s_base, n); }
void DlError(sqlite3_vfs*, int n, char* m) { s_base->xDlError(s_base, n, m); }
void (*DlSym(sqlite3_vfs*, void* h, const char* s))(void) { return s_base->xDlSym(s_base, h, s); }
void DlClose(sqlite3_vfs*, void* h) { s_base->xDlClose(s_base, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return s_base->xRandomness(s_base, n, out); }
int Sleep(sqlite3_vfs*, int us) { return s_base->xSleep(s_base, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return s_base->xCurrentTime(s_base, t); }
int GetLastError(sqlite3_vfs*, int n, char* m) { return s_base->xGetLastError(s_base, n, m); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return s_base->xCurrentTimeInt64(s_base, t); }

} // namespace

void Install() {
    // A second pass would find this wrapper as the default and make it forward to itself
    // endlessly.
    if (s_base != nullptr) return;
    s_base = sqlite3_vfs_find(nullptr);
    std::memset(&s_vfs, 0, sizeof(s_vfs));
    // Version 2 includes xCurrentTimeInt64 but not the system call hooks of version 3, which stay
    // null.
    s_vfs.iVersion = 2;
    s_vfs.szOsFile = static_cast<int>(kHeader) + s_base->szOsFile;
    s_vfs.mxPathname = s_base->mxPathname;
    s_vfs.zName = "killing";
    s_vfs.xOpen = Open;
    s_vfs.xDelete = Delete;
    s_vfs.xAccess = Access;
    s_vfs.xFullPathname = FullPathname;
    s_vfs.xDlOpen = DlOpen;
    s_vfs.xDlError = DlError;
    s_vfs.xDlSym = DlSym;
    s_vfs.xDlClose = DlClose;
    s_vfs.xRandomness = Randomness;
    s_vfs.xSleep = Sleep;
    s_vfs.xCurrentTime = CurrentTime;
    s_vfs.xGetLastError = GetLastError;
    s_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so connections that name no file system use it.
    sqlite3_vfs_register(&s_vfs, 1);
}

void KillAtWrite(int64_t inWrite) {
    s_writes = 0;
    s_killAt = inWrite;
}

int64_t WritesSoFar() { return s_writes; }

} // namespace killing_vfs
