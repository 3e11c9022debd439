// Tests of the data-aware grid over a small dataset, with real keys and clicks.
#include "vcl/DBGrids.h"

#include <gtest/gtest.h>

#include <memory>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/testing/ModalAnswerer.h"
#include "vcl/testing/WindowDriver.h"

namespace vcl {
namespace {

using testing::ModalAnswerer;

// Three practices in memory; the last one has a NULL name.
class TMemoryDataSet : public TDataSet {
 public:
  using TDataSet::TDataSet;

 protected:
  void InternalOpen() override {}
  void InternalClose() override {}
  // The count is fixed at three, so an opened grid shows rows 0 to 2.
  int RowCount() const override { return 3; }
  std::vector<std::string> ColumnNames() const override { return {"Dataset Name", "Data Path"}; }
  std::optional<std::string> Value(int row, int column) const override {
    static const char* names[] = {"Alpha", "Beta", nullptr};
    static const char* paths[] = {"C:\\A\\", "C:\\B\\", "C:\\C\\"};
    // Column 0 reads the names and any other column the paths. Row 2 of column 0 is a null
    // pointer, which the next line turns into nullopt, the dataset's form of NULL.
    const char* text = column == 0 ? names[row] : paths[row];
    if (!text) return std::nullopt;
    return std::string(text);
  }
};

// The grid names DataSource1 before that object appears in the text, so reading this form also
// exercises a reference to a later object. Data1 is found by its class name, which the form's
// constructor has to register first.
const char kGridForm[] =
    "object Chooser: TChooser\n"
    "  ClientWidth = 410\n"
    "  ClientHeight = 230\n"
    "  object Panel1: TPanel\n"
    "    Align = alTop\n"
    "    Height = 185\n"
    "    TabOrder = 0\n"
    "    object DBGrid1: TDBGrid\n"
    "      Align = alClient\n"
    "      DataSource = DataSource1\n"
    "      ReadOnly = True\n"
    "      TabOrder = 0\n"
    "      TitleFont.Height = -11\n"
    "      TitleFont.Name = 'MS Sans Serif'\n"
    "      Options = [dgTitles, dgRowSelect]\n"
    "      OnDblClick = GridDblClick\n"
    "      OnKeyPress = GridKeyPress\n"
    "    end\n"
    "  end\n"
    "  object Data1: TMemoryDataSet\n"
    "  end\n"
    "  object DataSource1: TDataSource\n"
    "    DataSet = Data1\n"
    "  end\n"
    "  object Button1: TButton\n"
    "    Top = 200\n"
    "    Caption = '&Ok'\n"
    "    TabOrder = 1\n"
    "  end\n"
    "end\n";

class TChooser : public TForm {
 public:
  // The order matters: the dataset class and both handlers are registered before ReadFormText,
  // because the form text refers to them by name. The Bind calls come last, since the components
  // exist once the text has been read.
  explicit TChooser(TComponent* owner) : TForm(owner) {
    RegisterComponentClass<TMemoryDataSet>("TMemoryDataSet");
    RegisterHandler("GridDblClick", [this](TObject*) {
      ++double_clicks;
      Close();
    });
    // Every character is recorded before the test for closing, so the tests can see keys that
    // leave the form open as well as the two that close it, 13 and 10.
    RegisterHandler("GridKeyPress", [this](TObject*, char& key) {
      keys.push_back(key);
      if (key == 13 || key == 10) Close();
    });
    ReadFormText(kGridForm);
    grid = Bind<TDBGrid>("DBGrid1");
    data = Bind<TDataSet>("Data1");
  }
  TDBGrid* grid;
  TDataSet* data;
  int double_clicks = 0;
  std::string keys;
};

class GridTest : public ::testing::Test {
 protected:
  // The dataset is opened after the form has been read, so each test starts with a grid already
  // tied to an open dataset.
  void SetUp() override {
    form_.reset(new TChooser(nullptr));
    form_->data->Open();
  }
  void TearDown() override {
    form_.reset();
    ApplicationTestAccess::ResetRun();
  }
  std::unique_ptr<TChooser> form_;
};

TEST_F(GridTest, ShowsEveryColumnAndRowOfTheDataSet) {
  TDBGrid* grid = form_->grid;
  ASSERT_EQ(2, grid->ColumnCount());
  EXPECT_EQ("Dataset Name", grid->ColumnTitle(0));
  EXPECT_EQ("Data Path", grid->ColumnTitle(1));
  ASSERT_EQ(3, grid->RowCount());
  EXPECT_EQ("Beta", grid->CellText(1, 0));
  EXPECT_EQ("C:\\B\\", grid->CellText(1, 1));
  EXPECT_EQ("", grid->CellText(2, 0));
  EXPECT_EQ(0, grid->Row());
  // The view kind is a value inside the LVS_TYPEMASK bits, not a flag of its own. LVS_REPORT is 1
  // and LVS_LIST is 3, so a plain bit test would take a list view for a report; masking and
  // comparing tells them apart.
  LONG style = GetWindowLongA(grid->Handle(), GWL_STYLE);
  EXPECT_EQ(LVS_REPORT, style & LVS_TYPEMASK);
  EXPECT_TRUE(style & LVS_SINGLESEL);

  // The grid itself isn't touched here: closing the dataset must empty it and reopening must fill
  // it again.
  form_->data->Close();
  EXPECT_EQ(0, grid->RowCount());
  form_->data->Open();
  EXPECT_EQ(3, grid->RowCount());
}

TEST_F(GridTest, RowAndRecordFollowEachOther) {
  TDBGrid* grid = form_->grid;
  // Record numbers and grid rows both count from 0, so record 2 is the third row.
  form_->data->SetRecNo(2);
  EXPECT_EQ(2, grid->Row());
  form_->data->First();
  EXPECT_EQ(0, grid->Row());

  // Keys and a click, through the loop as the user gives them.
  ModalAnswerer answerer;
  std::vector<int> recnos;
  // Builds one step per key. The key code is captured by value because the parameter is gone when
  // the step runs; the other captures refer to locals of the test, which live until ShowModal has
  // returned.
  auto key = [&](UINT vk) {
    return [&, vk](HWND) {
      testing::PostKey(grid->Handle(), vk);
      // The messages are pumped before RecNo is read, so the entry holds the position after the
      // key has taken effect.
      testing::PumpMessages(50);
      recnos.push_back(form_->data->RecNo());
    };
  };
  // From record 0, Down gives 1, End 2, Up 1 and Home 0; the click on the last row then gives 2,
  // which is the list expected below.
  answerer.Do(key(VK_DOWN)).Do(key(VK_END)).Do(key(VK_UP)).Do(key(VK_HOME)).Do([&](HWND) {
    // LVM_GETITEMRECT takes the wanted part of the item in the left field and overwrites the whole
    // structure with the rectangle.
    RECT item = {LVIR_BOUNDS, 0, 0, 0};
    SendMessageA(grid->Handle(), LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
    SendMessageA(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(grid->Handle(), WM_LBUTTONUP, 0, at);
    recnos.push_back(form_->data->RecNo());
    form_->Close();
  });
  form_->ShowModal();
  EXPECT_EQ((std::vector<int>{1, 2, 1, 0, 2}), recnos);
}

TEST_F(GridTest, EnterAndCtrlEnterReachOnKeyPressAndDoubleClickFires) {
  struct Case {
    UINT vk;
    bool ctrl;
    char expected;
  } cases[] = {{VK_RETURN, false, 13}, {VK_RETURN, true, 10}};
  for (const Case& c : cases) {
    form_->keys.clear();
    // The answer is queued before ShowModal, which doesn't return until the form closes.
    ModalAnswerer answerer;
    answerer.Key(c.vk, c.ctrl);
    form_->ShowModal();
    EXPECT_EQ(std::string(1, c.expected), form_->keys) << c.ctrl;
    EXPECT_EQ(0u, answerer.Pending());
  }

  // A letter and Esc reach the handler too, and close nothing.
  form_->keys.clear();
  ModalAnswerer typing;
  // The key 'A' without Shift arrives as a small "a". Neither it nor Esc is 13 or 10, so the form
  // must still be visible; the double click at the end closes it through GridDblClick.
  typing.Key('A').Key(VK_ESCAPE).Do([this](HWND) {
    EXPECT_EQ("a\x1b", form_->keys);
    EXPECT_TRUE(IsWindowVisible(form_->Handle()));
    RECT item = {LVIR_BOUNDS, 0, 0, 0};
    SendMessageA(form_->grid->Handle(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
    SendMessageA(form_->grid->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(form_->grid->Handle(), WM_LBUTTONUP, 0, at);
  });
  form_->ShowModal();
  EXPECT_EQ(1, form_->double_clicks);
}

}  // namespace
}  // namespace vcl
