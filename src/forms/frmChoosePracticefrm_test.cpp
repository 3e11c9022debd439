// src/forms/frmChoosePracticefrm_test.cpp
// The practice chooser for real: its dialog under Xvfb, answered from a timer of this thread,
// over practice lists written as real table files.
#include "forms/frmChoosePracticefrm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsRegister.h"
#include "ads/engine/testing/adt_fixture.h"
#include "support/Practice.h"
#include "support/TempFolder.h"
#include "vcl/testing/ModalAnswerer.h"
#include "vcl/testing/WindowDriver.h"

namespace {

using namespace adt::fixture;
using vcl::testing::ModalAnswerer;

// Drives the chooser through real windows and real table files. A test writes MWDBLIST into a
// temporary root folder, scripts its answers in a ModalAnswerer and then calls the chooser; the
// script has to come first, because ChoosePractice blocks until the dialog closes. Choose holds
// the checks shared by the dialog tests: the script is used up and the connection and list are
// closed again. The name lookup tests call GetPracticeName with no answerer.
const char kNoRoot[] = "Must specify connection string before getting a server connection.";

// A click posted to the button of that caption, so that a box the click opens runs in the
// dialog's own loop and gets its own answer.
ModalAnswerer::Action PostClick(const std::string& caption) {
  return [caption](HWND window) { PostMessageA(vcl::testing::FindChild(window, caption), BM_CLICK, 0, 0); };
}

// Keys posted to the grid, the last one with Ctrl held when ctrl_last.
ModalAnswerer::Action GridKeys(std::vector<UINT> keys, bool ctrl_last = false) {
  return [keys, ctrl_last](HWND window) {
    HWND grid = vcl::testing::FindChildren(window, "SysListView32").at(0);
    for (size_t i = 0; i < keys.size(); ++i) {
      // Ctrl goes with the last key alone, so in Down, Down, Return the two moves stay plain and
      // just the Return is changed.
      vcl::testing::PostKey(grid, keys[i], ctrl_last && i + 1 == keys.size());
    }
  };
}

// The column names can be replaced, which lets a test write them in another case or leave out a
// column the chooser needs.
TableSpec List(const std::vector<std::pair<std::string, std::string>>& rows,
               const char* name_column = "Dataset Name", const char* path_column = "Data Path") {
  TableSpec t;
  t.fields = {{name_column, kCharacter, 40}, {path_column, kCharacter, 80}};
  for (const auto& row : rows) t.records.push_back({{Value::Text(row.first), Value::Text(row.second)}});
  return t;
}

class ChooserTest : public ::testing::Test {
 protected:
  ChooserTest() : setting_(root_.Path()) {
    ads::RegisterComponents();
    chooser_ = new TfrmChoosePractice(vcl::Application);
  }
  // The chooser goes first, while the root folder and its setting still exist; members are
  // destroyed after this body.
  ~ChooserTest() override { delete chooser_; }

  // A failed ASSERT leaves just this helper, not the test that called it; the test is still marked
  // as failed.
  void WriteList(const TableSpec& spec) { ASSERT_TRUE(WriteTable(root_.Path(), "MWDBLIST", spec)); }

  // Runs ChoosePractice with the answers scripted in answerer; name and path come back.
  std::pair<std::string, std::string> Choose(ModalAnswerer& answerer, uint8_t mode = 0) {
    // A start value other than the empty string shows whether the call really wrote an empty
    // result.
    std::string name = "unset", path = "unset";
    chooser_->ChoosePractice(mode, name, path);
    // An answer still pending means that fewer boxes appeared than the test scripted.
    EXPECT_EQ(answerer.Pending(), 0u);
    EXPECT_FALSE(answerer.TimedOut());
    EXPECT_FALSE(chooser_->AdsConnectionRootDataPath->IsConnected());
    EXPECT_FALSE(chooser_->MWDBLIST->Active());
    return {name, path};
  }

