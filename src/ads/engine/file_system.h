// src/ads/engine/file_system.h
// The engine reaches files only through these interfaces, so that it stays free of any operating
// system header. posix_file_system.cpp implements them for the native build; the Windows build
// has its own implementation outside the engine (src/ads/os/win32_file_system.cpp).
#ifndef ADS_ENGINE_FILE_SYSTEM_H
#define ADS_ENGINE_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "status.h"

namespace adt {

// An open file. Not copyable; closed when destroyed.
class File {
 public:
  virtual ~File() = default;
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  virtual Status Size(uint64_t* size) = 0;
  // Reads exactly n bytes at offset; a short read is an IOError.
  virtual Status ReadAt(uint64_t offset, void* buffer, size_t n) = 0;
  // Writes exactly n bytes at offset. REQUIRES: the file was opened for update.
  virtual Status WriteAt(uint64_t offset, const void* data, size_t n) = 0;
  // Makes what was written durable.
  virtual Status Sync() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Names of the entries of folder (no "." or ".."), in the order the system gives them.
  // A folder that does not exist is NotFound.
  virtual Status ListFolder(const std::string& folder, std::vector<std::string>* names) = 0;
  virtual bool FolderExists(const std::string& folder) = 0;
  virtual bool FileExists(const std::string& path) = 0;

  // Opens for reading, sharing the file with readers and writers.
  virtual Status OpenForRead(const std::string& path, std::unique_ptr<File>* file) = 0;
  // Opens for reading and writing while denying other writers (readers may share). A file that
  // another process holds open for writing gives InUse.
  virtual Status OpenForUpdate(const std::string& path, std::unique_ptr<File>* file) = 0;
  // Creates (or truncates) a file for writing, denying others any access.
  virtual Status Create(const std::string& path, std::unique_ptr<File>* file) = 0;
  // Puts from in the place of to in one step (the old to is gone only once from has taken its
  // place). REQUIRES: both on one volume, neither open.
  virtual Status Replace(const std::string& from, const std::string& to) = 0;
  virtual Status Remove(const std::string& path) = 0;

  // The separator this system puts between a folder and a name ('\\' or '/').
  virtual char Separator() const = 0;
};

// The POSIX implementation; it exists in builds for POSIX systems only.
FileSystem* PosixFileSystem();

}  // namespace adt

#endif  // ADS_ENGINE_FILE_SYSTEM_H
