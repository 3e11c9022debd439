// src/vcl/Controls.cpp
#include "vcl/Controls.h"

#include <algorithm>
#include <set>

#include "vcl/FormData.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace vcl {

namespace {

// Controls are tied to their windows here, and creation, messages, fonts, form-data properties and
// child layout run through that tie. Each window carries a pointer to its control under this
// property name, and FromHandle reads it back. HandleNeeded creates missing parents first,
// CreateParams describes the window, and AfterCreateHandle lets a container create and align its
// children. Messages arrive at OwnClassProc or SubclassProc, pass through Dispatch to WndProc and
// end in DefaultProc. State is kept in fields, so properties can be set before a window exists and
// are applied when it is created.
const char kControlProperty[] = "VclControl";

int ColorIdent(const TPropertyValue& value) {
  return IdentValue(value, {{"clBtnFace", clBtnFace},
                            {"clWindow", clWindow},
                            {"clWindowText", clWindowText},
                            {"clBtnText", static_cast<int>(0x80000000u | COLOR_BTNTEXT)},
                            {"clHighlight", static_cast<int>(0x80000000u | COLOR_HIGHLIGHT)},
                            {"clHighlightText", static_cast<int>(0x80000000u | COLOR_HIGHLIGHTTEXT)},
                            {"clInfoBk", static_cast<int>(0x80000000u | COLOR_INFOBK)},
                            {"clBlack", 0x000000},
                            {"clWhite", 0xFFFFFF},
                            {"clRed", 0x0000FF},
                            {"clGreen", 0x008000},
                            {"clBlue", 0xFF0000},
                            {"clNavy", 0x800000},
                            {"clGray", 0x808080},
                            {"clSilver", 0xC0C0C0}});
}

}  // namespace

COLORREF ColorToRGB(TColor color) {
  // The top bit marks a system colour whose index is in the low byte, looked up at each call so
  // that it follows the current theme. Other values are already a COLORREF with red in the lowest
  // byte: 0x0000FF is pure red.
  if (static_cast<uint32_t>(color) & 0x80000000u) return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color);
}

int ScreenPixelsPerInch() {
  HDC dc = GetDC(nullptr);
  int ppi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  // Falls back to 96 when the device reports nothing usable, so callers can divide by the result.
  return ppi > 0 ? ppi : 96;
}

// ---------------------------------------------------------------------------------------------
// TFont

TFont::~TFont() { Changed(); }

void TFont::Assign(const TFont& other) {
  Name = other.Name;
  Height = other.Height;
  Charset = other.Charset;
  Color = other.Color;
  Bold = other.Bold;
  Italic = other.Italic;
  Underline = other.Underline;
  StrikeOut = other.StrikeOut;
  // The cached font still has the old settings; dropping it makes the next Handle call build a new
  // one.
  Changed();
}