  // root_ must stay declared before setting_, which is built from its path; members are
  // constructed in order of declaration.
  testsupport::TempFolder root_;
  testsupport::RootDataPathSetting setting_;
  TfrmChoosePractice* chooser_ = nullptr;
};

TEST_F(ChooserTest, EachWayOfTakingARowGivesItsNameAndPath) {
  // The rows are written out of name order, yet the first row taken is Alpha, so the list must
  // come sorted. The blanks around the paths show that trailing ones are dropped and leading ones
  // kept.
  WriteList(List({{"Beta", "C:\\BETA\\   "}, {"Alpha", "  C:\\ALPHA\\"}, {"Gamma", "C:\\GAMMA\\"}}));
  struct Case {
    const char* how;
    std::function<void(ModalAnswerer&)> script;
    std::pair<std::string, std::string> expected;
  };
  const std::vector<Case> cases = {
      {"Ok on the first row", [](ModalAnswerer& a) { a.Do(PostClick("Ok")); }, {"Alpha", "  C:\\ALPHA\\"}},
      {"Enter on the second row",
       [](ModalAnswerer& a) { a.Do(GridKeys({VK_DOWN, VK_RETURN})); },
       {"Beta", "C:\\BETA\\"}},
      {"Ctrl+Enter on the third row",
       [](ModalAnswerer& a) { a.Do(GridKeys({VK_DOWN, VK_DOWN, VK_RETURN}, /*ctrl_last=*/true)); },
       {"Gamma", "C:\\GAMMA\\"}},
      {"double-click",
       [](ModalAnswerer& a) {
         a.Do([](HWND dialog) {
           HWND grid = vcl::testing::FindChildren(dialog, "SysListView32").at(0);
           RECT item = {};
           // LVM_GETITEMRECT reads from left which rectangle is wanted and then overwrites the
           // structure, so this must be set before the call.
           item.left = LVIR_BOUNDS;
           // Item indexes count from 0, so 1 is the second row, Beta. The message is sent, not
           // posted, because the rectangle is needed on the next line.
           SendMessageA(grid, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
           LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
           // A double-click reaches a window as down, up, double-click, up; the messages are
           // posted in that order.
           PostMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
           PostMessageA(grid, WM_LBUTTONUP, 0, at);
           PostMessageA(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
           PostMessageA(grid, WM_LBUTTONUP, 0, at);
         });
       },
       {"Beta", "C:\\BETA\\"}},
  };
  // One chooser serves all the cases and remembers its last row. Neighbouring cases expect
  // different rows, so a choice left over from the case before would fail.
  for (const Case& c : cases) {
    ModalAnswerer answerer;
    c.script(answerer);
    EXPECT_EQ(Choose(answerer), c.expected) << c.how;
  }
}

// The blocks build on each other through the chooser's remembered row and cannot be reordered:
// nothing taken yet, Alpha taken, Alpha kept, cleared by Cancel, still empty.
TEST_F(ChooserTest, CancelEmptiesTheChoiceAndTheCloseBoxKeepsTheLastOne) {
  WriteList(List({{"Alpha", "C:\\ALPHA\\"}}));
  {
    ModalAnswerer answerer;
    answerer.Close();  // the first call of a run, closed by the close box
    EXPECT_EQ(Choose(answerer), std::make_pair(std::string(), std::string()));
  }
  {
    ModalAnswerer answerer;
    answerer.Do(PostClick("Ok"));
    EXPECT_EQ(Choose(answerer).first, "Alpha");
  }
  // The row taken last comes back, also once it is no longer in the list.
  WriteList(List({{"Other", "C:\\OTHER\\"}}));
  {
    ModalAnswerer answerer;
    answerer.Close();
    EXPECT_EQ(Choose(answerer), std::make_pair(std::string("Alpha"), std::string("C:\\ALPHA\\")));
  }
  {
    ModalAnswerer answerer;
    answerer.Do(PostClick("Cancel"));
    EXPECT_EQ(Choose(answerer), std::make_pair(std::string(), std::string()));
  }
  {
    // Closing once more after Cancel shows that the stored row itself was cleared; otherwise Alpha
    // would come back here.
    ModalAnswerer answerer;
    answerer.Close();
    EXPECT_EQ(Choose(answerer), std::make_pair(std::string(), std::string()));
  }
}

TEST_F(ChooserTest, TheSecondButtonSaysCancelOnlyInCaptionModeZero) {
  WriteList(List({{"Alpha", "C:\\ALPHA\\"}}));
  // Mode 0 comes again after 255, the largest uint8_t, to show that the caption is set on each
  // showing and does not stick at Exit.
  const std::pair<uint8_t, const char*> cases[] = {{0, "&Cancel"}, {1, "&Exit"}, {255, "&Exit"}, {0, "&Cancel"}};
  for (const auto& c : cases) {
    ModalAnswerer answerer;
    answerer.Do(PostClick(c.first == 0 ? "Cancel" : "Exit"));
    Choose(answerer, c.first);
    // ASSERT rather than EXPECT, since the lines below index the first entry.
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].caption, "Choose A Practice");
    EXPECT_TRUE(answerer.Seen()[0].others_disabled);
    std::vector<std::string> buttons = answerer.Seen()[0].buttons;
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), c.second), buttons.end())
        << int(c.first) << " " << ::testing::PrintToString(buttons);
  }
}

