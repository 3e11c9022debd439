// src/vcl/testing/WineSetup.cpp
#include "vcl/testing/WineSetup.h"

#include <windows.h>

#include <string>

namespace vcl::testing {

// Detects Wine, stores the per-program setting and runs the same command line as a child, waiting
// for it to end. Once the value is stored, the child finds it and gets false, which ends the chain
// of relaunches.
bool RelaunchWithUnmanagedWindows(int* exit_code) {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  // Only Wine's ntdll exports this function, so real Windows leaves here.
  if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) return false;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string exe = path;
  exe = exe.substr(exe.find_last_of("\\/") + 1);
  std::string key = "Software\\Wine\\AppDefaults\\" + exe + "\\X11 Driver";

  char value[8] = {};
  DWORD size = sizeof(value);
  if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), "Managed", RRF_RT_REG_SZ, nullptr, value,
                   &size) == ERROR_SUCCESS &&
      (value[0] == 'N' || value[0] == 'n')) {
    return false;
  }
  HKEY handle;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The size of 2 counts the terminating null.
  RegSetValueExA(handle, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
  RegCloseKey(handle);

  // Copied because CreateProcessA takes a writable buffer.
  std::string command_line = GetCommandLineA();
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  // Stays 1, a failure, if the exit code can't be read.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  *exit_code = static_cast<int>(code);
  return true;
}

}  // namespace vcl::testing
