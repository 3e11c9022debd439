// Tests of the application object and the form base under Wine, on real windows.
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"
#include "vcl/testing/ModalAnswerer.h"
#include "vcl/testing/WindowDriver.h"

namespace vcl {
namespace {

using testing::ModalAnswerer;

// The title comes from the part after the last backslash: its first character is kept as it is and
// the rest is lowered. "SETUP.V2.EXE" is cut before "V2" and gives "Setup", while the full stop in
// the directory "A.B" has no effect. A name that begins with a full stop gives an empty title.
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

// Only the last character decides. 0xE9 is 233 when compared unsigned, above 46 for the full stop;
// as a signed char it would be negative and nothing would be appended. An empty message has no
// last character and stays empty.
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

// Application is one object shared by the whole test program, so the run state is reset after each
// test. Without that, a test that calls Terminate() would leave Terminated() true for the next
// one.
class ApplicationTest : public ::testing::Test {
 protected:
  void TearDown() override { ApplicationTestAccess::ResetRun(); }
};

TEST_F(ApplicationTest, TitleIsTheTestProgramsName) { EXPECT_EQ("vcl_tests", Application->Title()); }

TEST_F(ApplicationTest, DefaultHandlerShowsAnErrorBoxCaptionedWithTheTitle) {
  // Both answers are queued before the first box exists, because HandleException returns only once
  // its box is closed. The answerer works from a timer that the box's own message loop dispatches.
  ModalAnswerer answerer;
  answerer.Click("OK").Click("OK");
  Application->HandleException(EDatabaseError("MWDBLIST: Field 'Data Path' not found"));
  Application->HandleException(std::bad_alloc());
  ASSERT_EQ(2u, answerer.Seen().size());
  EXPECT_EQ("vcl_tests", answerer.Seen()[0].caption);
  EXPECT_EQ("MWDBLIST: Field 'Data Path' not found.", answerer.Seen()[0].text);
  EXPECT_TRUE(answerer.Seen()[0].has_icon);
  // The wording of std::bad_alloc depends on the run-time library, so the expected text is built
  // from what() instead of being written out.
  EXPECT_EQ(std::string(std::bad_alloc().what()) + ".", answerer.Seen()[1].text);
}

TEST_F(ApplicationTest, DefaultHandlerIgnoresAbort) {
  // The 200 ms of pumping spans several 50 ms ticks of the answerer, enough to notice a box, yet
  // stays below the 500 ms after which an unanswered script is reported as a failure. The unused
  // Close() is then dropped with the answerer.
  ModalAnswerer answerer(500);
  answerer.Close();
  Application->HandleException(EAbort("quiet"));
  testing::PumpMessages(200);
  EXPECT_TRUE(answerer.Seen().empty());
}

TEST_F(ApplicationTest, ProcessMessagesDispatchesPostedMessagesAndTakesTheQuitRequest) {
  // A lambda passed as a timer procedure cannot capture, so the counter has to be static. It is
  // zeroed again because a static keeps its value when the test is repeated in one process.
  static int calls = 0;
  calls = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
  // Windows raises a 1 ms period to its 10 ms minimum, so after 20 ms the timer is due when
  // ProcessMessages looks at the queue.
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
  // No answerer is waiting for this box, so the check is reached only if the box ends without an
  // answer. The unsigned subtraction stays right when the tick count wraps to 0.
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

namespace vcl {
namespace {

using testing::ModalAnswerer;

// Button2 stands before Button1 here but has the higher TabOrder, so the tab test can tell the two
// orders apart. Hidden is a visible button whose Top of 400 lies below the client height of 230.
// Inner has no size of its own and gets it from alClient. The OnShow and OnClick values are names
// that TDialog registers.
const char kDialogData[] =
    "object Dialog: TDialog\n"
    "  BorderStyle = bsSingle\n"
    "  Caption = 'Choose A Practice'\n"
    "  ClientHeight = 230\n"
    "  ClientWidth = 410\n"
    "  Position = poScreenCenter\n"
    "  PixelsPerInch = 96\n"
    "  OnShow = FormShow\n"
    "  object Panel1: TPanel\n"
    "    Align = alTop\n"
    "    Height = 185\n"
    "    BevelInner = bvLowered\n"
    "    TabOrder = 0\n"
    "    object Inner: TButton\n"
    "      Align = alClient\n"
    "      Caption = 'Inner'\n"
    "      TabOrder = 0\n"
    "    end\n"
    "  end\n"
    "  object Label1: TLabel\n"
    "    Left = 8\n"
    "    Top = 192\n"
    "    Width = 12\n"
    "    Height = 13\n"
    "    Caption = '__'\n"
    "  end\n"
    "  object Button2: TButton\n"
    "    Left = 232\n"
    "    Top = 200\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Caption = '&Cancel'\n"
    "    TabOrder = 2\n"
    "    OnClick = CloseClick\n"
    "  end\n"
    "  object Button1: TButton\n"
    "    Left = 312\n"
    "    Top = 200\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Caption = '&Ok'\n"
    "    TabOrder = 1\n"
    "    OnClick = RaiseClick\n"
    "  end\n"
    "  object Hidden: TButton\n"
    "    Top = 400\n"
    "    Caption = 'Below'\n"
    "    TabOrder = 3\n"
    "  end\n"
    "end\n";

class TDialog : public TForm {
 public:
  explicit TDialog(TComponent* owner) : TForm(owner) {
    // The handlers are registered before ReadFormText, since the text refers to them by name.
    RegisterHandler("FormShow", [this](TObject*) {
      ++shows;
      visible_at_show = IsWindowVisible(Handle()) != FALSE;
    });
    RegisterHandler("CloseClick", [this](TObject*) { Close(); });
    RegisterHandler("RaiseClick", [](TObject*) { throw EDatabaseError("MWDBLIST: Field 'Data Path' not found"); });
    ReadFormText(kDialogData);
  }
  int shows = 0;
  // Starts as true so that a false value at the end proves that the OnShow handler ran and found
  // the window still hidden.
  bool visible_at_show = true;
};

// other_ is a second visible window, there so that the modal tests can see it disabled during
// ShowModal and enabled again afterwards. dialog_ is built but not shown, which leaves each test
// to decide how it appears.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    other_.reset(new TForm(nullptr));
    other_->ReadFormText("object Other: TForm\n  ClientWidth = 100\n  ClientHeight = 50\nend");
    other_->Show();
    dialog_.reset(new TDialog(nullptr));
  }
  void TearDown() override {
    dialog_.reset();
    other_.reset();
    ApplicationTestAccess::ResetRun();
  }
  std::unique_ptr<TForm> other_;
  std::unique_ptr<TDialog> dialog_;
};

TEST_F(FormTest, PlacesControlsAtTheirScaledPlacesInAFixedFrame) {
  int ppi = ScreenPixelsPerInch();
  // The form text is laid out at 96 pixels per inch. MulDiv rounds to the nearest integer: at 120
  // pixels per inch a width of 75 becomes 93.75 and so 94.
  auto scaled = [ppi](int v) { return MulDiv(v, ppi, 96); };
  HWND window = dialog_->Handle();
  // Asking for the handle must not show the form.
  EXPECT_FALSE(IsWindowVisible(window));
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(scaled(410), client.right);
  EXPECT_EQ(scaled(230), client.bottom);
  LONG style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_EQ(Application->Handle(), GetWindow(window, GW_OWNER));

  HWND ok = dialog_->Bind<TButton>("Button1")->Handle();
  RECT rect;
  GetWindowRect(ok, &rect);
  // GetWindowRect gives screen coordinates. The null source window stands for the screen, and the
  // count of 2 converts the rectangle as two corner points, giving a position relative to the
  // form's client area.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(scaled(312), rect.left);
  EXPECT_EQ(scaled(200), rect.top);
  EXPECT_EQ(scaled(75), rect.right - rect.left);
  EXPECT_EQ("&Ok", testing::WindowText(ok));

  // The panel takes the full width at the top; its child fills it inside the two bevels.
  HWND panel = dialog_->Bind<TWinControl>("Panel1")->Handle();
  GetClientRect(panel, &rect);
  EXPECT_EQ(scaled(410), rect.right);
  EXPECT_EQ(scaled(185), rect.bottom);
  HWND inner = dialog_->Bind<TButton>("Inner")->Handle();
  EXPECT_EQ(panel, GetParent(inner));
  GetClientRect(inner, &rect);
  // Two bevels of one pixel on both the left and the right take 4 pixels, and they do not grow
  // with the screen's resolution. At 96 pixels per inch the child is 410 - 4 = 406 wide.
  EXPECT_EQ(scaled(410) - 4, rect.right);

  // Centred on the screen.
  GetWindowRect(window, &rect);
  // One pixel of tolerance covers the integer halving on both sides when a width is odd.
  EXPECT_NEAR(GetSystemMetrics(SM_CXSCREEN) / 2, (rect.left + rect.right) / 2, 1);
}

TEST_F(FormTest, TabFollowsTabOrderIntoThePanelAndReachesControlsBelowTheClientArea) {
  HWND window = dialog_->Handle();
  HWND inner = dialog_->Bind<TButton>("Inner")->Handle();
  HWND ok = dialog_->Bind<TButton>("Button1")->Handle();
  HWND cancel = dialog_->Bind<TButton>("Button2")->Handle();
  HWND below = dialog_->Bind<TButton>("Hidden")->Handle();
  // With no starting control the search gives the first tab stop, which is Inner inside the panel.
  // From there the order is TabOrder 1, 2 and 3 on the form, so Button1 precedes Button2.
  EXPECT_EQ(inner, GetNextDlgTabItem(window, nullptr, FALSE));
  EXPECT_EQ(ok, GetNextDlgTabItem(window, inner, FALSE));
  EXPECT_EQ(cancel, GetNextDlgTabItem(window, ok, FALSE));
  EXPECT_EQ(below, GetNextDlgTabItem(window, cancel, FALSE));
}

TEST_F(FormTest, ShowModalClosedByAHandlerTheCloseBoxOrAltF4) {
  // The same dialog is shown three times, so each round also proves that a closed form can be
  // shown again. way picks the Cancel button's handler, then the close box, then Alt+F4.
  for (int way = 0; way < 3; ++way) {
    ModalAnswerer answerer;
    // The action runs from the answerer's timer inside ShowModal's message loop, so it must be
    // queued before ShowModal blocks.
    answerer.Do([way, this](HWND window) {
      if (way == 0) testing::Click(testing::FindChild(window, "&Cancel", "Button"));
      if (way == 1) PostMessageA(window, WM_CLOSE, 0, 0);
      if (way == 2) {
        // Alt held down: bit 29 of the key data.
        PostMessageA(dialog_->Bind<TButton>("Button1")->Handle(), WM_SYSKEYDOWN, VK_F4,
                     1 | (1 << 29));
      }
    });
    dialog_->ShowModal();
    ASSERT_EQ(1u, answerer.Seen().size()) << way;
    EXPECT_EQ("Choose A Practice", answerer.Seen()[0].caption);
    EXPECT_TRUE(answerer.Seen()[0].others_disabled) << way;
    EXPECT_FALSE(IsWindowVisible(dialog_->Handle()));
    EXPECT_TRUE(IsWindowEnabled(other_->Handle())) << way;
  }
  EXPECT_EQ(3, dialog_->shows);
  EXPECT_FALSE(dialog_->visible_at_show);
}

TEST_F(FormTest, AnErrorInAModalHandlerIsShownAndTheDialogStaysOpen) {
  ModalAnswerer answerer;
  // Three windows are answered in turn: the dialog, whose handler throws, then the error box, then
  // the dialog again. The third answer has to close the dialog or ShowModal would not return.
  answerer.Click("&Ok").Click("OK").Do([](HWND window) {
    EXPECT_TRUE(IsWindowVisible(window));
    PostMessageA(window, WM_CLOSE, 0, 0);
  });
  dialog_->ShowModal();
  ASSERT_EQ(3u, answerer.Seen().size());
  EXPECT_EQ(Application->Title(), answerer.Seen()[1].caption);
  EXPECT_EQ("MWDBLIST: Field 'Data Path' not found.", answerer.Seen()[1].text);
  EXPECT_EQ("Choose A Practice", answerer.Seen()[2].caption);
}

TEST_F(FormTest, ClosingTheMainFormEndsTheRun) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  ASSERT_EQ(main, Application->MainForm());
  main->ReadFormText("object Main: TForm\n  Caption = 'Main'\nend");
  ModalAnswerer answerer;
  // Queued before Run(), which does not return until the main form is closed.
  answerer.Close();
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  ASSERT_EQ(1u, answerer.Seen().size());
  EXPECT_EQ("Main", answerer.Seen()[0].caption);
  // The main window stays up until the end.
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  // CreateForm hands back a plain pointer, and the test deletes the form itself. Application must
  // forget it at that point, or MainForm() would return a dangling pointer.
  delete main;
  EXPECT_EQ(nullptr, Application->MainForm());
  // Keeps the application's window from staying visible in later tests, where the others_disabled
  // check looks at every visible window of the thread.
  ShowWindow(Application->Handle(), SW_HIDE);
}

// Bogus is not a known property, so ReadFormText throws while the constructor is still running.
// The TForm base is complete by then and is destroyed as the exception leaves.
struct TFailingForm : TForm {
  explicit TFailingForm(TComponent* owner) : TForm(owner) {
    ReadFormText("object F: TForm\n  Bogus = 1\nend");
  }
};

TEST_F(FormTest, CreateFormLeavesTheReferenceEmptyWhenTheConstructorFails) {
  // The value 1 is a marker that is never dereferenced. Starting from a null pointer, the check
  // below would pass even if CreateForm left the reference alone.
  TFailingForm* form = reinterpret_cast<TFailingForm*>(1);
  EXPECT_THROW(Application->CreateForm(form), EReadError);
  EXPECT_EQ(nullptr, form);
  // The half-built form must also be gone from its owner's list of components.
  EXPECT_EQ(0, Application->ComponentCount());
}

}  // namespace
}  // namespace vcl