TEST_F(ChooserTest, AnEmptyListAndColumnNamesInAnotherCaseWork) {
  WriteList(List({}));
  {
    ModalAnswerer answerer;
    // With no row to take, Ok still closes the dialog and both values come back empty.
    answerer.Do(PostClick("Ok"));
    EXPECT_EQ(Choose(answerer), std::make_pair(std::string(), std::string()));
  }
  WriteList(List({{"Alpha", "C:\\ALPHA\\"}}, "DATASET NAME", "data path"));
  {
    ModalAnswerer answerer;
    answerer.Do(PostClick("Ok"));
    EXPECT_EQ(Choose(answerer), std::make_pair(std::string("Alpha"), std::string("C:\\ALPHA\\")));
  }
}

TEST_F(ChooserTest, AMissingColumnIsShownAndTheDialogStaysOpen) {
  WriteList(List({{"Alpha", "C:\\ALPHA\\"}}, "Dataset Name", "Folder"));
  ModalAnswerer answerer;
  // Three answers for three boxes: Ok raises the error for the missing column, OK dismisses that
  // message, and Cancel closes the chooser, which is still open because GetSelectedPractice failed
  // before its Close.
  answerer.Do(PostClick("Ok")).Click("OK").Do(PostClick("Cancel"));
  Choose(answerer);
  ASSERT_EQ(answerer.Seen().size(), 3u);
  EXPECT_EQ(answerer.Seen()[1].text, "MWDBLIST: Field 'Data Path' not found.");
  EXPECT_TRUE(answerer.Seen()[1].has_icon);
  EXPECT_EQ(answerer.Seen()[2].caption, "Choose A Practice");
}

TEST_F(ChooserTest, NoRootDataPathRaisesWithoutADialog) {
  testsupport::RootDataPathSetting empty("");
  // No answerer is set up, as no dialog may appear. The error comes before the body runs, so both
  // variables must keep these values.
  std::string name = "kept", path = "kept";
  try {
    chooser_->ChoosePractice(0, name, path);
    ADD_FAILURE() << "nothing raised";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), kNoRoot);
  }
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(path, "kept");
  EXPECT_FALSE(chooser_->AdsConnectionRootDataPath->IsConnected());
  EXPECT_FALSE(chooser_->Visible());
}

TEST_F(ChooserTest, ThePracticeNameOfADataPath) {
  // Beta and Delta share a path once Beta's trailing blanks are dropped. The accented row holds
  // byte C9 in its path, which the a to z folding leaves alone.
  WriteList(List({{"Beta", "C:\\DATA\\BETA\\  "},
                  {"Alpha", "c:\\data\\alpha\\"},
                  {"Delta", "C:\\DATA\\BETA\\"},
                  {"", "C:\\EMPTY\\"},
                  {"Caf\xe9", "C:\\CAF\xc9\\"},
                  {"Blank", ""}}));
  struct Case {
    std::string path;
    std::string expected;
  };
  // The wanted path is not trimmed, so trailing blanks in it prevent a match, as does a missing
  // last backslash. Byte E9 does not match the stored C9, because just ASCII letters are folded.
  const Case cases[] = {
      {"C:\\DATA\\ALPHA\\", "Alpha"},
      {"c:\\Data\\Beta\\", "Delta"},  // two matches: the later in name order wins
      {"C:\\DATA\\ALPHA", "Dataset name not found."},
      {"C:\\DATA\\BETA\\  ", "Dataset name not found."},
      {"C:\\EMPTY\\", "Dataset name not found."},
      {"C:\\CAF\xc9\\", "Caf\xe9"},
      {"C:\\CAF\xe9\\", "Dataset name not found."},
      {"", "Blank"},
      {"C:\\NOWHERE\\", "Dataset name not found."},
  };
  for (const Case& c : cases) {
    // The old value must be replaced even when no row matches.
    std::string name = "before";
    chooser_->GetPracticeName(c.path, name);
    EXPECT_EQ(name, c.expected) << c.path;
    EXPECT_FALSE(chooser_->AdsConnectionRootDataPath->IsConnected());
  }
  // One variable for both: the path it held on entry is looked up.
  std::string both = "C:\\DATA\\ALPHA\\";
  chooser_->GetPracticeName(both, both);
  EXPECT_EQ(both, "Alpha");
}

TEST_F(ChooserTest, ThePracticeNameLookupFailsLikeTheChooserWhenTheListCannotBeOpened) {
  // No list has been written, so opening it fails before the body can clear the name.
  std::string name = "kept";
  try {
    chooser_->GetPracticeName("C:\\X\\", name);
    ADD_FAILURE() << "nothing raised";
  } catch (const vcl::Exception& e) {
    // rfind with position 0 can match at the start alone, so this tests for a prefix and leaves
    // the rest of the message open.
    EXPECT_EQ(e.Message().rfind("MWDBLIST: ", 0), 0u) << e.Message();
  }
  EXPECT_EQ(name, "kept");
  EXPECT_FALSE(chooser_->AdsConnectionRootDataPath->IsConnected());
  EXPECT_FALSE(chooser_->MWDBLIST->Active());
}

}  // namespace
