// tests/e2e/ParvelloSession.h
// One run of the built Parvello.exe in a program folder of the test's own, worked from outside:
// the warning passed, the main window found, the rollback started, boxes answered.
#ifndef TESTS_E2E_PARVELLOSESSION_H
#define TESTS_E2E_PARVELLOSESSION_H

#include <windows.h>

#include <string>
#include <vector>

#include "support/Driver.h"
#include "support/TempFolder.h"

namespace e2e {

extern const char kTitle[];
extern const char kMainCaption[];
extern const char kWarning[];
extern const char kCompleted[];

enum class Tool { kStub, kMissing, kNotAProgram, kOurs };

class ParvelloSession {
 public:
  // Makes the program folder "PROG\" inside work with Parvello.exe and the tool beside it.
  ParvelloSession(const testsupport::TempFolder& work, Tool tool);
  ~ParvelloSession();

  const std::string& ProgramFolder() const { return program_folder_; }
  const std::string& ToolLog() const { return tool_log_; }
  testsupport::Program& Process() { return program_; }

  // Starts the program and answers the data-loss warning with OK; the main window then.
  HWND Start();
  HWND Main() const { return main_; }
  HWND Control(const std::string& caption) const;

  // Waits for a box of the program's (caption = title) whose text holds text_part, records its
  // text and presses its OK button. False when none came.
  bool Answer(const std::string& text_part, std::string* text = nullptr, DWORD timeout_ms = 20000);
  // Waits for the chooser, moves its current row down rows times and presses the given button.
  bool Choose(int rows, const std::string& button = "&Ok");
  // Waits for the file-open dialog, types path into its name box and confirms it.
  bool Browse(const std::string& path);
  bool Cancel(const std::string& dialog_caption);

  // Clicks Rollback.
  void ClickRollback();
  // Starts the program, clicks Rollback and takes that row of the chooser.
  bool StartRollback(int row);
  bool RollbackEnabled() const;
  bool WaitRollbackEnabled(DWORD timeout_ms = 20000) const;

  // The program's visible windows that are boxes or dialogs (not the main window).
  std::vector<std::string> OpenBoxes() const;
  // Closes the main window and gives the exit code.
  DWORD CloseMain();

  // Saves a screenshot of the whole screen as screenshots/<name>.png under the current folder.
  void Screenshot(const std::string& name) const;

 private:
  std::string program_folder_;
  std::string tool_log_;
  testsupport::Program program_;
  HWND main_ = nullptr;
};

// The lines of the tool log: "start [args]" and "end [args]" with their times dropped.
std::vector<std::string> ToolRuns(const std::string& log);
// The times of the log's lines, in order (FILETIME ticks).
std::vector<unsigned long long> ToolTimes(const std::string& log);
// Last-write time of a file in FILETIME ticks.
unsigned long long WriteTime(const std::string& path);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Names in a folder without "." and "..", sorted.
std::vector<std::string> FolderNames(const std::string& folder);

}  // namespace e2e

#endif  // TESTS_E2E_PARVELLOSESSION_H
