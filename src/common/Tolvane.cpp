// src/common/Tolvane.cpp
#include "common/Tolvane.h"

#include <windows.h>

#include <vector>

#include "vcl/Forms.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == ':'; }

// Owns a search handle of FindFirstFileA.
class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  HANDLE Get() const { return handle_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

const char kRegistryKey[] = "Software";
const char kRegistrySection[] = "Ruriziri";
const char kRootDataPathValue[] = "Root Data Path";

}  // namespace

std::string ExtractFolderForCodePage(const std::string& path, unsigned code_page) {
  auto is_lead = [code_page](unsigned char c) {
    return code_page != 0 && IsDBCSLeadByteEx(code_page, c);
  };
  for (size_t i = path.size(); i-- > 0;) {
    if (!IsSeparator(path[i])) continue;
    // A separator's value preceded by an odd run of lead bytes is the second byte of a
    // double-byte character: pass over it together with its lead byte.
    size_t leads = 0;
    while (leads < i && is_lead(static_cast<unsigned char>(path[i - 1 - leads]))) ++leads;
    if (leads % 2 == 1) {
      --i;
      continue;
    }
    return path.substr(0, i + 1);
  }
  return std::string();
}

std::string ExtractFolder(const std::string& path) {
  unsigned code_page = GetSystemMetrics(SM_DBCSENABLED) ? GetACP() : 0;
  return ExtractFolderForCodePage(path, code_page);
}

std::string ProgramFolder() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    // A full buffer may hold a cut path: ask again with a larger one.
    if (length < buffer.size()) return ExtractFolder(std::string(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
}

std::string NormalizeFolder(const std::string& path) {
  std::string folder = path;
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return vcl::AsciiUpper(folder);
}

void ListFolderFiles(const std::string& mask, vcl::TStringList& list) {
  try {
    list.Clear();
    WIN32_FIND_DATAA entry;
    FindHandle search(FindFirstFileA(mask.c_str(), &entry));
    if (!search.IsOpen()) return;
    // The first entry is tested for the system bit only: a folder, "." or ".." that comes
    // first is listed.
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM)) list.Add(vcl::AsciiUpper(entry.cFileName));
    while (FindNextFileA(search.Get(), &entry)) {
      const std::string name = entry.cFileName;
      bool skip = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == "." || name == "..";
      if (!skip) list.Add(vcl::AsciiUpper(name));
      vcl::Application->ProcessMessages();
    }
  } catch (...) {
    // The listing ends quietly with the names found so far; the search is closed on the way out.
  }
}

std::string GetRootDataPath() {
  // Only read access is asked for: asking for full access would make a key that the user may
  // read but not change look empty, and nothing here is written.
  vcl::TRegIniFile reader(HKEY_CURRENT_USER, kRegistryKey, KEY_READ);
  return reader.ReadString(kRegistrySection, kRootDataPathValue, std::string());
}
