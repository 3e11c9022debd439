// src/vcl/ComCtrls.cpp
#include "vcl/ComCtrls.h"

#include <richedit.h>

#include <vector>

#include "vcl/FormData.h"
#include "vcl/SysUtils.h"

namespace vcl {

namespace {

// The newest rich edit class that loads; a plain multi-line EDIT when none does.
const char* RichEditClass() {
  // The choice is made once, on the first call. The loaded library is never freed, because it
  // registers the window class and must stay in memory while such windows exist.
  static const char* name = [] {
    if (LoadLibraryA("msftedit.dll")) return "RICHEDIT50W";
    if (LoadLibraryA("riched20.dll")) return "RichEdit20A";
    return "EDIT";
  }();
  return name;
}

}  // namespace

void TRichEditLines::Clear() {
  list_.Clear();
  edit_->LinesChanged();
}

int TRichEditLines::Add(const std::string& line) {
  // The list changes first, since LinesChanged copies the whole list to the window.
  int index = list_.Add(line);
  edit_->LinesChanged();
  return index;
}

// The window is rewritten once for the whole batch, whereas repeated Add calls would rewrite the
// full text for every line.
void TRichEditLines::AddStrings(const TStringList& lines) {
  list_.AddStrings(lines);
  edit_->LinesChanged();
}

void TRichEditLines::Assign(const std::vector<std::string>& lines) {
  list_.Assign(lines);
  edit_->LinesChanged();
}

std::string TRichEditLines::Text() const {
  std::string text = list_.Text();
  // Drops the break after the last line: "a" and "b" join to the 6 characters "a\r\nb\r\n", of
  // which 4 remain. The size check covers the empty list. A list with one empty line also gives an
  // empty text.
  if (text.size() >= 2) text.resize(text.size() - 2);
  return text;
}

TRichEdit::TRichEdit(TComponent* owner) : TControl(owner) {
  tab_stop_ = true;
  width_ = 185;
  height_ = 89;
}

void TRichEdit::CreateParams(TCreateParams& params) {
  // The base call assigns the style, so it has to come before the flags are added.
  TControl::CreateParams(params);
  params.class_name = RichEditClass();
  params.style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | (read_only_ ? ES_READONLY : 0) |
                  (word_wrap_ ? 0 : ES_AUTOHSCROLL);
  if (scroll_bars_ == ssVertical || scroll_bars_ == ssBoth) params.style |= WS_VSCROLL;
  if (scroll_bars_ == ssHorizontal || scroll_bars_ == ssBoth) params.style |= WS_HSCROLL;
  params.ex_style |= WS_EX_CLIENTEDGE;
}

void TRichEdit::AfterCreateHandle() {
  // A line width of 1 without a target device turns wrapping off in a rich edit. The plain EDIT
  // does not know this message and relies on ES_AUTOHSCROLL from CreateParams.
  if (!word_wrap_ && std::string(RichEditClass()) != "EDIT") {
    SendMessageA(handle_, EM_SETTARGETDEVICE, 0, 1);
  }
  // Lines added before the window existed reach it here.
  LinesChanged();
}

void TRichEdit::LinesChanged() {
  if (handle_) SetWindowTextA(handle_, lines_.Text().c_str());
}

std::string TRichEdit::WindowText() const {
  if (!handle_) return lines_.Text();
  int length = GetWindowTextLengthA(handle_);
  // One extra byte holds the terminating zero that GetWindowTextA writes.
  std::vector<char> buffer(length + 1);
  GetWindowTextA(handle_, buffer.data(), length + 1);
  return std::string(buffer.data());
}

void TRichEdit::SetReadOnly(bool read_only) {
  read_only_ = read_only;
  if (handle_) SendMessageA(handle_, EM_SETREADONLY, read_only, 0);
}

LRESULT TRichEdit::WndProc(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_GETDLGCODE) {
    // The edit classes ask for every key and, told they sit in a dialog, post WM_CLOSE to the
    // parent on Esc; a read-only list lets Tab, Enter and Esc go to the form instead.
    return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
  }
  return TControl::WndProc(message, wparam, lparam);
}

bool TRichEdit::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "ReadOnly")) {
    // Only the field is set; CreateParams turns it into a style when the window is created.
    // SetReadOnly also updates an existing window.
    read_only_ = BooleanValue(value);
  } else if (SameText(name, "WordWrap")) {
    word_wrap_ = BooleanValue(value);
  } else if (SameText(name, "ScrollBars")) {
    scroll_bars_ = static_cast<TScrollStyle>(IdentValue(
        value, {{"ssNone", ssNone}, {"ssHorizontal", ssHorizontal}, {"ssVertical", ssVertical},
                {"ssBoth", ssBoth}}));
  } else if (SameText(name, "Lines.Strings")) {
    if (value.kind != TPropertyValue::Kind::kStrings) {
      throw EReadError("Invalid property value " + value.Describe());
    }
    // Replaces the lines already in the list instead of adding to them.
    lines_.Assign(value.items);
  } else if (SameText(name, "HideSelection") || SameText(name, "PlainText") ||
             SameText(name, "MaxLength") || SameText(name, "WantReturns") ||
             SameText(name, "WantTabs") || SameText(name, "HideScrollBars")) {
    (void)value;
  } else {
    return TControl::SetProperty(name, value);
  }
  return true;
}

}  // namespace vcl
