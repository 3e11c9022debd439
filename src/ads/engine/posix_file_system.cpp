// src/ads/engine/posix_file_system.cpp
// The FileSystem of the native build. The deny-writers rule of OpenForUpdate is an exclusive
// flock on the open file: advisory, so it keeps out other users of this engine only, and it
// belongs to the open file description, so two opens in one process exclude each other too.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "file_system.h"

namespace adt {

namespace {

// Gives the engine its file access through POSIX descriptors. PosixFs opens or creates a file and
// hands the caller a PosixFile, which owns the descriptor and closes it when destroyed, giving up
// any lock taken by OpenForUpdate with it. Reads and writes carry their own offset, so no file
// position is shared between calls. Failed system calls go through ErrnoStatus, which reports a
// missing file or path component as NotFound and other errors as IOError; only a lock held
// elsewhere becomes InUse.
Status ErrnoStatus(const std::string& what, const std::string& path, int err) {
  std::string m = what + " " + path + ": " + std::strerror(err);
  if (err == ENOENT || err == ENOTDIR) return Status::NotFound(m);
  return Status::IOError(m);
}

class PosixFile : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { ::close(fd_); }

  Status Size(uint64_t* size) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return ErrnoStatus("Cannot get the size of", path_, errno);
    *size = static_cast<uint64_t>(st.st_size);
    return Status::OK();
  }

  Status ReadAt(uint64_t offset, void* buffer, size_t n) override {
    char* p = static_cast<char*>(buffer);
    // One pread may deliver less than asked, so the loop moves on by what arrived: of 100 bytes
    // with 60 read, the next call asks for 40 at offset + 60. An interrupted call is repeated
    // unchanged.
    while (n > 0) {
      ssize_t r = ::pread(fd_, p, n, static_cast<off_t>(offset));
      if (r < 0) {
        if (errno == EINTR) continue;
        return ErrnoStatus("Cannot read", path_, errno);
      }
      // Zero bytes means end of file. Without this return the loop would never finish, and with it
      // OK guarantees that the whole buffer was filled.
      if (r == 0) return Status::IOError("Cannot read " + path_ + ": the file ends early");
      p += r;
      n -= static_cast<size_t>(r);
      offset += static_cast<uint64_t>(r);
    }
    return Status::OK();
  }

  Status WriteAt(uint64_t offset, const void* data, size_t n) override {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
      ssize_t r = ::pwrite(fd_, p, n, static_cast<off_t>(offset));
      if (r < 0) {
        if (errno == EINTR) continue;
        return ErrnoStatus("Cannot write", path_, errno);
      }
      p += r;
      n -= static_cast<size_t>(r);
      offset += static_cast<uint64_t>(r);
    }
    return Status::OK();
  }

  Status Sync() override {
    // A finished pwrite may still sit in the system's cache; data counts as flushed only after
    // this succeeds.
    if (::fsync(fd_) != 0) return ErrnoStatus("Cannot flush", path_, errno);
    return Status::OK();
  }

 private:
  int fd_;
  std::string path_;
};

class PosixFs final : public FileSystem {
 public:
  Status ListFolder(const std::string& folder, std::vector<std::string>* names) override {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return ErrnoStatus("Cannot list the folder", folder, errno);
    // Cleared only once the folder is open, so a failed open leaves the caller's list as it was.
    names->clear();
    while (struct dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      names->push_back(e->d_name);
    }
    ::closedir(d);
    return Status::OK();
  }

  bool FolderExists(const std::string& folder) override {
    struct stat st;
    return !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  bool FileExists(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  Status OpenForRead(const std::string& path, std::unique_ptr<File>* file) override {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ErrnoStatus("Cannot open", path, errno);
    file->reset(new PosixFile(fd, path));
    return Status::OK();
  }

  Status OpenForUpdate(const std::string& path, std::unique_ptr<File>* file) override {
    // Close-on-exec matters for the lock too: a descriptor inherited by a started program would
    // keep the flock held after this File is gone.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return ErrnoStatus("Cannot open", path, errno);
    // LOCK_NB makes a held lock fail at once instead of waiting for its owner.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Saved first because close may overwrite errno.
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) return Status::InUse(path + " is in use by another process");
      return ErrnoStatus("Cannot lock", path, err);
    }
    file->reset(new PosixFile(fd, path));
    return Status::OK();
  }

  Status Create(const std::string& path, std::unique_ptr<File>* file) override {
    // An existing file of this name is emptied, not refused.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoStatus("Cannot create", path, errno);
    file->reset(new PosixFile(fd, path));
    return Status::OK();
  }

  Status Replace(const std::string& from, const std::string& to) override {
    // rename replaces an existing target in one step, but cannot cross file systems; that case
    // comes back as IOError.
    if (std::rename(from.c_str(), to.c_str()) != 0) return ErrnoStatus("Cannot move " + from + " to", to, errno);
    return Status::OK();
  }

  Status Remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return ErrnoStatus("Cannot remove", path, errno);
    return Status::OK();
  }

  char Separator() const override { return '/'; }
};

}  // namespace

FileSystem* PosixFileSystem() {
  // Built on the first call and kept until the program exits; callers must not delete it.
  static PosixFs fs;
  return &fs;
}

}  // namespace adt
