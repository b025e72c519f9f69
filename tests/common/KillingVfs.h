#pragma once

#include <cstdint>

// A SQLite file system over the platform's own that counts every write and truncation made to a
// database file or its journals, and can kill the process (SIGKILL: no clean-up, no flush) just
// before a chosen one. With it a test puts a crash at each point where a change meets the disk.
// Install it before the store is opened; it stays for the rest of the process.
namespace killing_vfs {

void Install();
// The process dies just before write number inWrite (from 1) counted after this call; 0 disarms.
void KillAtWrite(int64_t inWrite);
// Writes counted since the last KillAtWrite.
int64_t WritesSoFar();

} // namespace killing_vfs
