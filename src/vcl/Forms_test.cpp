// Tests of the application object and the form base under Wine, on real windows.
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"
#include "vcl/testing/ModalAnswerer.h"
#include "vcl/testing/WindowDriver.h"

namespace vcl {
namespace {

using testing::ModalAnswerer;

TEST(TitleFromFileName, CutsAtTheFirstFullStopAndLowersTheRest) {
  struct Case {
    const char* path;
    const char* title;
  } cases[] = {
      {"C:\\Programs\\SETUP.V2.EXE", "Setup"},
      {"Z:\\work\\Parvello.exe", "Parvello"},
      {"parvello.exe", "parvello"},
      {"C:\\A.B\\NoDot", "Nodot"},
      {"C:\\x\\.hidden.exe", ""},
      {"C:\\x\\Q", "Q"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.title, TitleFromFileName(c.path)) << c.path;
}

TEST(ExceptionMessageText, AppendsAFullStopAfterCharactersAboveIt) {
  struct Case {
    const char* message;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"Done.", "Done."},
      {"Failed", "Failed."},
      {"Stop!", "Stop!"},        // '!' is 0x21, below '.'
      {"Code 10", "Code 10."},   // '0' is 0x30, above '.'
      {"a-", "a-"},              // '-' is 0x2D
      {"x/", "x/."},             // '/' is 0x2F
      {"\xE9", "\xE9."},         // compared unsigned
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, ExceptionMessageText(c.message)) << c.message;
}

class ApplicationTest : public ::testing::Test {
 protected:
  void TearDown() override { ApplicationTestAccess::ResetRun(); }
};

TEST_F(ApplicationTest, TitleIsTheTestProgramsName) { EXPECT_EQ("vcl_tests", Application->Title()); }

TEST_F(ApplicationTest, DefaultHandlerShowsAnErrorBoxCaptionedWithTheTitle) {
  ModalAnswerer answerer;
  answerer.Click("OK").Click("OK");
  Application->HandleException(EDatabaseError("MWDBLIST: Field 'Data Path' not found"));
  Application->HandleException(std::bad_alloc());
  ASSERT_EQ(2u, answerer.Seen().size());
  EXPECT_EQ("vcl_tests", answerer.Seen()[0].caption);
  EXPECT_EQ("MWDBLIST: Field 'Data Path' not found.", answerer.Seen()[0].text);
  EXPECT_TRUE(answerer.Seen()[0].has_icon);
  EXPECT_EQ(std::string(std::bad_alloc().what()) + ".", answerer.Seen()[1].text);
}

TEST_F(ApplicationTest, DefaultHandlerIgnoresAbort) {
  ModalAnswerer answerer(500);
  answerer.Close();
  Application->HandleException(EAbort("quiet"));
  testing::PumpMessages(200);
  EXPECT_TRUE(answerer.Seen().empty());
}

TEST_F(ApplicationTest, ProcessMessagesDispatchesPostedMessagesAndTakesTheQuitRequest) {
  static int calls = 0;
  calls = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
  Sleep(20);
  Application->ProcessMessages();
  KillTimer(nullptr, timer);
  EXPECT_GE(calls, 1);

  EXPECT_FALSE(Application->Terminated());
  Application->Terminate();
  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(ApplicationTest, ShowMessageClosesByItselfWhileTheRunIsEnding) {
  Application->Terminate();
  Application->ProcessMessages();
  ASSERT_TRUE(Application->Terminated());
  DWORD start = GetTickCount();
  ShowMessage("never waits");
  EXPECT_LT(GetTickCount() - start, 2000u);

  // The default exception handler's box still waits for its answer.
  ModalAnswerer answerer;
  answerer.Click("OK");
  Application->HandleException(Exception("still shown"));
  ASSERT_EQ(1u, answerer.Seen().size());
  EXPECT_EQ("still shown.", answerer.Seen()[0].text);
}

}  // namespace
}  // namespace vcl
