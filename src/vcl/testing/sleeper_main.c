/* src/vcl/testing/sleeper_main.c
   Started by the run-a-program tests: "vcl_test_sleeper <milliseconds> <marker file>" sleeps,
   then creates the marker file and ends. */
#include <windows.h>
#include <stdlib.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  (void)instance; (void)previous; (void)show;
  char* rest = command_line;
  long ms = strtol(command_line, &rest, 10);
  while (*rest == ' ') ++rest;
  Sleep((DWORD)ms);
  if (*rest) {
    HANDLE file = CreateFileA(rest, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  return 0;
}
