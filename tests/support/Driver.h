// tests/support/Driver.h
// Works a program from outside, as a person would: starts it, finds its windows, reads their
// texts, clicks, types and closes, all through window messages.
#ifndef TESTS_SUPPORT_DRIVER_H
#define TESTS_SUPPORT_DRIVER_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The text of a window or control.
std::string WindowText(HWND hwnd);
std::string ClassName(HWND hwnd);

// The child (at any depth) whose class and text match; either may be empty to match any.
HWND FindChild(HWND parent, const std::string& class_name, const std::string& text);
// Texts of every static child control, in z-order (a message box's message among them).
std::vector<std::string> StaticTexts(HWND window);
// All of the window's texts (its static children) joined by line breaks.
std::string MessageText(HWND window);

// Posts a click to a button; the click runs when the program takes the message, so a handler
// that opens a modal box does not block the driver.
void Click(HWND button);
// Posts a key (down and up) to a window, WM_CHAR included for a printable key or Enter.
void PressKey(HWND window, UINT vk);
// Types a character to the focused control of a window's thread (WM_CHAR only).
void TypeChar(HWND window, char c);

// Waits up to timeout_ms for fn to return true, checking every 20 ms.
bool WaitUntil(const std::function<bool()>& fn, DWORD timeout_ms);

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts exe (full path) with working_dir as its current folder and show as its show command.
  bool Start(const std::string& exe, const std::string& working_dir, WORD show = SW_SHOWNORMAL);
  DWORD ProcessId() const { return info_.dwProcessId; }
  bool Running() const;

  // The program's visible top-level windows (the zero-size application window left out).
  std::vector<HWND> TopWindows() const;
  // Waits for a visible top-level window of the program whose caption is caption and, when
  // text_part is not empty, whose message text contains text_part. nullptr on timeout.
  HWND WaitForWindow(const std::string& caption, const std::string& text_part = "",
                     DWORD timeout_ms = 15000) const;
  // Waits until no visible top-level window of the program has that caption and text part.
  bool WaitForWindowGone(HWND window, DWORD timeout_ms = 15000) const;

  // Waits for the program to end; its exit code, or STILL_ACTIVE on timeout.
  DWORD WaitForExit(DWORD timeout_ms = 15000);
  void Kill();

 private:
  PROCESS_INFORMATION info_ = {};
};

}  // namespace testsupport

#endif  // TESTS_SUPPORT_DRIVER_H
