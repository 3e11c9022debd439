// tests/support/Driver.cpp
#include "support/Driver.h"

namespace testsupport {

// Finds the windows of another process by enumeration and works them through messages: texts are
// read with a blocking send, while clicks and keys are posted so that the caller does not wait for
// their handlers. The enumeration callbacks receive a pointer to the caller's local search state,
// which is valid because the enumeration ends before the call returns. Program holds the process
// handles from Start to Kill, filters windows by its process id and polls for window changes
// through WaitUntil.
std::string WindowText(HWND hwnd) {
  char buffer[4096];
  // WM_GETTEXT works across processes for any window, also for controls of another thread.
  LRESULT n = SendMessageA(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string ClassName(HWND hwnd) {
  char buffer[256];
  int n = GetClassNameA(hwnd, buffer, sizeof buffer);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

namespace {

struct ChildSearch {
  std::string class_name;
  std::string text;
  HWND found = nullptr;
};

// The class is compared without regard to case, the text exactly, so an ampersand in a button's
// caption counts. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK MatchChild(HWND hwnd, LPARAM lp) {
  auto* search = reinterpret_cast<ChildSearch*>(lp);
  if ((search->class_name.empty() || lstrcmpiA(ClassName(hwnd).c_str(), search->class_name.c_str()) == 0) &&
      (search->text.empty() || WindowText(hwnd) == search->text)) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Hidden and empty statics are skipped, so a message box's icon adds no blank line to MessageText.
BOOL CALLBACK CollectStatic(HWND hwnd, LPARAM lp) {
  auto* texts = reinterpret_cast<std::vector<std::string>*>(lp);
  std::string cls = ClassName(hwnd);
  if (lstrcmpiA(cls.c_str(), "Static") == 0 && IsWindowVisible(hwnd)) {
    std::string text = WindowText(hwnd);
    if (!text.empty()) texts->push_back(text);
  }
  return TRUE;
}

struct TopSearch {
  DWORD pid;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectTop(HWND hwnd, LPARAM lp) {
  auto* search = reinterpret_cast<TopSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  RECT r;
  // The application's own window is visible at zero size: it only carries the task-bar button.
  if (pid == search->pid && IsWindowVisible(hwnd) && GetWindowRect(hwnd, &r) && r.right > r.left &&
      r.bottom > r.top) {
    search->windows.push_back(hwnd);
  }
  return TRUE;
}

}  // namespace

HWND FindChild(HWND parent, const std::string& class_name, const std::string& text) {
  ChildSearch search{class_name, text};
  EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<std::string> StaticTexts(HWND window) {
  std::vector<std::string> texts;
  EnumChildWindows(window, CollectStatic, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// The break goes only between texts: "a" and "b" give "a\nb", and a window without static texts
// gives an empty string.
std::string MessageText(HWND window) {
  std::string all;
  for (const std::string& t : StaticTexts(window)) {
    if (!all.empty()) all += "\n";
    all += t;
  }
  return all;
}

void Click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

// The low word of the message parameter is the repeat count 1 and the scan code starts at bit 16.
// Key-up also sets bits 30 and 31, for a key that was down and is being released. Enter, with scan
// code 0x1C, gives 0x001C0001 down and 0xC01C0001 up.
void PressKey(HWND window, UINT vk) {
  UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  PostMessageA(window, WM_KEYDOWN, vk, 1 | (scan << 16));
  if (vk == VK_RETURN) PostMessageA(window, WM_CHAR, '\r', 1 | (scan << 16));
  if (vk == VK_ESCAPE) PostMessageA(window, WM_CHAR, 27, 1 | (scan << 16));
  PostMessageA(window, WM_KEYUP, vk, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

void TypeChar(HWND window, char c) {
  PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
}

// The condition is tested before the deadline, so fn runs at least once even with a timeout of 0.
bool WaitUntil(const std::function<bool()>& fn, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  for (;;) {
    if (fn()) return true;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (GetTickCount() - start > timeout_ms) return false;
    Sleep(20);
  }
}

// A fatal assertion leaves a test early, and this keeps the started program from outliving it.
Program::~Program() { Kill(); }

bool Program::Start(const std::string& exe, const std::string& working_dir, WORD show) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = show;
  // The quotes keep a path with blanks together as one argument.
  std::string command = "\"" + exe + "\"";
  return CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                        working_dir.empty() ? nullptr : working_dir.c_str(), &si, &info_) != FALSE;
}

bool Program::Running() const {
  // A process handle is signalled once the process ends, so a timeout on a zero wait means that it
  // is still running.
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

std::vector<HWND> Program::TopWindows() const {
  TopSearch search{info_.dwProcessId, {}};
  EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&search));
  return search.windows;
}

HWND Program::WaitForWindow(const std::string& caption, const std::string& text_part,
                            DWORD timeout_ms) const {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND w : TopWindows()) {
          if (WindowText(w) != caption) continue;
          // A window whose text does not fit yet is passed over and looked at again in the next
          // poll.
          if (!text_part.empty() && MessageText(w).find(text_part) == std::string::npos) continue;
          found = w;
          return true;
        }
        return false;
      },
      timeout_ms);
  return found;
}

bool Program::WaitForWindowGone(HWND window, DWORD timeout_ms) const {
  // A window that is only hidden counts as gone too.
  return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeout_ms);
}

DWORD Program::WaitForExit(DWORD timeout_ms) {
  if (!info_.hProcess) return STILL_ACTIVE;
  if (WaitForSingleObject(info_.hProcess, timeout_ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

void Program::Kill() {
  if (info_.hProcess) {
    if (Running()) {
      TerminateProcess(info_.hProcess, 99);
      // Termination is asynchronous, so the wait gives the process time to be really gone before
      // the caller goes on.
      WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }
  // Clearing the handles makes a second Kill harmless, such as the destructor's after an explicit
  // call.
  info_ = {};
}

}  // namespace testsupport
