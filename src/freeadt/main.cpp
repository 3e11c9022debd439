// src/freeadt/main.cpp
// FREEADT.EXE: frees the tables named on the command line (one table file, or every .ADT of a
// folder) and prints one line per table on stdout.
//
// Exit codes: 0 every named table is free afterwards (freed now, or free already); 1 a table
// was left bound or could not be looked at, or the path does not exist; 2 the arguments are
// wrong (the usage line goes to stderr).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ads/os/win32_file_system.h"
#include "command_line.h"
#include "free_table.h"

namespace {

constexpr int kExitAllFree = 0;
constexpr int kExitNotAllFree = 1;
constexpr int kExitUsage = 2;

bool EndsWithAdt(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& ch : ext)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return ext == ".ADT";
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto up = [](char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; };
    return static_cast<unsigned char>(up(x)) < static_cast<unsigned char>(up(y));
  });
}

std::string FileNameOf(const std::string& path) {
  size_t sep = path.find_last_of("\\/:");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The question goes to stderr, so that stdout holds only the lines of the tables.
bool AskOnConsole(const std::string& table_name) {
  std::fprintf(stderr, "Free table %s? [y/N] ", table_name.c_str());
  std::fflush(stderr);
  char answer[64];
  if (!std::fgets(answer, sizeof answer, stdin)) return false;
  return answer[0] == 'y' || answer[0] == 'Y';
}

void PrintLine(const std::string& file_name, const freeadt::Outcome& o) {
  using R = freeadt::Outcome::Result;
  switch (o.result) {
    case R::kFreed: std::printf("%s: freed\n", file_name.c_str()); break;
    case R::kAlreadyFree: std::printf("%s: already free\n", file_name.c_str()); break;
    case R::kNotFound: std::printf("%s: not found\n", file_name.c_str()); break;
    case R::kNotTouched: std::printf("%s: not touched: %s\n", file_name.c_str(), o.reason.c_str()); break;
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const freeadt::CommandLine cl = freeadt::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.ok) {
    std::fprintf(stderr, "FREEADT: %s\n%s\n", cl.error.c_str(), freeadt::kUsage);
    return kExitUsage;
  }
  adt::FileSystem* fs = adt::Win32FileSystem();
  const freeadt::Confirm confirm = cl.yes ? freeadt::Confirm() : freeadt::Confirm(AskOnConsole);

  const std::string& path = cl.path;
  const bool names_folder = path.back() == '\\' || path.back() == '/' || fs->FolderExists(path);
  if (!names_folder) {
    const freeadt::Outcome o = freeadt::FreeTable(fs, path, confirm);
    PrintLine(FileNameOf(path), o);
    return o.free_afterwards() ? kExitAllFree : kExitNotAllFree;
  }

  std::vector<std::string> entries;
  adt::Status s = fs->FolderExists(path) ? fs->ListFolder(path, &entries)
                                         : adt::Status::NotFound("not found");
  if (!s.ok()) {
    std::printf("%s: %s\n", path.c_str(),
                s.code() == adt::Status::Code::kNotFound ? "not found" : s.message().c_str());
    return kExitNotAllFree;
  }
  const std::string folder = (path.back() == '\\' || path.back() == '/') ? path : path + '\\';
  std::vector<std::string> tables;
  for (const std::string& name : entries)
    if (EndsWithAdt(name) && fs->FileExists(folder + name)) tables.push_back(name);
  std::sort(tables.begin(), tables.end(), LessIgnoringCase);
  if (tables.empty()) {
    std::printf("%s: no tables\n", path.c_str());
    return kExitAllFree;
  }
  bool all_free = true;
  for (const std::string& name : tables) {
    const freeadt::Outcome o = freeadt::FreeTable(fs, folder + name, confirm);
    PrintLine(name, o);
    all_free = all_free && o.free_afterwards();
  }
  return all_free ? kExitAllFree : kExitNotAllFree;
}
