// src/vcl/Controls.h
// Controls: components that own a Win32 window. A control keeps its settings in fields until its
// parent has a window; then it creates its own (and its children's) window and from there on
// every setter goes straight to the window.
//
// Every window of the layer runs through one of two static procedures: one for the window
// classes we register ourselves (forms, panels) and one that subclasses the system's classes
// (button, list view, ...). Both find the object through a window property, forward to the
// virtual WndProc, and catch every exception: it goes to Application->HandleException and never
// unwinds through user32.
#ifndef VCL_CONTROLS_H
#define VCL_CONTROLS_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "vcl/Classes.h"

namespace vcl {

class TWinControl;
class TCustomForm;

using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Colour values as the form data names them; system colours are kept as COLOR_xxx | 0x80000000.
using TColor = int32_t;
constexpr TColor clWindowText = static_cast<TColor>(0x80000000u | COLOR_WINDOWTEXT);
constexpr TColor clBtnFace = static_cast<TColor>(0x80000000u | COLOR_BTNFACE);
constexpr TColor clWindow = static_cast<TColor>(0x80000000u | COLOR_WINDOW);
COLORREF ColorToRGB(TColor color);

// A font description and the GDI font made from it on demand (owned; deleted on change).
class TFont {
 public:
  TFont() = default;
  ~TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;
  void Assign(const TFont& other);

  std::string Name = "MS Sans Serif";
  int Height = -11;           // pixels; negative: character height without internal leading
  int Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;

  // Sets Font.<sub> from the form data (sub is the part after "Font."). false when unknown.
  bool SetProperty(const std::string& sub, const TPropertyValue& value);
  HFONT Handle();
  void Changed();

 private:
  HFONT handle_ = nullptr;
};

// What CreateHandle passes to CreateWindowExA.
struct TCreateParams {
  std::string class_name;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  DWORD ex_style = 0;
  int x = 0, y = 0, width = 0, height = 0;
  HWND parent = nullptr;
  bool own_class = false;  // registered by the layer with its own window procedure
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  HWND Handle() const { return handle_; }
  bool HandleAllocated() const { return handle_ != nullptr; }
  // Creates the window (and the children's) when it is missing. The parent needs one first.
  void HandleNeeded();
  void DestroyHandle();

  TWinControl* Parent() const { return parent_; }
  // Adds the control to parent's children; creates the window at once when the parent has one.
  void SetParent(TWinControl* parent);
  // The form the control sits on (walking up the parents), or nullptr.
  TCustomForm* ParentForm() const;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  int TabOrder() const { return tab_order_; }
  bool TabStop() const { return tab_stop_; }
  void SetFocus();
  bool Focused() const;

  TFont& Font() { return font_; }
  bool ParentFont() const { return parent_font_; }
  // The font the window uses: the parent's while ParentFont is true.
  HFONT FontHandle();

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;

  // Multiplies places, sizes and font heights by m / d (form data at another pixel density).
  virtual void ScaleBy(int m, int d);
  // Drops links to components of the same owner before the owner destroys them in any order.
  virtual void ReleaseLinks() {}

  // The control behind a window of the layer, or nullptr.
  static TControl* FromHandle(HWND window);

 protected:
  virtual void CreateParams(TCreateParams& params);
  // Runs once the window exists: fonts, texts, states that the window needs to be told.
  virtual void AfterCreateHandle() {}
  virtual LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT DefaultProc(UINT message, WPARAM wparam, LPARAM lparam);
  // WM_COMMAND and WM_NOTIFY that the parent received from this control.
  virtual void Command(WORD notify_code) { (void)notify_code; }
  virtual bool Notify(NMHDR* header, LRESULT& result) {
    (void)header; (void)result;
    return false;
  }
  friend class TWinControl;

  TCustomForm* EventForm();
  void BindEvent(TNotifyEvent& event, const std::string& property, const TPropertyValue& value);
  void BindEvent(TKeyPressEvent& event, const std::string& property, const TPropertyValue& value);

  TWinControl* parent_ = nullptr;
  HWND handle_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::string caption_;
  bool visible_ = true;
  bool enabled_ = true;
  TAlign align_ = alNone;
  int tab_order_ = -1;
  bool tab_stop_ = false;
  bool parent_font_ = true;
  TFont font_;
  TColor color_ = clBtnFace;

 private:
  static LRESULT CALLBACK OwnClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT Dispatch(TControl* control, HWND window, UINT message, WPARAM wparam,
                          LPARAM lparam);
  void CreateWindowHandle();

  WNDPROC system_proc_ = nullptr;
};

// A control that holds other controls (forms and panels).
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_[index]; }
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // Lays out the aligned children in the client area (alTop, alBottom, alLeft, alRight, then
  // alClient in what is left).
  void AlignControls();
  void ScaleBy(int m, int d) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AfterCreateHandle() override;
  LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam) override;
  // The part of the client area that aligned children share.
  virtual RECT AlignRect();
  void CreateChildHandles();
  // Registers (once) a window class of the layer that runs through OwnClassProc.
  static void RegisterOwnClass(const char* name, HBRUSH background, UINT style);

 private:
  std::vector<TControl*> controls_;
};

// The control ids of the layer start here, away from IDOK and IDCANCEL, which the dialog
// manager sends for Enter and Esc.
constexpr int kFirstControlId = 100;

// Disables the thread's other visible, enabled top-level windows for as long as it lives (the
// program's windows while a modal window or box is up), then enables them again.
class TTaskWindowDisabler {
 public:
  explicit TTaskWindowDisabler(HWND except);
  ~TTaskWindowDisabler();
  TTaskWindowDisabler(const TTaskWindowDisabler&) = delete;
  TTaskWindowDisabler& operator=(const TTaskWindowDisabler&) = delete;

 private:
  std::vector<HWND> disabled_;
};

// Pixels per inch of the screen (LOGPIXELSY).
int ScreenPixelsPerInch();

}  // namespace vcl

#endif  // VCL_CONTROLS_H
