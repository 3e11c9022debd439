// tests/stubs/freeadt_stub.cpp
// Stands in for FREEADT.EXE in the end-to-end tests: appends a line for its start and one for its
// end to the log that FREEADT_STUB_LOG names, and takes FREEADT_STUB_DELAY_MS milliseconds in
// between, so that a test can see whether the runs overlap each other or the update.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

unsigned long long Now() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  return (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

void Append(const std::string& log, const std::string& line) {
  // Several runs may append at once if the caller does not wait: open, write, close each time.
  for (int attempt = 0; attempt < 100; ++attempt) {
    HANDLE file = CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
      CloseHandle(file);
      return;
    }
    Sleep(10);
  }
}

// The command line after the program's own name and the one blank that the shell puts after
// it: the parameters exactly as the caller gave them.
std::string Arguments() {
  const char* p = GetCommandLineA();
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p) ++p;
  } else {
    while (*p && *p != ' ' && *p != '\t') ++p;
  }
  if (*p == ' ') ++p;
  return p;
}

}  // namespace

int main() {
  const char* log = std::getenv("FREEADT_STUB_LOG");
  const char* delay = std::getenv("FREEADT_STUB_DELAY_MS");
  std::string args = Arguments();
  if (log) Append(log, "start " + std::to_string(Now()) + " [" + args + "]\r\n");
  if (delay) Sleep(static_cast<DWORD>(std::atoi(delay)));
  if (log) Append(log, "end " + std::to_string(Now()) + " [" + args + "]\r\n");
  return 0;
}
