// tests/demo/make_demo_data.cpp
// Makes the demo's root data folder: a practice list with two practices, each with its tables
// (bound to a data dictionary, as the product leaves them) and a few files that the rollback
// moves away; then points the current user's "Root Data Path" at it.
//
//   make_demo_data <root folder with trailing backslash>
#include <windows.h>

#include <cstdio>
#include <string>

#include "support/Practice.h"

namespace {

void WriteText(const std::string& path, const std::string& text) {
  adt::fixture::WriteFileBytes(path, text);
}

std::string MakePractice(const std::string& root, const std::string& name) {
  std::string folder = root + name + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  testsupport::WritePracticeTables(folder, /*layout=*/2);
  WriteText(folder + "MWLOCK.LOK", "");
  WriteText(folder + "NOTES.TXT", "Notes of the front desk.\r\n");
  WriteText(folder + "EXPORT01.CSV", "id;name\r\n1;Smith\r\n");
  WriteText(folder + "MWTEMP.ADT", "left over by an old version");
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_data <root folder>\\\n");
    return 2;
  }
  std::string root = argv[1];
  if (root.back() != '\\') root += '\\';
  CreateDirectoryA(root.c_str(), nullptr);
  std::string riverside = MakePractice(root, "RIVERSIDE");
  std::string hillcrest = MakePractice(root, "HILLCREST");
  testsupport::WritePracticeList(root, {{"Riverside Clinic", riverside}, {"Hillcrest Practice", hillcrest}});

  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Ruriziri", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    std::fprintf(stderr, "cannot write the registry\n");
    return 1;
  }
  RegSetValueExA(key, "Root Data Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(root.c_str()),
                 static_cast<DWORD>(root.size() + 1));
  RegCloseKey(key);
  std::printf("demo data in %s\n", root.c_str());
  return 0;
}