bool TFont::SetProperty(const std::string& sub, const TPropertyValue& value) {
  if (SameText(sub, "Name")) {
    Name = StringValue(value);
  } else if (SameText(sub, "Height")) {
    Height = IntegerValue(value);
  } else if (SameText(sub, "Size")) {
    // A negative height asks for character height without internal leading. Points are converted
    // at 96 per inch: size 8 gives 8 * 96 / 72 = 10.67, rounded to 11 and stored as -11.
    Height = -MulDiv(IntegerValue(value), 96, 72);
  } else if (SameText(sub, "Charset")) {
    Charset = IdentValue(value, {{"ANSI_CHARSET", ANSI_CHARSET},
                                 {"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                 {"SYMBOL_CHARSET", SYMBOL_CHARSET},
                                 {"OEM_CHARSET", OEM_CHARSET},
                                 {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
                                 {"RUSSIAN_CHARSET", RUSSIAN_CHARSET}});
  } else if (SameText(sub, "Color")) {
    Color = ColorIdent(value);
  } else if (SameText(sub, "Style")) {
    // The set replaces all four flags, so a style missing from it is switched off.
    Bold = SetContains(value, "fsBold");
    Italic = SetContains(value, "fsItalic");
    Underline = SetContains(value, "fsUnderline");
    StrikeOut = SetContains(value, "fsStrikeOut");
  } else {
    return false;
  }
  Changed();
  return true;
}

HFONT TFont::Handle() {
  // The font is created on first use and kept until Changed. The TFont owns the handle, so callers
  // must not delete it or keep it across a change.
  if (!handle_) {
    handle_ = CreateFontA(Height, 0, 0, 0, Bold ? FW_BOLD : FW_NORMAL, Italic, Underline,
                          StrikeOut, static_cast<BYTE>(Charset), OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          Name.c_str());
  }
  return handle_;
}

void TFont::Changed() {
  if (handle_) {
    DeleteObject(handle_);
    handle_ = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  // The window goes first, while the object can still receive its last messages. By now the
  // derived parts are gone, so those messages reach only TControl's own WndProc.
  DestroyHandle();
  if (parent_) parent_->RemoveControl(this);
}

TControl* TControl::FromHandle(HWND window) {
  // Windows without the property, such as those of other code, give nullptr, as does a null
  // handle.
  return window ? static_cast<TControl*>(GetPropA(window, kControlProperty)) : nullptr;
}

TCustomForm* TControl::ParentForm() const {
  const TControl* control = this;
  while (control->parent_) control = control->parent_;
  // The top of the parent chain may be this control itself. The result is nullptr when that top is
  // not a form, as for a control not yet placed on one.
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // The window belongs to the old parent's window, so it is destroyed and not moved. A new one is
  // created below only if the new parent already has its window; otherwise it comes with the
  // parent's.
  DestroyHandle();
  if (parent_) parent_->RemoveControl(this);
  parent_ = nullptr;
  if (parent) parent->InsertControl(this);
  if (parent_ && parent_->HandleAllocated()) HandleNeeded();
}

void TControl::HandleNeeded() {
  if (handle_) return;
  if (parent_) parent_->HandleNeeded();
  // Checked again because creating the parent's window also creates the windows of its children,
  // this one included. Without the check a second window would be made.
  if (!handle_) CreateWindowHandle();
}

void TControl::DestroyHandle() {
  if (handle_) DestroyWindow(handle_);
  // For a live window WM_NCDESTROY has already cleared the field in Dispatch. Calling this again
  // does nothing.
  handle_ = nullptr;
}

void TControl::CreateParams(TCreateParams& params) {
  // A child window cannot exist without a parent, so this raises before the parent is used.
  if (!parent_) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  params.parent = parent_->Handle();
  params.style = WS_CHILD | WS_CLIPSIBLINGS | (visible_ ? WS_VISIBLE : 0) |
                 (tab_stop_ ? WS_TABSTOP : 0) | (enabled_ ? 0 : WS_DISABLED);
  params.x = left_;
  params.y = top_;
  params.width = width_;
  params.height = height_;
}

void TControl::CreateWindowHandle() {
  TCreateParams params;
  CreateParams(params);
  HMENU id = nullptr;
  if (params.style & WS_CHILD) {
    int index = 0;
    for (int i = 0; parent_ && i < parent_->ControlCount(); ++i) {
      if (parent_->Controls(i) == this) index = i;
    }
    // A child's id is kFirstControlId plus its position in the parent's list, so the third control
    // gets kFirstControlId + 2. For a child window the menu argument carries this id.
    id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index));
  }
  // The last argument hands the control to OwnClassProc, which needs it during WM_NCCREATE, before
  // this call returns.
  HWND window = CreateWindowExA(params.ex_style, params.class_name.c_str(), caption_.c_str(),
                                params.style, params.x, params.y, params.width, params.height,
                                params.parent, id, GetModuleHandleA(nullptr), this);
  if (!window) RaiseLastOSError();
  // Windows of our own classes were tied to the control in WM_NCCREATE. A system class knows
  // nothing of it, so its window is tied and subclassed only now, and WndProc does not see the
  // messages sent during creation.
  if (!params.own_class) {
    handle_ = window;
    // Set before the procedure is replaced, because SubclassProc finds the control through this
    // property.
    SetPropA(window, kControlProperty, this);
    system_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
  }
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
  // Runs last, when the handle and font are in place, since overrides send messages to the window
  // and create child windows.
  AfterCreateHandle();
}

LRESULT TControl::Dispatch(TControl* control, HWND window, UINT message, WPARAM wparam,
                           LPARAM lparam) {
  LRESULT result = 0;
  // Read before WndProc runs, so the original procedure can still be put back at the end of
  // WM_NCDESTROY.
  WNDPROC system_proc = control->system_proc_;
  try {
    result = control->WndProc(message, wparam, lparam);
  } catch (...) {
    // An exception must not unwind through the system's code that called the window procedure. It
    // is reported here, and the message returns 0.
    Application->HandleException();
  }
  // This is the last message a window gets. Removing the property, the subclassing and the handle
  // leaves the control without a window, so HandleNeeded can create another. It also covers
  // windows that the system destroys along with their parent.
  if (message == WM_NCDESTROY) {
    RemovePropA(window, kControlProperty);
    if (system_proc) SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system_proc));
    // The handle is compared first so that only the control's current window clears it.
    if (control->handle_ == window) control->handle_ = nullptr;
    control->system_proc_ = nullptr;
  }
  return result;
}

