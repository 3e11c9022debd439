// tests/e2e/ParvelloSession.cpp
#include "e2e/ParvelloSession.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/Practice.h"

namespace e2e {

using testsupport::FindChild;
using testsupport::WindowText;

// Runs a copy of the built program in a folder of its own, works its windows from outside and
// reads back the tool's log and the files left behind. The constructor prepares the folder and
// environment before anything is started. Start then stores the main window in which Control
// searches, so clicking Rollback or asking whether it is enabled needs a successful Start first.
// Answer, Choose, Browse and Cancel share one course: wait for a window, work its controls, click,
// and wait until it has gone, with false when a step fails.
const char kTitle[] = "Parvello";
const char kMainCaption[] = "Ruriziri Rollback to V8";
const char kWarning[] =
    "This program has the potential to destroy your Ruriziri data. Use it only if you have a "
    "backup of your data in its current state.";
const char kCompleted[] =
    "Process Completed. The Data will most likely need to be converted to version 11 before "
    "converting to its final version.";

ParvelloSession::ParvelloSession(const testsupport::TempFolder& work, Tool tool) {
  program_folder_ = work.MakeFolder("PROG") + "\\";
  testsupport::CopyFileTo(testsupport::BuiltProgram("Parvello.exe"), program_folder_ + "Parvello.exe");
  switch (tool) {
    case Tool::kStub:
      testsupport::CopyFileTo(testsupport::BuiltProgram("stub\\FREEADT.EXE"), program_folder_ + "FREEADT.EXE");
      break;
    case Tool::kOurs:
      testsupport::CopyFileTo(testsupport::BuiltProgram("FREEADT.EXE"), program_folder_ + "FREEADT.EXE");
      break;
    // The tool's file exists under the right name but can't be started, unlike kMissing, where
    // there is no file at all.
    case Tool::kNotAProgram:
      work.WriteFile("PROG\\FREEADT.EXE", "this is not a program");
      break;
    case Tool::kMissing:
      break;
  }
  tool_log_ = work.Path() + "tool.log";
  // Environment variables belong to the whole test process and are inherited by processes it
  // starts, so two sessions alive at once would share the last log path set.
  SetEnvironmentVariableA("FREEADT_STUB_LOG", tool_log_.c_str());
}

// Passing null deletes a variable. The delay isn't set by this class; it is cleared so that a
// value set by one test doesn't slow the next.
ParvelloSession::~ParvelloSession() {
  program_.Kill();
  SetEnvironmentVariableA("FREEADT_STUB_LOG", nullptr);
  SetEnvironmentVariableA("FREEADT_STUB_DELAY_MS", nullptr);
}

HWND ParvelloSession::Start() {
  if (!program_.Start(program_folder_ + "Parvello.exe", program_folder_)) return nullptr;
  if (!Answer(kWarning)) return nullptr;
  main_ = program_.WaitForWindow(kMainCaption);
  return main_;
}

HWND ParvelloSession::Control(const std::string& caption) const {
  return FindChild(main_, "", caption);
}

bool ParvelloSession::Answer(const std::string& text_part, std::string* text, DWORD timeout_ms) {
  HWND box = program_.WaitForWindow(kTitle, text_part, timeout_ms);
  if (!box) return false;
  // Read before the click, as the box is gone afterwards.
  if (text) *text = testsupport::MessageText(box);
  HWND ok = FindChild(box, "Button", "OK");
  if (!ok) return false;
  testsupport::Click(ok);
  return program_.WaitForWindowGone(box);
}

// The rows are steps down from the current row, so 0 takes the row already selected.
bool ParvelloSession::Choose(int rows, const std::string& button) {
  HWND chooser = program_.WaitForWindow("Choose A Practice");
  if (!chooser) return false;
  HWND grid = FindChild(chooser, "SysListView32", "");
  if (!grid) return false;
  for (int i = 0; i < rows; ++i) testsupport::PressKey(grid, VK_DOWN);
  // Gives the grid time to handle the keys before the button takes its choice.
  Sleep(200);
  HWND b = FindChild(chooser, "Button", button);
  if (!b) return false;
  testsupport::Click(b);
  return program_.WaitForWindowGone(chooser);
}

bool ParvelloSession::Browse(const std::string& path) {
  HWND dialog = program_.WaitForWindow("Open");
  if (!dialog) return false;
  // The file-name box is the dialog's edit control (inside its combo box).
  HWND edit = FindChild(dialog, "Edit", "");
  if (!edit) return false;
  // The system copies WM_SETTEXT's string into the other process, so passing a local pointer
  // works.
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  HWND open = FindChild(dialog, "Button", "&Open");
  if (!open) return false;
  testsupport::Click(open);
  return program_.WaitForWindowGone(dialog);
}

bool ParvelloSession::Cancel(const std::string& dialog_caption) {
  HWND dialog = program_.WaitForWindow(dialog_caption);
  if (!dialog) return false;
  HWND cancel = FindChild(dialog, "Button", "Cancel");
  // The caption is tried with the accelerator mark too, since dialogs may carry either form.
  if (!cancel) cancel = FindChild(dialog, "Button", "&Cancel");
  if (!cancel) return false;
  testsupport::Click(cancel);
  return program_.WaitForWindowGone(dialog);
}

void ParvelloSession::ClickRollback() { testsupport::Click(Control("Rollback")); }

bool ParvelloSession::StartRollback(int row) {
  if (!Start()) return false;
  ClickRollback();
  return Choose(row);
}

// Both controls must be enabled. One that isn't found counts as disabled, because IsWindowEnabled
// gives false for a null handle.
bool ParvelloSession::RollbackEnabled() const {
  return IsWindowEnabled(Control("Rollback")) && IsWindowEnabled(Control("Browse for Database folder"));
}

bool ParvelloSession::WaitRollbackEnabled(DWORD timeout_ms) const {
  return testsupport::WaitUntil([&] { return RollbackEnabled(); }, timeout_ms);
}

std::vector<std::string> ParvelloSession::OpenBoxes() const {
  std::vector<std::string> boxes;
  for (HWND w : program_.TopWindows()) {
    if (w == main_) continue;
    std::string caption = WindowText(w);
    // Windows without a caption are left out, so a box can be missed here if it has no title.
    if (caption.empty()) continue;
    boxes.push_back(caption + ": " + testsupport::MessageText(w));
  }
  return boxes;
}

DWORD ParvelloSession::CloseMain() {
  // Serves tests that started the process without Start().
  if (!main_) main_ = program_.WaitForWindow(kMainCaption);
  PostMessageA(main_, WM_CLOSE, 0, 0);
  return program_.WaitForExit();
}

void ParvelloSession::Screenshot(const std::string& name) const {
  // ImageMagick's import reads the Xvfb screen; Wine starts the Unix program directly. A window
  // that has just come up is given a moment to be painted.
  Sleep(1500);
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  std::string target = current;
  // Turns "Z:\home\t" into "/home/t" together with the next line. This holds for a drive mapped to
  // the Unix root, as Wine's Z: is by default.
  if (target.size() > 2 && target[1] == ':') target = target.substr(2);
  std::replace(target.begin(), target.end(), '\\', '/');
  CreateDirectoryA("screenshots", nullptr);
  std::string command = "/usr/bin/import -window root " + target + "/screenshots/" + name + ".png";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  // A screenshot that can't be taken is passed over silently, so it never fails a test; the wait
  // ends after 20 seconds.
  if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    WaitForSingleObject(pi.hProcess, 20000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
}

namespace {

// A log that doesn't exist yields no lines, the same as an empty one. Blank lines are skipped.
std::vector<std::string> LogLines(const std::string& log) {
  std::ifstream in(log);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

// Joins the part before the first space to the part from " [" on: "start 1234 [a b]" becomes
// "start [a b]". Each line must therefore contain a bracketed part.
std::vector<std::string> ToolRuns(const std::string& log) {
  std::vector<std::string> runs;
  for (const std::string& line : LogLines(log)) {
    size_t space = line.find(' ');
    size_t bracket = line.find(" [");
    runs.push_back(line.substr(0, space) + line.substr(bracket));
  }
  return runs;
}

std::vector<unsigned long long> ToolTimes(const std::string& log) {
  std::vector<unsigned long long> times;
  for (const std::string& line : LogLines(log)) {
    // Reading starts after the first space and stops at the first non-digit, so "start 1234 [a b]"
    // gives 1234.
    std::istringstream in(line.substr(line.find(' ') + 1));
    unsigned long long t = 0;
    in >> t;
    times.push_back(t);
  }
  return times;
}

// The high half is shifted up by 32 bits: high 1 and low 2 give 0x100000002. The result is 0 when
// the attributes can't be read.
unsigned long long WriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
         data.ftLastWriteTime.dwLowDateTime;
}

// A folder of that name doesn't count as a file.
bool FileExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder must end in a backslash, since "C:\D" would search for "C:\D*" and match its
// siblings. A folder that can't be searched gives an empty list. Sorting goes by character code,
// so "B" comes before "a".
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = entry.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace e2e
