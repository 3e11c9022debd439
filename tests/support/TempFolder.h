// tests/support/TempFolder.h
// A folder of the test's own under the current folder (the build tree, which has no blanks),
// removed with everything in it when the test ends.
#ifndef TESTS_SUPPORT_TEMPFOLDER_H
#define TESTS_SUPPORT_TEMPFOLDER_H

#include <windows.h>

#include <string>

namespace testsupport {

// Removes path and everything below it; read-only entries too.
inline void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      std::string child = path + "\\" + name;
      SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryA(path.c_str());
}

class TempFolder {
 public:
  TempFolder() {
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    static unsigned counter = 0;
    for (;;) {
      path_ = std::string(current) + "\\tmp" + std::to_string(GetCurrentProcessId()) + "_" +
              std::to_string(++counter) + "\\";
      if (CreateDirectoryA(path_.c_str(), nullptr)) break;
    }
  }
  ~TempFolder() { RemoveTree(path_.substr(0, path_.size() - 1)); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path with its trailing backslash.
  const std::string& Path() const { return path_; }

  std::string WriteFile(const std::string& name, const std::string& content,
                        DWORD attributes = 0) const {
    std::string path = path_ + name;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE) {
      ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
      CloseHandle(file);
    }
    if (attributes) SetFileAttributesA(path.c_str(), attributes);
    return path;
  }

  std::string MakeFolder(const std::string& name) const {
    std::string path = path_ + name;
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
  }

 private:
  std::string path_;
};

}  // namespace testsupport

#endif  // TESTS_SUPPORT_TEMPFOLDER_H
