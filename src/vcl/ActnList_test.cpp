// Tests of the run-a-program action with real processes under Wine.
#include "vcl/ActnList.h"

#include <gtest/gtest.h>

#include "vcl/Forms.h"
#include "vcl/testing/ModalAnswerer.h"
#include "vcl/testing/WindowDriver.h"

namespace vcl {
namespace {

using testing::ModalAnswerer;

// These tests start real programs through the action and check what its caller sees: an exception
// or a handled message box on refusal, and a process handle until the wait ends. Both build their
// paths from the folder of the test executable, so the helper program and the marker file are
// expected beside it. The folder keeps its trailing backslash, so a file name can be appended
// directly.
std::string TestProgramFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

TEST(FileRun, AProgramTheShellRefusesIsShownByTheDefaultHandlerAndExecuteReturns) {
  TFileRun run(nullptr);
  run.FileName = TestProgramFolder() + "NO_SUCH_PROGRAM.EXE";
  EXPECT_THROW(run.ExecuteTarget(), EOSError);
  ModalAnswerer answerer;
  // Queued before Execute, which blocks while the message box is up.
  answerer.Click("OK");
  EXPECT_FALSE(run.Execute());
  ASSERT_EQ(1u, answerer.Seen().size());
  EXPECT_EQ(Application->Title(), answerer.Seen()[0].caption);
  EXPECT_EQ(ExceptionMessageText(SysErrorMessage(ERROR_FILE_NOT_FOUND)), answerer.Seen()[0].text);
  EXPECT_EQ(nullptr, run.ProcessHandle());
  run.WaitForProcess();  // nothing started: returns at once
}

TEST(FileRun, WaitForProcessReturnsAfterTheStartedProgramEndedAndKeepsMessagesFlowing) {
  std::string marker = TestProgramFolder() + "sleeper.marker";
  DeleteFileA(marker.c_str());
  TFileRun run(nullptr);
  run.FileName = TestProgramFolder() + "vcl_test_sleeper.exe";
  run.Parameters = "700 " + marker;
  run.ShowCmd = scShowNoActivate;
  ASSERT_TRUE(run.Execute());
  ASSERT_NE(nullptr, run.ProcessHandle());
  // Still absent here, so finding it after the wait shows that the wait lasted.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(marker.c_str()));

  static int ticks = 0;
  ticks = 0;
  // A timer without a window calls back only when this thread dispatches messages, so the ticks
  // count message processing during the wait.
  UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  run.WaitForProcess();
  KillTimer(nullptr, timer);
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(marker.c_str()));
  EXPECT_GT(ticks, 5);
  EXPECT_EQ(nullptr, run.ProcessHandle());
  DeleteFileA(marker.c_str());
}

}  // namespace
}  // namespace vcl
