// src/vcl/testing/WindowDriver.cpp
#include "vcl/testing/WindowDriver.h"

#include <algorithm>

#include "vcl/Classes.h"
#include "vcl/Forms.h"

namespace vcl {

// Finds, reads, clicks and types into real windows of the calling thread. Searches enumerate
// windows and compare class and caption without regard to case. A click is sent, so its handler
// has finished when the call returns; a key is posted and takes effect only when a message loop
// fetches it. The Ctrl state set for a posted key stays in the thread's keyboard state, so the
// order is post, pump, then release.
void ApplicationTestAccess::ResetRun() {
  Application->terminated_ = false;
  MSG message;
  // A quit request left in the queue by a test would end the next loop at once.
  while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

namespace testing {

std::string WindowText(HWND window) {
  int length = GetWindowTextLengthA(window);
  // The extra character holds the terminating null; the later resize cuts the string at the first
  // null, since the reported length may exceed the text copied.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(window, text.data(), length + 1);
  text.resize(strlen(text.c_str()));
  return text;
}

std::string WindowClass(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

// An '&' is dropped and the character after it taken literally, so "&Save && E&xit" gives "Save &
// Exit". A lone '&' at the very end is kept.
std::string StripAccelerators(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

std::vector<HWND> FindChildren(HWND parent, const char* class_name) {
  struct Context {
    const char* class_name;
    std::vector<HWND> found;
  } context{class_name, {}};
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM lparam) -> BOOL {
        auto* c = reinterpret_cast<Context*>(lparam);
        // A null class name matches every descendant.
        if (!c->class_name || SameText(WindowClass(window), c->class_name)) c->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&context));
  return context.found;
}

HWND FindChild(HWND parent, const std::string& caption, const char* class_name) {
  for (HWND window : FindChildren(parent, class_name)) {
    if (SameText(StripAccelerators(WindowText(window)), StripAccelerators(caption))) return window;
  }
  return nullptr;
}

namespace {

bool Answerable(HWND window) {
  RECT rect;
  return window && IsWindowVisible(window) && IsWindowEnabled(window) &&
         GetWindowRect(window, &rect) && rect.right > rect.left && rect.bottom > rect.top;
}

}  // namespace

HWND ModalTopWindow() {
  HWND active = GetActiveWindow();
  if (Answerable(active) && !(GetWindowLongA(active, GWL_STYLE) & WS_CHILD)) return active;
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM lparam) -> BOOL {
        // TRUE continues the enumeration; FALSE below stops it at the first match.
        if (!Answerable(window)) return TRUE;
        *reinterpret_cast<HWND*>(lparam) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void Click(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }

void PostKey(HWND target, UINT vk, bool ctrl) {
  BYTE state[256];
  GetKeyboardState(state);
  // The high bit, 0x80, marks a key as down.
  state[VK_CONTROL] = state[VK_LCONTROL] = ctrl ? 0x80 : 0;
  SetKeyboardState(state);
  UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  PostMessageA(target, WM_KEYDOWN, vk, 1 | (scan << 16));
  // Bits 30 and 31 mark a release: with scan code 0x1C, the down message carries 0x001C0001 and
  // this one 0xC01C0001.
  PostMessageA(target, WM_KEYUP, vk, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

void ReleaseModifiers() {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_CONTROL] = state[VK_LCONTROL] = 0;
  SetKeyboardState(state);
}

void PumpMessages(DWORD ms) {
  DWORD start = GetTickCount();
  do {
    Application->ProcessMessages();
    // Waits at most 5 ms for input, so the loop neither spins nor oversleeps. The body runs once
    // even for ms = 0.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  } while (GetTickCount() - start < ms);
}

}  // namespace testing
}  // namespace vcl
