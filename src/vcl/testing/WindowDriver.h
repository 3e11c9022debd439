// src/vcl/testing/WindowDriver.h
// Small helpers for tests that work real windows of this thread: find, read, click, type.
#ifndef VCL_TESTING_WINDOWDRIVER_H
#define VCL_TESTING_WINDOWDRIVER_H

#include <windows.h>

#include <string>
#include <vector>

namespace vcl {

// Puts the application object back to "not ending" between tests.
struct ApplicationTestAccess {
  static void ResetRun();
};

namespace testing {

std::string WindowText(HWND window);
std::string WindowClass(HWND window);
// A caption as the user reads it: without the '&' of accelerators.
std::string StripAccelerators(const std::string& caption);

// The first descendant whose caption (without '&', any case) is caption and, when class_name
// is given, whose class is that (any case); nullptr when none.
HWND FindChild(HWND parent, const std::string& caption, const char* class_name = nullptr);
// All descendants of that class (any case), in z-order.
std::vector<HWND> FindChildren(HWND parent, const char* class_name);

// The window a modal answer goes to: the thread's active window when it is visible, enabled
// and not empty, else the first such top-level window of the thread; nullptr when none.
HWND ModalTopWindow();

void Click(HWND button);
// Posts a key press (down and up) to target through the message queue, so that the loop's
// dialog handling and TranslateMessage see it; with ctrl the Ctrl key counts as held down
// until the next call of ReleaseModifiers.
void PostKey(HWND target, UINT vk, bool ctrl = false);
void ReleaseModifiers();

// Processes messages through the application object for about ms milliseconds.
void PumpMessages(DWORD ms);
// Processes messages until condition holds or ms milliseconds pass; returns the condition.
template <class F>
bool PumpUntil(F condition, DWORD ms) {
  DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > ms) return false;
    PumpMessages(10);
  }
  return true;
}

}  // namespace testing
}  // namespace vcl

#endif  // VCL_TESTING_WINDOWDRIVER_H