namespace vcl {
namespace {

TEST(MainWindowLayout, TabSkipsTheHiddenButtonAndPassesThroughTheReadOnlyText) {
  class TMain : public TForm {
   public:
    TMain() : TForm(nullptr) {
      // Button2 holds TabOrder 1 but is invisible, so Tab has to go from 0 to 2. RichEdit1 lies at
      // 200, below the client height of 94, and must still take the focus.
      ReadFormText(
          "object Form1: TForm1\n"
          "  BorderStyle = bsToolWindow\n"
          "  ClientHeight = 94\n"
          "  ClientWidth = 288\n"
          "  object Button1: TButton\n    Left = 8\n    Top = 8\n    Caption = 'Rollback'\n"
          "    TabOrder = 0\n  end\n"
          "  object Button2: TButton\n    Top = 136\n    Caption = 'Get Dir List'\n"
          "    TabOrder = 1\n    Visible = False\n  end\n"
          "  object RichEdit1: TRichEdit\n    Left = 81\n    Top = 200\n    Width = 720\n"
          "    ReadOnly = True\n    TabOrder = 2\n    Lines.Strings = (\n      'MWADD.ADI')\n  end\n"
          "  object cbBrowse: TCheckBox\n    Left = 127\n    Top = 8\n    Width = 153\n"
          "    Caption = 'Browse for Database folder'\n    TabOrder = 3\n  end\n"
          "end\n");
    }
  } form;
  EXPECT_TRUE(GetWindowLongA(form.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  // No scroll bar may appear although a control lies outside the client area.
  EXPECT_FALSE(GetWindowLongA(form.Handle(), GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_VSCROLL));
  HWND edit = form.Bind<TRichEdit>("RichEdit1")->Handle();
  HWND check = form.Bind<TCheckBox>("cbBrowse")->Handle();
  std::vector<HWND> focus;
  testing::ModalAnswerer answerer;
  // The focus is recorded before the key is posted, because a posted Tab moves it only after this
  // action has returned. The next answer therefore sees the result of the previous one.
  auto tab = [&](HWND) {
    focus.push_back(GetFocus());
    testing::PostKey(GetFocus(), VK_TAB);
  };
  answerer.Do(tab).Do(tab).Do([&](HWND) {
    focus.push_back(GetFocus());
    SetFocus(edit);
    testing::PostKey(edit, 'X');
    testing::PostKey(edit, VK_ESCAPE);  // read-only text: no change, and the form stays
  }).Do([&](HWND window) {
    EXPECT_TRUE(IsWindowVisible(window));
    PostMessageA(window, WM_CLOSE, 0, 0);
  });
  form.ShowModal();
  ASSERT_EQ(3u, focus.size());
  EXPECT_EQ(form.Bind<TButton>("Button1")->Handle(), focus[0]);
  EXPECT_EQ(edit, focus[1]);
  EXPECT_EQ(check, focus[2]);
  EXPECT_FALSE(form.Bind<TCheckBox>("cbBrowse")->Checked());
  EXPECT_EQ("MWADD.ADI", form.Bind<TRichEdit>("RichEdit1")->WindowText());
  // Four answers were queued and each one logs the window it met, so a form closed early by Escape
  // would leave fewer than four.
  EXPECT_EQ(4u, answerer.Seen().size());
}

}  // namespace
}  // namespace vcl
