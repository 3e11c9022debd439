// tests/e2e/MainWindow_test.cpp
// The program's start, its main window and its end, worked from outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "e2e/ParvelloSession.h"
#include "support/Practice.h"

namespace e2e {
namespace {

using testsupport::FindChild;
using testsupport::WindowText;

// Checks the built program from another process: its warning, main window, folder listing, file
// resources and its end during a rollback. Tests that run it create a ParvelloSession, which
// copies the program into the test's folder and drives it through window messages. Because the
// program reacts in its own time, results are mostly polled for with a time limit instead of read
// right after an input. The focus is read through GetGUIThreadInfo, as GetFocus sees only the
// calling thread's own queue.
HWND FocusOf(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// GoogleTest builds a new fixture for each test. Sessions are locals of the test body, so their
// process is killed before work_ is destroyed.
class MainWindowTest : public ::testing::Test {
 protected:
  testsupport::TempFolder work_;
};

TEST_F(MainWindowTest, TheWarningComesFirstThenTheMainWindowUntilItIsClosed) {
  ParvelloSession session(work_, Tool::kStub);
  // Started directly, because the session's Start() would answer the warning at once and leave no
  // time to examine it.
  ASSERT_TRUE(session.Process().Start(session.ProgramFolder() + "Parvello.exe", session.ProgramFolder()));
  HWND warning = session.Process().WaitForWindow(kTitle, kWarning);
  ASSERT_NE(warning, nullptr) << "no warning";
  EXPECT_EQ(testsupport::MessageText(warning), kWarning);
  // The main window is not on screen while the warning is up.
  for (HWND w : session.Process().TopWindows()) EXPECT_NE(WindowText(w), kMainCaption);
  ASSERT_TRUE(session.Answer(kWarning));

  HWND main = session.Process().WaitForWindow(kMainCaption);
  ASSERT_NE(main, nullptr);
  RECT client;
  GetClientRect(main, &client);
  // The client area is measured, so the caption and frame don't count.
  EXPECT_EQ(client.right, 288);
  EXPECT_EQ(client.bottom, 94);
  LONG style = GetWindowLongA(main, GWL_STYLE);
  LONG ex_style = GetWindowLongA(main, GWL_EXSTYLE);
  EXPECT_TRUE(ex_style & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL));

  HWND rollback = FindChild(main, "Button", "Rollback");
  HWND browse = FindChild(main, "Button", "Browse for Database folder");
  HWND dir_list = FindChild(main, "Button", "Get Dir List");
  ASSERT_TRUE(rollback && browse && dir_list);
  EXPECT_TRUE(IsWindowVisible(rollback));
  EXPECT_TRUE(IsWindowVisible(browse));
  EXPECT_FALSE(IsWindowVisible(dir_list));
  EXPECT_EQ(SendMessageA(browse, BM_GETCHECK, 0, 0), BST_UNCHECKED);

  // Focus on Rollback; Tab goes into the unseen rich edit, then to the check box.
  ASSERT_TRUE(testsupport::WaitUntil([&] { return FocusOf(main) == rollback; }, 5000));
  testsupport::PressKey(rollback, VK_TAB);
  ASSERT_TRUE(testsupport::WaitUntil([&] { return FocusOf(main) != rollback; }, 5000));
  HWND rich = FocusOf(main);
  std::string rich_class = testsupport::ClassName(rich);
  // Upper case lets the search below match any spelling of the class, such as "RichEdit20A".
  std::transform(rich_class.begin(), rich_class.end(), rich_class.begin(), ::toupper);
  EXPECT_NE(rich_class.find("EDIT"), std::string::npos) << rich_class;
  // What is typed there changes nothing: it is read-only.
  std::string before = WindowText(rich);
  testsupport::TypeChar(rich, 'x');
  // A change that must not happen gives no event to wait for, so a fixed pause lets the program
  // handle the character first.
  Sleep(200);
  EXPECT_EQ(WindowText(rich), before);
  // With a start position of 0, rfind can match only at the beginning, so this tests for a prefix;
  // more names may follow.
  EXPECT_EQ(before.rfind("MWADD.ADI\r\nMWADD.ADT\r\n", 0), 0u);
  testsupport::PressKey(rich, VK_TAB);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return FocusOf(main) == browse; }, 5000));

  session.Screenshot("main-window");
  // Start() was skipped and the session holds no main window yet, so CloseMain looks it up by
  // caption.
  EXPECT_EQ(session.CloseMain(), 0u);
}

TEST_F(MainWindowTest, TheWarningClosesByEscapeAndByItsCloseBoxToo) {
  for (bool by_escape : {true, false}) {
    ParvelloSession session(work_, Tool::kStub);
    ASSERT_TRUE(session.Process().Start(session.ProgramFolder() + "Parvello.exe", session.ProgramFolder()));
    HWND warning = session.Process().WaitForWindow(kTitle, kWarning);
    ASSERT_NE(warning, nullptr);
    if (by_escape) {
      testsupport::PressKey(FindChild(warning, "Button", "OK"), VK_ESCAPE);
    } else {
      PostMessageA(warning, WM_CLOSE, 0, 0);
    }
    EXPECT_NE(session.Process().WaitForWindow(kMainCaption), nullptr) << by_escape;
    // Both rounds use the same PROG folder, so the process must be gone before the next session
    // copies Parvello.exe over it.
    session.Process().Kill();
  }
}

