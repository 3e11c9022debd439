// src/ads/os/win32_file_system.h
// The engine's FileSystem on Win32, through the ANSI calls.
#ifndef ADS_OS_WIN32_FILE_SYSTEM_H
#define ADS_OS_WIN32_FILE_SYSTEM_H

#include "ads/engine/file_system.h"

namespace adt {

// The process-wide instance; never destroyed before the process ends.
// OpenForUpdate shares the file with readers only, so another writer's open fails with a
// sharing violation (InUse), and ours fails the same way while another process writes it.
// OpenForRead shares with readers, writers and deleters.
FileSystem* Win32FileSystem();

}  // namespace adt

#endif  // ADS_OS_WIN32_FILE_SYSTEM_H
