// src/vcl/DBGrids.cpp
#include "vcl/DBGrids.h"

#include <vector>

#include "vcl/FormData.h"
#include "vcl/SysUtils.h"

namespace vcl {

namespace {

// Shows a dataset in a report-style list view and keeps the selected row and the dataset's current
// row equal. The source's name comes in through SetProperty, Loaded turns it into a link, and
// Rebuild copies all columns and rows into the window once there is one. A dataset move arrives in
// RecordChanged and selects the row; a selection by the user arrives in Notify and moves the
// dataset. Both directions share updating_, which marks changes in progress so that one side's
// update is not sent back as a new move.
void EnsureListViewClass() {
  static bool done = [] {
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES};
    return InitCommonControlsEx(&init) != FALSE;
  }();
  (void)done;
}

}  // namespace

TDBGrid::TDBGrid(TComponent* owner) : TControl(owner) {
  tab_stop_ = true;
  width_ = 320;
  height_ = 120;
}

TDBGrid::~TDBGrid() { SetDataSource(nullptr); }

// Unregisters while the source still exists; the destructor's own call then finds no link and
// returns at once.
void TDBGrid::ReleaseLinks() { SetDataSource(nullptr); }

void TDBGrid::SetDataSource(TDataSource* source) {
  if (source == data_source_) return;
  if (data_source_) data_source_->RemoveObserver(this);
  data_source_ = source;
  if (data_source_) data_source_->AddObserver(this);
  Rebuild();
}

void TDBGrid::Loaded() {
  if (data_source_name_.empty() || !Owner()) return;
  auto* source = dynamic_cast<TDataSource*>(Owner()->FindComponent(data_source_name_));
  if (!source) throw EReadError("Invalid property value: DataSource " + data_source_name_);
  SetDataSource(source);
}

void TDBGrid::ScaleBy(int m, int d) {
  TControl::ScaleBy(m, d);
  // The title font belongs to the grid, so the base class cannot scale it. MulDiv rounds to
  // nearest: -11 at 120 / 96 gives -14.
  title_font_.Height = MulDiv(title_font_.Height, m, d);
  title_font_.Changed();
}

void TDBGrid::CreateParams(TCreateParams& params) {
  // The list view class must be registered before the window is created from it.
  EnsureListViewClass();
  TControl::CreateParams(params);
  params.class_name = WC_LISTVIEWA;
  params.style |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  params.ex_style |= WS_EX_CLIENTEDGE;
}

