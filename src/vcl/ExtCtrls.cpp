// src/vcl/ExtCtrls.cpp
#include "vcl/ExtCtrls.h"

#include "vcl/FormData.h"

namespace vcl {

namespace {

// Paints and lays out a panel with up to two bevels around a centred caption. SetProperty stores
// the bevel and border settings, and two methods read them: Paint draws the frame from the outside
// in, and AlignRect keeps aligned children clear of it. Both must count the same widths, or
// children would cover the bevels. WndProc leads WM_PAINT to Paint and requests a repaint when the
// caption changes.
const char kPanelClass[] = "VclPanel";

// IdentValue also accepts a plain integer, so 2 means bvRaised just as the name does.
TBevelCut BevelValue(const TPropertyValue& value) {
  return static_cast<TBevelCut>(IdentValue(
      value, {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}}));
}

// Draws one-pixel rings and shrinks the caller's rect past them, so the next part starts inside. A
// width of 2 moves each side in by 2. bvSpace takes up the same room without drawing, while bvNone
// takes none.
void DrawBevel(HDC dc, RECT& rect, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  for (int i = 0; i < width; ++i) {
    if (cut == bvRaised) DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
    if (cut == bvLowered) DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&rect, -1, -1);
  }
}

}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  width_ = 185;
  height_ = 41;
}

void TPanel::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // A system colour is passed as a class brush by its index plus one. The redraw styles repaint
  // the whole panel on resizing, because the bevels follow its edges.
  RegisterOwnClass(kPanelClass, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), CS_HREDRAW | CS_VREDRAW);
  params.class_name = kPanelClass;
  params.own_class = true;
}

RECT TPanel::AlignRect() {
  RECT rect = TWinControl::AlignRect();
  // The defaults give 0 + 1 + 0 = 1 pixel per side; a border of 2 with both bevels at width 1
  // gives 4.
  int inset = border_width_ + (bevel_outer_ != bvNone ? bevel_width_ : 0) +
              (bevel_inner_ != bvNone ? bevel_width_ : 0);
  InflateRect(&rect, -inset, -inset);
  return rect;
}

void TPanel::Paint(HDC dc) {
  RECT rect;
  GetClientRect(handle_, &rect);
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  DrawBevel(dc, rect, bevel_outer_, bevel_width_);
  InflateRect(&rect, -border_width_, -border_width_);
  DrawBevel(dc, rect, bevel_inner_, bevel_width_);
  if (!caption_.empty()) {
    HGDIOBJ old = SelectObject(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, caption_.c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
  }
}

LRESULT TPanel::WndProc(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(handle_, &ps);
    Paint(dc);
    EndPaint(handle_, &ps);
    return 0;
  }
  if (message == WM_SETTEXT) {
    // The base class handles the new text first, so the repaint requested next shows the new
    // caption.
    LRESULT result = TWinControl::WndProc(message, wparam, lparam);
    InvalidateRect(handle_, nullptr, TRUE);
    return result;
  }
  return TWinControl::WndProc(message, wparam, lparam);
}

bool TPanel::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "BevelInner")) {
    bevel_inner_ = BevelValue(value);
  } else if (SameText(name, "BevelOuter")) {
    bevel_outer_ = BevelValue(value);
  } else if (SameText(name, "BevelWidth")) {
    bevel_width_ = IntegerValue(value);
  } else if (SameText(name, "BorderWidth")) {
    border_width_ = IntegerValue(value);
  } else if (SameText(name, "BorderStyle") || SameText(name, "Alignment") ||
             SameText(name, "FullRepaint") || SameText(name, "Locked")) {
    (void)value;
  } else {
    return TWinControl::SetProperty(name, value);
  }
  return true;
}

}  // namespace vcl