LRESULT CALLBACK TControl::OwnClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* control = static_cast<TControl*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
    // Stored this early so that WndProc can use the handle in the messages that follow, such as
    // WM_CREATE, which arrive before CreateWindowExA returns.
    control->handle_ = window;
    SetPropA(window, kControlProperty, control);
  }
  TControl* control = FromHandle(window);
  // A few messages (WM_GETMINMAXINFO) come before WM_NCCREATE.
  if (!control) return DefWindowProcA(window, message, wparam, lparam);
  return Dispatch(control, window, message, wparam, lparam);
}

LRESULT CALLBACK TControl::SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  TControl* control = FromHandle(window);
  if (!control) return DefWindowProcA(window, message, wparam, lparam);
  return Dispatch(control, window, message, wparam, lparam);
}

LRESULT TControl::DefaultProc(UINT message, WPARAM wparam, LPARAM lparam) {
  // A subclassed window continues with the procedure of its system class, which does its drawing
  // and editing. Windows of our own classes have none and use the system default.
  if (system_proc_) return CallWindowProcA(system_proc_, handle_, message, wparam, lparam);
  return DefWindowProcA(handle_, message, wparam, lparam);
}

LRESULT TControl::WndProc(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefaultProc(message, wparam, lparam);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // Moving the window sends WM_SIZE when the size changes, and a container then aligns its
  // children again.
  if (handle_) MoveWindow(handle_, left, top, width, height, TRUE);
}

void TControl::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (handle_) SetWindowTextA(handle_, caption_.c_str());
}

void TControl::SetVisible(bool visible) {
  visible_ = visible;
  if (handle_) ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
  // Hidden controls take no part in the layout, so the siblings may gain or lose space.
  if (parent_) parent_->AlignControls();
}

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (handle_) EnableWindow(handle_, enabled);
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  if (parent_) parent_->AlignControls();
}

void TControl::SetFocus() {
  // Only a window can have the focus, so it is created if needed, along with its parents.
  HandleNeeded();
  ::SetFocus(handle_);
}

bool TControl::Focused() const { return handle_ && GetFocus() == handle_; }

HFONT TControl::FontHandle() {
  // Climbs to the nearest ancestor that has its own font, or to the top of the chain, so controls
  // that inherit share one font handle.
  if (parent_font_ && parent_) return parent_->FontHandle();
  return font_.Handle();
}

void TControl::ScaleBy(int m, int d) {
  // Each value is multiplied by m / d and rounded: going from 96 to 120 with m = 120 and d = 96
  // turns a width of 75 into 93.75, stored as 94.
  left_ = MulDiv(left_, m, d);
  top_ = MulDiv(top_, m, d);
  width_ = MulDiv(width_, m, d);
  height_ = MulDiv(height_, m, d);
  // An inherited font is scaled by the control that owns it; scaling it here too would alter a
  // font that is not in use.
  if (!parent_font_) {
    font_.Height = MulDiv(font_.Height, m, d);
    font_.Changed();
  }
  if (handle_) MoveWindow(handle_, left_, top_, width_, height_, TRUE);
}

TCustomForm* TControl::EventForm() {
  // The handlers of a form's own events are the form's; a component's are its owner's.
  if (auto* form = dynamic_cast<TCustomForm*>(this)) return form;
  return dynamic_cast<TCustomForm*>(Owner());
}

void TControl::BindEvent(TNotifyEvent& event, const std::string& property,
                         const TPropertyValue& value) {
  (void)property;
  TCustomForm* form = EventForm();
  // The form data names a handler by identifier, and only a form can resolve it. A control without
  // such a form, or a value of another kind, raises EReadError.
  if (!form || value.kind != TPropertyValue::Kind::kIdent) {
    throw EReadError("Invalid property value " + value.Describe());
  }
  event = form->NotifyHandler(value.text);
}