void TDBGrid::AfterCreateHandle() {
  SendMessageA(handle_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // The header is a child window of the list view with a font of its own.
  HWND header = reinterpret_cast<HWND>(SendMessageA(handle_, LVM_GETHEADER, 0, 0));
  if (header) SendMessageA(header, WM_SETFONT, reinterpret_cast<WPARAM>(title_font_.Handle()), FALSE);
  // Data that arrived before the window existed was skipped by Rebuild, so it is filled in here.
  Rebuild();
}

void TDBGrid::Rebuild() {
  if (!handle_) return;
  // Deleting and inserting items makes the list view send LVN_ITEMCHANGED; the flag keeps Notify
  // from taking these for moves by the user.
  updating_ = true;
  SendMessageA(handle_, WM_SETREDRAW, FALSE, 0);
  SendMessageA(handle_, LVM_DELETEALLITEMS, 0, 0);
  // The remaining columns shift down after each deletion, so column 0 is deleted until the call
  // fails.
  while (SendMessageA(handle_, LVM_DELETECOLUMN, 0, 0)) {
  }
  TDataSet* dataset = DataSet();
  if (dataset && dataset->Active()) {
    for (int c = 0; c < dataset->FieldCount(); ++c) {
      std::string title = dataset->Fields(c)->FieldName();
      LVCOLUMNA column = {};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.pszText = title.data();
      column.cx = 64;
      column.iSubItem = c;
      SendMessageA(handle_, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
    int rows = dataset->RecordCount();
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < dataset->FieldCount(); ++c) {
        std::string text = dataset->CellText(r, c).value_or(std::string());
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = r;
        item.iSubItem = c;
        item.pszText = text.data();
        // Column 0 creates the row and the other columns fill it in. For row 2, c = 0 inserts item
        // 2, then c = 1 sets the text of its subitem 1.
        SendMessageA(handle_, c == 0 ? LVM_INSERTITEMA : LVM_SETITEMTEXTA, c == 0 ? 0 : r,
                     reinterpret_cast<LPARAM>(&item));
      }
    }
    // Widths are set after the rows are in, because autosizing measures the texts present as well
    // as the header.
    for (int c = 0; c < dataset->FieldCount(); ++c) {
      SendMessageA(handle_, LVM_SETCOLUMNWIDTH, c, LVSCW_AUTOSIZE_USEHEADER);
    }
  }
  SendMessageA(handle_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(handle_, nullptr, TRUE);
  updating_ = false;
  // Comes after the flag is cleared, since SelectRow sets and clears it itself. An empty result
  // gives RecNo -1, which SelectRow ignores.
  if (dataset && dataset->Active()) SelectRow(dataset->RecNo());
}

void TDBGrid::SelectRow(int row) {
  if (!handle_ || row < 0) return;
  updating_ = true;
  LVITEMA item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(handle_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  // FALSE asks for the whole row to be visible, so a partly hidden one is scrolled into view.
  SendMessageA(handle_, LVM_ENSUREVISIBLE, row, FALSE);
  updating_ = false;
}

void TDBGrid::DataSetChanged(TDataSet* dataset) {
  (void)dataset;
  Rebuild();
}

void TDBGrid::RecordChanged(TDataSet* dataset) {
  // While Notify is moving the dataset, the list view already shows the new selection and needs no
  // second one.
  if (!updating_ && dataset && dataset->Active()) SelectRow(dataset->RecNo());
}

int TDBGrid::Row() const {
  if (!handle_) return -1;
  // Starting at -1 includes row 0 in the search; the result is -1 when nothing is selected.
  return static_cast<int>(SendMessageA(handle_, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

int TDBGrid::RowCount() const {
  return handle_ ? static_cast<int>(SendMessageA(handle_, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int TDBGrid::ColumnCount() const {
  if (!handle_) return 0;
  HWND header = reinterpret_cast<HWND>(SendMessageA(handle_, LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

std::string TDBGrid::ColumnTitle(int column) const {
  // Holds 255 characters and the terminator; a longer title comes back cut.
  char buffer[256] = {};
  LVCOLUMNA info = {};
  info.mask = LVCF_TEXT;
  info.pszText = buffer;
  info.cchTextMax = sizeof(buffer);
  if (!handle_ || !SendMessageA(handle_, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&info))) {
    return std::string();
  }
  return buffer;
}

std::string TDBGrid::CellText(int row, int column) const {
  char buffer[1024] = {};
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = sizeof(buffer);
  if (handle_) SendMessageA(handle_, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  return buffer;
}

LRESULT TDBGrid::WndProc(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter and Ctrl+Enter must reach the grid as characters, where the dialog manager would
      // turn them into IDOK; Tab still moves the focus on.
      auto* msg = reinterpret_cast<MSG*>(lparam);
      if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      }
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    case WM_CHAR: {
      char key = static_cast<char>(wparam);
      if (OnKeyPress) OnKeyPress(this, key);
      // The handler swallows a character by setting key to 0. It may also have destroyed the
      // window, in which case there is nothing left to pass the message to.
      if (key == 0 || !handle_) return 0;
      // Going through unsigned char avoids sign extension: a char of -28 is passed on as 228.
      wparam = static_cast<unsigned char>(key);
      break;
    }
    default:
      break;
  }
  return TControl::WndProc(message, wparam, lparam);
}

bool TDBGrid::Notify(NMHDR* header, LRESULT& result) {
  result = 0;
  switch (header->code) {
    case LVN_ITEMCHANGED: {
      auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      TDataSet* dataset = DataSet();
      // Only a row that gains the selection counts. Going from row 2 to row 5 also reports row 2
      // losing it, which is ignored; row 5 then becomes the dataset's current row.
      if (!updating_ && dataset && dataset->Active() && change->iItem >= 0 &&
          (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED)) {
        updating_ = true;
        try {
          dataset->SetRecNo(change->iItem);
        } catch (...) {
          // Observers run inside SetRecNo and may throw; a flag left true would make the grid
          // ignore later moves.
          updating_ = false;
          throw;
        }
        updating_ = false;
      }
      return true;
    }
    case NM_CLICK: {
      // A click beside the rows takes the selection away; the grid keeps a current row.
      TDataSet* dataset = DataSet();
      if (dataset && dataset->Active() && Row() < 0) SelectRow(dataset->RecNo());
      return true;
    }
    case NM_DBLCLK:
      if (OnDblClick) OnDblClick(this);
      return true;
    default:
      return false;
  }
}

bool TDBGrid::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "DataSource")) {
    if (value.kind != TPropertyValue::Kind::kIdent) {
      throw EReadError("Invalid property value " + value.Describe());
    }
    data_source_name_ = value.text;
  } else if (SameText(name, "ReadOnly")) {
    read_only_ = BooleanValue(value);
  } else if (name.size() > 10 && SameText(name.substr(0, 10), "TitleFont.")) {
    // The prefix is 10 characters long, so "TitleFont.Height" hands "Height" to the font, whose
    // result tells whether the name was known.
    return title_font_.SetProperty(name.substr(10), value);
  } else if (SameText(name, "OnDblClick")) {
    BindEvent(OnDblClick, name, value);
  } else if (SameText(name, "OnKeyPress")) {
    BindEvent(OnKeyPress, name, value);
  } else if (SameText(name, "Options") || SameText(name, "DefaultRowHeight") ||
             SameText(name, "FixedColor") || SameText(name, "BorderStyle")) {
    (void)value;
  } else {
    return TControl::SetProperty(name, value);
  }
  return true;
}

}  // namespace vcl