// The folder holds two files and a subfolder. The expected list starts with ".", shows b.txt in
// upper case and leaves out both SUB and "..".
TEST_F(MainWindowTest, GetDirListReplacesTheKeepListWithAFoldersNames) {
  std::string folder = work_.MakeFolder("LISTED") + "\\";
  work_.WriteFile("LISTED\\A.ADT", "a");
  work_.WriteFile("LISTED\\b.txt", "b");
  work_.MakeFolder("LISTED\\SUB");

  ParvelloSession session(work_, Tool::kStub);
  HWND main = session.Start();
  ASSERT_NE(main, nullptr);
  // The command's button is never shown; its click still reaches it.
  testsupport::Click(session.Control("Get Dir List"));
  // The dialog picks a file, but it is the folder around that file which gets listed.
  ASSERT_TRUE(session.Browse(folder + "A.ADT"));
  HWND rich = nullptr;
  // The control is recognised by its new text, whose first line is ".". Polling is needed because
  // the list may appear after the dialog has gone.
  ASSERT_TRUE(testsupport::WaitUntil(
      [&] {
        rich = FindChild(main, "", "");
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
          if (WindowText(child).rfind(".\r\n", 0) == 0) rich = child;
        }
        return rich && WindowText(rich).rfind(".\r\n", 0) == 0;
      },
      10000));
  std::string text = WindowText(rich);
  // Either order of the two names passes, with or without a final line break.
  EXPECT_TRUE(text == ".\r\nA.ADT\r\nB.TXT" || text == ".\r\nB.TXT\r\nA.ADT" ||
              text == ".\r\nA.ADT\r\nB.TXT\r\n" || text == ".\r\nB.TXT\r\nA.ADT\r\n")
      << text;
  EXPECT_EQ(session.CloseMain(), 0u);
}

TEST_F(MainWindowTest, TheProgramFileCarriesItsIconAndVersionRecord) {
  std::string exe = testsupport::BuiltProgram("Parvello.exe");
  // Mapped as data only: the resources can be read, but no code of the program runs.
  HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HRSRC group = FindResourceA(module, "MAINICON", reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
  ASSERT_NE(group, nullptr);
  const BYTE* dir = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
  // One image: 32 by 32 pixels, 32 bits per pixel.
  EXPECT_EQ(dir[4] | (dir[5] << 8), 1);
  // The group starts with a 6-byte header whose count is at offset 4. The first entry follows,
  // with width at 6, height at 7 and bits per pixel at 12, low byte first.
  EXPECT_EQ(dir[6], 32);
  EXPECT_EQ(dir[7], 32);
  EXPECT_EQ(dir[12] | (dir[13] << 8), 32);
  FreeLibrary(module);

  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> data(size);
  ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, data.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  // Each half packs two 16-bit numbers: 0x00010000 is 1 and 0, so both halves together read
  // 1.0.1.0. The fixed product version is the same, although the ProductVersion string checked
  // below is 1.0.0.0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  // 1033 is 0x0409 and 1252 is 0x04E4; together they form the "040904E4" in the string table's key
  // below.
  EXPECT_EQ(translation[0], 1033);
  EXPECT_EQ(translation[1], 1252);
  auto entry = [&](const char* name) {
    char* text = nullptr;
    UINT n = 0;
    std::string key = std::string("\\StringFileInfo\\040904E4\\") + name;
    // A distinct result for an absent entry makes the checks for empty strings demand that the
    // entry exists.
    if (!VerQueryValueA(data.data(), key.c_str(), reinterpret_cast<void**>(&text), &n)) return std::string("(missing)");
    return std::string(text);
  };
  EXPECT_EQ(entry("FileVersion"), "1.0.1.0");
  EXPECT_EQ(entry("ProductVersion"), "1.0.0.0");
  EXPECT_NE(entry("CompanyName"), "");
  for (const char* empty : {"FileDescription", "InternalName", "LegalCopyright", "LegalTrademarks",
                            "OriginalFilename", "ProductName", "Comments"}) {
    EXPECT_EQ(entry(empty), "") << empty;
  }
}

TEST_F(MainWindowTest, ClosingTheMainWindowInsideARollbackEndsTheRunWhenTheClickReturns) {
  // No tool beside the program: once the chooser has closed, the click shows a message, which
  // closes again at once because the run is ending.
  testsupport::TempFolder root;
  // Declared before the session so that it outlives the program: locals are destroyed in reverse
  // order.
  testsupport::RootDataPathSetting setting(root.Path());
  testsupport::WritePracticeList(root.Path(), {{"Riverside", "C:\\RIVERSIDE\\"}});
  ParvelloSession session(work_, Tool::kMissing);
  HWND main = session.Start();
  ASSERT_NE(main, nullptr);
  session.ClickRollback();
  ASSERT_NE(session.Process().WaitForWindow("Choose A Practice"), nullptr);
  // Posted, not sent, so the test doesn't block while the program is still inside the chooser's
  // modal loop.
  PostMessageA(main, WM_CLOSE, 0, 0);
  // On failure the message lists the boxes still open, which shows what kept the program from
  // ending.
  EXPECT_EQ(session.Process().WaitForExit(), 0u) << ::testing::PrintToString(session.OpenBoxes());
}

}  // namespace
}  // namespace e2e