void TControl::BindEvent(TKeyPressEvent& event, const std::string& property,
                         const TPropertyValue& value) {
  (void)property;
  TCustomForm* form = EventForm();
  if (!form || value.kind != TPropertyValue::Kind::kIdent) {
    throw EReadError("Invalid property value " + value.Describe());
  }
  event = form->KeyPressHandler(value.text);
}

// Most values go only into fields, for the window to pick up when it is created. Names not known
// here go on to TComponent, which decides whether the property exists.
bool TControl::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "Left")) {
    left_ = IntegerValue(value);
  } else if (SameText(name, "Top")) {
    top_ = IntegerValue(value);
  } else if (SameText(name, "Width")) {
    width_ = IntegerValue(value);
  } else if (SameText(name, "Height")) {
    height_ = IntegerValue(value);
  } else if (SameText(name, "Caption")) {
    SetCaption(StringValue(value));
  } else if (SameText(name, "Visible")) {
    visible_ = BooleanValue(value);
  } else if (SameText(name, "Enabled")) {
    enabled_ = BooleanValue(value);
  } else if (SameText(name, "TabOrder")) {
    tab_order_ = IntegerValue(value);
  } else if (SameText(name, "TabStop")) {
    tab_stop_ = BooleanValue(value);
  } else if (SameText(name, "Align")) {
    align_ = static_cast<TAlign>(IdentValue(value, {{"alNone", alNone}, {"alTop", alTop},
                                                    {"alBottom", alBottom}, {"alLeft", alLeft},
                                                    {"alRight", alRight}, {"alClient", alClient}}));
  } else if (SameText(name, "ParentFont")) {
    parent_font_ = BooleanValue(value);
  } else if (name.size() > 5 && SameText(name.substr(0, 5), "Font.")) {
    // The first font property starts from a copy of the parent's font, so what the form data
    // leaves out keeps the inherited value. Clearing parent_font_ then stops later ones from
    // copying again and undoing earlier settings.
    if (parent_font_ && parent_) font_.Assign(parent_->Font());
    parent_font_ = false;
    // The part after the dot is passed on: "Font.Height" arrives as "Height".
    return font_.SetProperty(name.substr(5), value);
  } else if (SameText(name, "Color")) {
    color_ = ColorIdent(value);
  } else if (SameText(name, "Hint") || SameText(name, "ShowHint") ||
             SameText(name, "ParentShowHint") || SameText(name, "ParentColor") ||
             SameText(name, "Ctl3D") || SameText(name, "ParentCtl3D") ||
             SameText(name, "Anchors") || SameText(name, "Cursor") ||
             SameText(name, "HelpContext") || SameText(name, "Constraints.MinWidth") ||
             SameText(name, "Constraints.MinHeight") || SameText(name, "ParentBiDiMode") ||
             SameText(name, "BiDiMode")) {
    // Settings of the designer's world that change nothing we draw.
  } else {
    return TComponent::SetProperty(name, value);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Done while the children are still listed. Their windows go with this one, and each child's
  // handle is cleared by its own WM_NCDESTROY.
  DestroyHandle();
  // The children may outlive this part of the object (the owner destroys them later).
  for (TControl* control : controls_) control->parent_ = nullptr;
  controls_.clear();
}

void TWinControl::InsertControl(TControl* control) {
  // Duplicates are not checked for; SetParent takes the control out of its old parent before it
  // calls this.
  controls_.push_back(control);
  control->parent_ = this;
}

void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  // The parent is cleared only if it is this one, so a control that belongs elsewhere keeps its
  // link.
  if (control->parent_ == this) control->parent_ = nullptr;
}

void TWinControl::RegisterOwnClass(const char* name, HBRUSH background, UINT style) {
  static std::set<std::string> registered;
  // The name alone decides, so the background and style of the first registration hold for later
  // calls with that name.
  if (registered.count(name)) return;
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = &TControl::OwnClassProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) RaiseLastOSError();
  registered.insert(name);
}

void TWinControl::CreateParams(TCreateParams& params) {
  TControl::CreateParams(params);
  params.style |= WS_CLIPCHILDREN;
  // Lets the dialog manager's Tab walk go into the children.
  params.ex_style |= WS_EX_CONTROLPARENT;
}

void TWinControl::AfterCreateHandle() {
  // The children need their windows before the layout, so that AlignControls can move those too.
  CreateChildHandles();
  AlignControls();
}

