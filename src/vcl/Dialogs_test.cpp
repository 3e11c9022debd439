// Tests of the show-message box and the file-open dialog, answered on the test's own thread.
#include "vcl/Dialogs.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>

#include <memory>

#include "vcl/Forms.h"
#include "vcl/testing/ModalAnswerer.h"
#include "vcl/testing/WindowDriver.h"

namespace vcl {
namespace {

using testing::ModalAnswerer;

// Answers real modal windows from steps queued beforehand, since ShowMessage and Execute return
// only once their window has closed. The fixture shows a small main form, so that the box has
// another window of the program to disable and enable again. The message tests compare what the
// answerer saw with the layout and the closing keys. The dialog test runs one TOpenDialog twice,
// first confirming a typed path and then cancelling, to check what is kept between runs.
class ShowMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_.reset(new TForm(nullptr));
    main_->ReadFormText("object Main: TForm\n  ClientWidth = 100\n  ClientHeight = 50\nend");
    main_->Show();
  }
  void TearDown() override {
    main_.reset();
    ApplicationTestAccess::ResetRun();
  }
  std::unique_ptr<TForm> main_;
};

TEST_F(ShowMessageTest, LooksLikeTheProgramsMessageBox) {
  std::string warning =
      "This program has the potential to destroy your Ruriziri data. Use it only if you have a "
      "backup of your data in its current state.";
  // The right side is built before anything is appended, so the result is three copies of the
  // text, enough to make it wrap.
  warning += " " + warning + " " + warning;
  RECT box = {}, text = {}, button = {};
  ModalAnswerer answerer;
  // The rectangles are taken inside the step because the windows no longer exist when ShowMessage
  // returns. WM_CLOSE is posted, so it is handled after the step has finished.
  answerer.Do([&](HWND window) {
    GetWindowRect(window, &box);
    GetWindowRect(testing::FindChildren(window, "Static").at(0), &text);
    GetWindowRect(testing::FindChild(window, "OK", "Button"), &button);
    PostMessageA(window, WM_CLOSE, 0, 0);
  });
  ShowMessage(warning);
  ASSERT_EQ(1u, answerer.Seen().size());
  const testing::SeenWindow& seen = answerer.Seen()[0];
  EXPECT_EQ(Application->Title(), seen.caption);
  EXPECT_EQ(warning, seen.text);
  EXPECT_FALSE(seen.has_icon);
  EXPECT_EQ(std::vector<std::string>{"OK"}, seen.buttons);
  EXPECT_EQ("OK", seen.default_button);
  // The other windows must be disabled while the box is up, and the main form enabled again after
  // it.
  EXPECT_TRUE(seen.others_disabled);
  EXPECT_TRUE(IsWindowEnabled(main_->Handle()));

  int screen_width = GetSystemMetrics(SM_CXSCREEN);
  // The label is made one pixel wider than the measured text, which may itself take half the
  // screen.
  EXPECT_LE(text.right - text.left, screen_width / 2 + 1);
  EXPECT_GT(text.bottom - text.top, 2 * (button.bottom - button.top) / 2);  // wrapped
  // Halving whole pixels can round either way, hence the tolerance of 1 in both centring checks.
  EXPECT_NEAR(screen_width / 2, (box.left + box.right) / 2, 1);
  EXPECT_NEAR((box.left + box.right) / 2, (button.left + button.right) / 2, 1);
  EXPECT_GT(button.top, text.bottom - 1);
}

TEST_F(ShowMessageTest, EnterEscAndTheOkButtonCloseIt) {
  ModalAnswerer answerer;
  // Each step answers one box, in order: Enter closes "one", Esc "two" and the click "three".
  answerer.Key(VK_RETURN).Key(VK_ESCAPE).Click("OK");
  ShowMessage("one");
  ShowMessage("two");
  ShowMessage("three");
  ASSERT_EQ(3u, answerer.Seen().size());
  EXPECT_EQ("three", answerer.Seen()[2].text);
  EXPECT_EQ(0u, answerer.Pending());
}

TEST(OpenDialog, KeepsTheChosenPathAndLeavesTheCurrentFolderThere) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string folder = std::string(temp) + "vcl_open_dialog";
  CreateDirectoryA(folder.c_str(), nullptr);
  // The file is never created. The options below leave out ofFileMustExist, so the dialog can
  // still accept its name.
  std::string file = folder + "\\PICK.ADT";
  // The dialog is expected to change the current folder of the whole process, so the old one is
  // saved for the end of the test.
  char saved_dir[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, saved_dir);

  TOpenDialog dialog(nullptr);
  TPropertyValue options;
  options.kind = TPropertyValue::Kind::kSet;
  options.items = {"ofHideReadOnly", "ofEnableSizing"};
  ASSERT_TRUE(dialog.SetProperty("Options", options));
  // Exact equality also shows that OFN_EXPLORER isn't stored in Flags.
  EXPECT_EQ(static_cast<unsigned long>(OFN_HIDEREADONLY | OFN_ENABLESIZING), dialog.Flags);

  std::string shown_next_time;
  ModalAnswerer answerer;
  // The path is captured by value, so the step doesn't depend on the argument still being there
  // when it runs.
  auto type_and_open = [](const std::string& path) {
    return [path](HWND window) {
      // The file-name box of the Explorer-style dialog (edit control in a combo box).
      HWND name = GetDlgItem(window, 0x47c);
      // The second control is looked up when the dialog doesn't have the first.
      if (!name) name = GetDlgItem(window, 0x480);
      SetWindowTextA(name, path.c_str());
      SendMessageA(window, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
    };
  };
  answerer.Do(type_and_open(file))
      .Do([&shown_next_time](HWND window) {
        HWND name = GetDlgItem(window, 0x47c);
        if (!name) name = GetDlgItem(window, 0x480);
        shown_next_time = testing::WindowText(name);
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
      });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_TRUE(SameText(file, dialog.FileName)) << dialog.FileName;
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  EXPECT_TRUE(SameText(folder, current)) << current;

  // Cancelling must return false and leave the path from the first run in FileName.
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(SameText(file, dialog.FileName));
  // Looking for the bare file name accepts the box with or without the folder in front.
  EXPECT_NE(std::string::npos, shown_next_time.find("PICK.ADT")) << shown_next_time;

  // Windows won't remove a folder that is a process's current one, so this has to come before the
  // removal.
  SetCurrentDirectoryA(saved_dir);
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
}  // namespace vcl
