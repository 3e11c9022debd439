// src/ads/os/win32_file_system.cpp
#include "ads/os/win32_file_system.h"

#include <windows.h>

#include <cstring>

namespace adt {

namespace {

// Implements the engine's file system over ANSI Win32 calls. Win32Fs opens a handle with the
// access and sharing that each kind of open needs and gives it to a Win32File, which owns it and
// closes it when destroyed. Reads and writes carry their own offset, so none relies on a file
// position left by an earlier call. ErrorStatus sorts Windows error codes into NotFound, InUse or
// IOError, and SystemMessage supplies the wording.
std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the call allocates the text and stores its address in text, hence the odd
  // cast and the LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 alone, as no
  // arguments are passed.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string m = n && text ? std::string(text, n) : "system error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!m.empty() && (m.back() == '\r' || m.back() == '\n' || m.back() == ' ' || m.back() == '.')) m.pop_back();
  return m;
}

Status ErrorStatus(const std::string& what, const std::string& path, DWORD code) {
  std::string m = what + " " + path + ": " + SystemMessage(code);
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return Status::NotFound(m);
    // A sharing violation comes from opening a file, a lock violation from reading or writing a
    // locked range; callers see both as InUse.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return Status::InUse(path + " is in use by another process");
    default:
      return Status::IOError(m);
  }
}

class Win32File final : public File {
 public:
  Win32File(HANDLE h, std::string path) : h_(h), path_(std::move(path)) {}
  ~Win32File() override { CloseHandle(h_); }

  Status Size(uint64_t* size) override {
    LARGE_INTEGER li;
    if (!GetFileSizeEx(h_, &li)) return ErrorStatus("Cannot get the size of", path_, GetLastError());
    *size = static_cast<uint64_t>(li.QuadPart);
    return Status::OK();
  }

  Status ReadAt(uint64_t offset, void* buffer, size_t n) override {
    char* p = static_cast<char*>(buffer);
    while (n > 0) {
      // ReadFile takes a 32-bit count, so a large request goes in pieces of at most 1 GiB: 2.5 GiB
      // takes at least three rounds. A short read goes round again from where it stopped.
      const DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
      OVERLAPPED ov = {};
      // The handle is opened without FILE_FLAG_OVERLAPPED, so the call still waits; the structure
      // only supplies the start. Offset 0x100000010 splits into Offset 0x10 and OffsetHigh 1.
      ov.Offset = static_cast<DWORD>(offset);
      ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
      DWORD got = 0;
      if (!ReadFile(h_, p, chunk, &got, &ov)) {
        const DWORD err = GetLastError();
        if (err == ERROR_HANDLE_EOF) return Status::IOError("Cannot read " + path_ + ": the file ends early");
        return ErrorStatus("Cannot read", path_, err);
      }
      // Zero bytes also mean the end of the file; without this return n would never shrink and the
      // loop would not end. Bytes read in earlier rounds stay in the buffer.
      if (got == 0) return Status::IOError("Cannot read " + path_ + ": the file ends early");
      p += got;
      n -= got;
      offset += got;
    }
    return Status::OK();
  }

  Status WriteAt(uint64_t offset, const void* data, size_t n) override {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
      const DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
      OVERLAPPED ov = {};
      ov.Offset = static_cast<DWORD>(offset);
      ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
      DWORD put = 0;
      if (!WriteFile(h_, p, chunk, &put, &ov)) return ErrorStatus("Cannot write", path_, GetLastError());
      // A success that wrote nothing would otherwise repeat forever.
      if (put == 0) return Status::IOError("Cannot write " + path_ + ": nothing was written");
      p += put;
      n -= put;
      offset += put;
    }
    return Status::OK();
  }

  Status Sync() override {
    if (!FlushFileBuffers(h_)) return ErrorStatus("Cannot flush", path_, GetLastError());
    return Status::OK();
  }

 private:
  HANDLE h_;
  std::string path_;
};

class Win32Fs final : public FileSystem {
 public:
  Status ListFolder(const std::string& folder, std::vector<std::string>* names) override {
    std::string mask = folder;
    // "C:\DATA" becomes the mask "C:\DATA\*"; without the separator the search would match names
    // that begin with DATA. An empty folder gives "*", the current directory.
    if (!mask.empty() && mask.back() != '\\' && mask.back() != '/') mask += '\\';
    mask += "*";
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(mask.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD err = GetLastError();
      // An existing folder always holds "." and "..", so no match at all means no folder.
      if (err == ERROR_FILE_NOT_FOUND) return Status::NotFound("Cannot list the folder " + folder + ": not found");
      return ErrorStatus("Cannot list the folder", folder, err);
    }
    // Cleared only once the search has opened, so a failed start leaves the caller's list as it
    // was.
    names->clear();
    do {
      if (std::strcmp(fd.cFileName, ".") == 0 || std::strcmp(fd.cFileName, "..") == 0) continue;
      names->push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    // Read before FindClose, which may change the last error. Running out of files is the normal
    // end; on another error names keeps the entries found so far.
    const DWORD err = GetLastError();
    FindClose(h);
    if (err != ERROR_NO_MORE_FILES) return ErrorStatus("Cannot list the folder", folder, err);
    return Status::OK();
  }

  bool FolderExists(const std::string& folder) override {
    if (folder.empty()) return false;
    const DWORD a = GetFileAttributesA(folder.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so it must be ruled out before the directory bit
    // means anything.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  bool FileExists(const std::string& path) override {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  Status OpenForRead(const std::string& path, std::unique_ptr<File>* file) override {
    return Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING, file);
  }

  Status OpenForUpdate(const std::string& path, std::unique_ptr<File>* file) override {
    return Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, file);
  }

  Status Create(const std::string& path, std::unique_ptr<File>* file) override {
    // Share mode 0 keeps other opens out until this handle is closed. CREATE_ALWAYS empties a file
    // that already exists.
    return Open(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, file);
  }

  Status Replace(const std::string& from, const std::string& to) override {
    // WRITE_THROUGH holds the return until the move has reached the disk. COPY_ALLOWED is not
    // given, so a move to another volume fails instead of becoming a copy.
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return ErrorStatus("Cannot move " + from + " to", to, GetLastError());
    return Status::OK();
  }

  Status Remove(const std::string& path) override {
    if (!DeleteFileA(path.c_str())) return ErrorStatus("Cannot remove", path, GetLastError());
    return Status::OK();
  }

  char Separator() const override { return '\\'; }

 private:
  static Status Open(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                     std::unique_ptr<File>* file) {
    HANDLE h = CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ErrorStatus("Cannot open", path, GetLastError());
    // The new object takes over the handle; when the open fails, file is left untouched.
    file->reset(new Win32File(h, path));
    return Status::OK();
  }
};

}  // namespace

FileSystem* Win32FileSystem() {
  static Win32Fs* fs = new Win32Fs;  // never destroyed: files may be closed late at exit
  return fs;
}

}  // namespace adt