void TWinControl::CreateChildHandles() {
  // Windows are created in tab order: the dialog manager's Tab walk follows the z-order, and
  // each new child goes below the ones created before it.
  std::vector<TControl*> ordered = controls_;
  std::stable_sort(ordered.begin(), ordered.end(), [this](TControl* a, TControl* b) {
    auto key = [this](TControl* c) {
      // A control without a tab order uses its position in the list. With orders -1, 2 and 1 the
      // keys are 0, 2 and 1, so the first is created first, then the third, then the second. Equal
      // keys keep the list order.
      if (c->tab_order_ >= 0) return c->tab_order_;
      return static_cast<int>(std::find(controls_.begin(), controls_.end(), c) - controls_.begin());
    };
    return key(a) < key(b);
  });
  for (TControl* control : ordered) {
    // Children that already have a window are skipped, so a repeated call creates no second one.
    if (!control->HandleAllocated()) control->CreateWindowHandle();
  }
}

RECT TWinControl::AlignRect() {
  RECT rect = {0, 0, width_, height_};
  // With a window the real client area counts, which excludes borders and caption; before that the
  // stored size stands in.
  if (handle_) GetClientRect(handle_, &rect);
  return rect;
}

void TWinControl::AlignControls() {
  RECT rect = AlignRect();
  // Each pass takes its strip from what earlier passes left, so top and bottom span the full width
  // and left and right fit between them. In 300 x 200, a top of 30, a bottom of 20 and a left of
  // 50 leave the client control 250 x 150 at (50, 30). Within a pass the list order decides, the
  // first control lying nearest the edge.
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (c->align_ != pass || !c->visible_) continue;
      switch (pass) {
        case alTop:
          c->SetBounds(rect.left, rect.top, rect.right - rect.left, c->height_);
          rect.top += c->height_;
          break;
        case alBottom:
          rect.bottom -= c->height_;
          c->SetBounds(rect.left, rect.bottom, rect.right - rect.left, c->height_);
          break;
        case alLeft:
          c->SetBounds(rect.left, rect.top, c->width_, rect.bottom - rect.top);
          rect.left += c->width_;
          break;
        case alRight:
          rect.right -= c->width_;
          c->SetBounds(rect.right, rect.top, c->width_, rect.bottom - rect.top);
          break;
        // The client area is not reduced afterwards, so several such controls get the same
        // rectangle. The size stops at 0 when the edges have used up all the space.
        default:
          c->SetBounds(rect.left, rect.top, std::max(0L, rect.right - rect.left),
                       std::max(0L, rect.bottom - rect.top));
          break;
      }
    }
  }
}

void TWinControl::ScaleBy(int m, int d) {
  TControl::ScaleBy(m, d);
  for (TControl* c : controls_) c->ScaleBy(m, d);
}

LRESULT TWinControl::WndProc(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      TControl* control = FromHandle(reinterpret_cast<HWND>(lparam));
      // Controls report to their parent, which passes the code back to the control that sent it.
      // Menu and accelerator commands carry no window, so they find no control and go to the
      // default procedure.
      if (control && control != this) {
        control->Command(HIWORD(wparam));
        return 0;
      }
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      TControl* control = FromHandle(header->hwndFrom);
      LRESULT result = 0;
      // A notification that the control does not handle goes on to the default procedure.
      if (control && control != this && control->Notify(header, result)) return result;
      break;
    }
    case WM_SIZE:
      // A minimized window has no useful client area, so the layout is left as it was.
      if (wparam != SIZE_MINIMIZED) AlignControls();
      break;
    default:
      break;
  }
  return DefaultProc(message, wparam, lparam);
}

// ---------------------------------------------------------------------------------------------
// TTaskWindowDisabler

TTaskWindowDisabler::TTaskWindowDisabler(HWND except) {
  struct Context {
    HWND except;
    std::vector<HWND>* list;
  } context{except, &disabled_};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM lparam) -> BOOL {
        auto* c = reinterpret_cast<Context*>(lparam);
        // Only windows that are visible and enabled now are recorded. One that was already
        // disabled, for instance by an outer TTaskWindowDisabler, is thus not enabled too early by
        // this one's destructor.
        if (window != c->except && IsWindowVisible(window) && IsWindowEnabled(window)) {
          c->list->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&context));
  // Disabling waits until the enumeration has finished, so the window states do not change while
  // they are being collected.
  for (HWND window : disabled_) EnableWindow(window, FALSE);
}

TTaskWindowDisabler::~TTaskWindowDisabler() {
  for (HWND window : disabled_) {
    // A window may have been destroyed in the meantime, so its handle is checked before use.
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
}

}  // namespace vcl
