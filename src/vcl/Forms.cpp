// src/vcl/Forms.cpp
#include "vcl/Forms.h"

#include <objbase.h>

#include "vcl/StdCtrls.h"

namespace vcl {

namespace {

const char kFormClass[] = "VclForm";
const char kApplicationClass[] = "VclApplication";

// Built during static initialization, so its constructor just works out the title. The window and
// COM wait until Handle and Initialize are called. Its destructor runs Finalize at process exit.
TApplication g_application;

}  // namespace

// Holds the address of a static object, which is a constant, so the pointer is valid even before
// the object's constructor has run.
TApplication* const Application = &g_application;

// For "C:\X\SETUP.V2.EXE" the last separator is at index 4, which leaves "SETUP.V2.EXE". The first
// full stop, at index 5, cuts that to "SETUP", and lowering from the second character gives
// "Setup". The colon counts as a separator for paths such as "C:APP.EXE".
std::string TitleFromFileName(const std::string& path) {
  size_t folder_end = path.find_last_of("\\/:");
  std::string name = folder_end == std::string::npos ? path : path.substr(folder_end + 1);
  size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  // The first character keeps its case, so "setup.exe" gives "setup". The size check keeps
  // &name[1] inside the text for empty and one-letter names.
  if (name.size() > 1) CharLowerBuffA(&name[1], static_cast<DWORD>(name.size() - 1));
  return name;
}

std::string ExceptionMessageText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

// ---------------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
  parent_font_ = false;
  visible_ = false;
}

// The order matters: the controls release their links and the window goes while this class's
// members still exist, since messages sent during the destruction reach WndProc. The application
// is told last, so that its main form pointer does not outlive the form.
TCustomForm::~TCustomForm() {
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* control = dynamic_cast<TControl*>(Components(i))) control->ReleaseLinks();
  }
  DestroyHandle();
  Application->FormDestroyed(this);
}

// The key is the name in upper case, so lookups ignore case, and registering a name again replaces
// its handler. Notify and key handlers have separate maps, so one name can stand in both.
void TCustomForm::RegisterHandler(const std::string& name, TNotifyEvent handler) {
  notify_handlers_[AsciiUpper(name)] = std::move(handler);
}

void TCustomForm::RegisterHandler(const std::string& name, TKeyPressEvent handler) {
  key_handlers_[AsciiUpper(name)] = std::move(handler);
}

TNotifyEvent TCustomForm::NotifyHandler(const std::string& name) const {
  auto it = notify_handlers_.find(AsciiUpper(name));
  // The message carries the name as the form data spells it; SetPropertyFromData puts the
  // component and property in front.
  if (it == notify_handlers_.end()) throw EReadError("Method " + name + " does not exist");
  return it->second;
}

TKeyPressEvent TCustomForm::KeyPressHandler(const std::string& name) const {
  auto it = key_handlers_.find(AsciiUpper(name));
  if (it == key_handlers_.end()) throw EReadError("Method " + name + " does not exist");
  return it->second;
}

void TCustomForm::ReadForm(const std::string& resource_name) {
  ReadFormText(LoadFormDataResource(resource_name));
}

// The whole text is parsed before the first component is made, so a syntax error leaves the form
// as it was.
void TCustomForm::ReadFormText(const std::string& form_data) {
  ReadComponents(ParseFormData(form_data));
}

// Two failures end in the same form of message: a value the component rejects with EReadError, and
// a property it does not know, shown by a false result. Exceptions of other types pass through
// unchanged. The component must have its name already, since the message uses it.
void TCustomForm::SetPropertyFromData(TComponent* component, const TFormDataProperty& property) {
  bool known;
  try {
    known = component->SetProperty(property.name, property.value);
  } catch (const EReadError& error) {
    throw EReadError("Error reading " + component->Name() + "." + property.name + ": " +
                     error.Message());
  }
  if (!known) {
    throw EReadError("Error reading " + component->Name() + "." + property.name + ": Property " +
                     property.name + " does not exist");
  }
}

// Makes one component and then, by recursion, those inside it. The form owns each of them;
// enclosing and parent just say where the component belongs. A control goes into parent, while
// another component is handed to enclosing if that is a holder, as FileRun1 is to ActionManager1.
// Name and parent are set before the properties are read.
void TCustomForm::ReadObject(const TFormDataObject& data, TComponent* enclosing,
                             TWinControl* parent, std::vector<TComponent*>& read) {
  TComponentFactory factory = FindClass(data.class_name);
  if (!factory) throw EReadError("Class " + data.class_name + " not found");
  TComponent* component = factory(this);
  component->SetName(data.name);
  // Added before the children are read, so the list has each component ahead of those inside it.
  // ReadComponents calls Loaded in that order.
  read.push_back(component);
  if (auto* control = dynamic_cast<TControl*>(component)) {
    control->SetParent(parent);
  } else if (auto* holder = dynamic_cast<TChildHolder*>(enclosing)) {
    holder->AddReadChild(component);
  }
  for (const TFormDataProperty& property : data.properties) {
    SetPropertyFromData(component, property);
  }
  auto* container = dynamic_cast<TWinControl*>(component);
  for (const TFormDataObject& child : data.children) {
    // A component that cannot contain controls passes on the parent it was given, so a control
    // nested inside it lands in the nearest windowed ancestor.
    ReadObject(child, component, container ? container : parent, read);
  }
}

// Runs in a fixed order: own name and properties, then the children, then scaling, then Loaded for
// the form and for each component read, and the window last. Scaling changes the stored sizes, so
// it must come before the form's window is created from them.
void TCustomForm::ReadComponents(const TFormDataObject& data) {
  SetName(data.name);
  for (const TFormDataProperty& property : data.properties) SetPropertyFromData(this, property);
  std::vector<TComponent*> read;
  for (const TFormDataObject& child : data.children) ReadObject(child, this, this, read);
  int screen_ppi = ScreenPixelsPerInch();
  // A form designed at 96 and shown at 120 pixels per inch grows by 120/96, so a client width of
  // 200 becomes 250. The check for a positive value keeps zero from becoming the divisor.
  if (pixels_per_inch_ > 0 && screen_ppi != pixels_per_inch_) ScaleBy(screen_ppi, pixels_per_inch_);
  Loaded();
  for (TComponent* component : read) component->Loaded();
  HandleNeeded();
}

// Sets fields for the window that is created at the end of reading. Names the form does not handle
// go to the base class, whose false result SetPropertyFromData turns into an error.
bool TCustomForm::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "ClientWidth")) {
    client_width_ = IntegerValue(value);
  } else if (SameText(name, "ClientHeight")) {
    client_height_ = IntegerValue(value);
  } else if (SameText(name, "BorderStyle")) {
    border_style_ = static_cast<TBorderStyle>(
        IdentValue(value, {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable},
                           {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow},
                           {"bsSizeToolWin", bsSizeToolWin}}));
  } else if (SameText(name, "BorderIcons")) {
    // Each of the three flags is written, so an icon absent from the set is turned off:
    // [biSystemMenu] leaves no minimize or maximize box, and [] turns off all three.
    border_icons_system_ = SetContains(value, "biSystemMenu");
    border_icons_min_ = SetContains(value, "biMinimize");
    border_icons_max_ = SetContains(value, "biMaximize");
  } else if (SameText(name, "Position")) {
    position_ = static_cast<TPosition>(IdentValue(
        value, {{"poDesigned", poDesigned}, {"poDefault", poDefault},
                {"poDefaultPosOnly", poDefaultPosOnly}, {"poDefaultSizeOnly", poDefaultSizeOnly},
                {"poScreenCenter", poScreenCenter}, {"poDesktopCenter", poDesktopCenter},
                {"poMainFormCenter", poMainFormCenter}, {"poOwnerFormCenter", poOwnerFormCenter}}));
  } else if (SameText(name, "PixelsPerInch")) {
    pixels_per_inch_ = IntegerValue(value);
  } else if (SameText(name, "OnShow")) {
    BindEvent(OnShow, name, value);
  } else if (SameText(name, "TextHeight") || SameText(name, "OldCreateOrder") ||
             SameText(name, "AutoScroll") || SameText(name, "Scaled") ||
             SameText(name, "FormStyle") || SameText(name, "KeyPreview") ||
             SameText(name, "WindowState") || SameText(name, "Visible")) {
    // A form never scrolls, is created hidden and keeps the normal window state.
    (void)value;
  } else {
    return TWinControl::SetProperty(name, value);
  }
  return true;
}

// MulDiv rounds to the nearest whole number: a font height of -11 at 120/96 is -13.75 and becomes
// -14. The client size changes in the fields alone; an existing window is resized by
// SetClientSize.
void TCustomForm::ScaleBy(int m, int d) {
  client_width_ = MulDiv(client_width_, m, d);
  client_height_ = MulDiv(client_height_, m, d);
  font_.Height = MulDiv(font_.Height, m, d);
  font_.Changed();
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->ScaleBy(m, d);
}

void TCustomForm::SetClientSize(int width, int height) {
  client_width_ = width;
  client_height_ = height;
  if (!handle_) return;
  // The system sizes windows by their outer edge. AdjustWindowRectEx grows the client rectangle by
  // borders and caption, which can make left and top negative, so the outer size is the difference
  // of the edges.
  RECT rect = {0, 0, width, height};
  AdjustWindowRectEx(&rect, GetWindowLongA(handle_, GWL_STYLE), FALSE,
                     GetWindowLongA(handle_, GWL_EXSTYLE));
  SetWindowPos(handle_, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomForm::CreateParams(TCreateParams& params) {
  RegisterOwnClass(kFormClass, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), CS_DBLCLKS);
  params.class_name = kFormClass;
  params.own_class = true;
  // For a top-level window this handle is the owner and not a parent. The first form to get here
  // also creates the application window.
  params.parent = Application->Handle();
  params.ex_style = WS_EX_CONTROLPARENT;
  DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  DWORD system_menu = border_icons_system_ ? WS_SYSMENU : 0;
  // The system draws the minimize and maximize boxes only with a system menu, so without
  // biSystemMenu both are dropped. Dialog and tool window styles leave them out below.
  DWORD boxes = system_menu ? (border_icons_min_ ? WS_MINIMIZEBOX : 0) |
                                  (border_icons_max_ ? WS_MAXIMIZEBOX : 0)
                            : 0;
  switch (border_style_) {
    case bsNone: style |= WS_POPUP; break;
    case bsSingle: style |= WS_CAPTION | system_menu | boxes; break;
    case bsSizeable: style |= WS_CAPTION | WS_THICKFRAME | system_menu | boxes; break;
    case bsDialog:
      style |= WS_CAPTION | system_menu;
      params.ex_style |= WS_EX_DLGMODALFRAME;
      break;
    case bsToolWindow:
      style |= WS_CAPTION | system_menu;
      params.ex_style |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      style |= WS_CAPTION | WS_THICKFRAME | system_menu;
      params.ex_style |= WS_EX_TOOLWINDOW;
      break;
  }
  params.style = style;
  RECT rect = {0, 0, client_width_, client_height_};
  // A client size from the form data is turned into an outer size using the styles chosen above,
  // so the styles must be final here. Without one, the plain width and height are taken as the
  // outer size.
  if (client_width_ > 0 || client_height_ > 0) {
    AdjustWindowRectEx(&rect, style, FALSE, params.ex_style);
  } else {
    rect = {0, 0, width_, height_};
  }
  params.width = rect.right - rect.left;
  params.height = rect.bottom - rect.top;
  switch (position_) {
    case poDesigned:
    case poDefaultSizeOnly:
      params.x = left_;
      params.y = top_;
      break;
    case poScreenCenter:
    case poDesktopCenter:
    case poMainFormCenter:
    case poOwnerFormCenter:
      // Uses the outer width computed above: 800 on a screen 1920 wide gives x = 560. The system
      // metrics describe the primary screen.
      params.x = (GetSystemMetrics(SM_CXSCREEN) - params.width) / 2;
      params.y = (GetSystemMetrics(SM_CYSCREEN) - params.height) / 2;
      break;
    default:
      params.x = CW_USEDEFAULT;
      params.y = CW_USEDEFAULT;
      break;
  }
}

// Replaces the requested numbers with what the system really gave the window, since default
// positions are known only now and sizes may be limited. This happens before the base class goes
// on, so its work starts from the true sizes.
void TCustomForm::AfterCreateHandle() {
  RECT rect;
  GetClientRect(handle_, &rect);
  client_width_ = rect.right;
  client_height_ = rect.bottom;
  GetWindowRect(handle_, &rect);
  left_ = rect.left;
  top_ = rect.top;
  width_ = rect.right - rect.left;
  height_ = rect.bottom - rect.top;
  TWinControl::AfterCreateHandle();
}

RECT TCustomForm::AlignRect() {
  RECT rect = {0, 0, client_width_, client_height_};
  if (handle_) GetClientRect(handle_, &rect);
  return rect;
}

// An exception in the handler is reported here and goes no further, so Show continues and the form
// still appears.
void TCustomForm::DoShow() {
  if (!OnShow) return;
  try {
    OnShow(this);
  } catch (...) {
    Application->HandleException();
  }
}

void TCustomForm::Show() { Show(SW_SHOWNORMAL); }

// A form already on the screen is just activated, and its OnShow does not run again. After Hide it
// does run again on the next Show. The window exists before the handler is called, so the handler
// can use handles.
void TCustomForm::Show(int cmd_show) {
  HandleNeeded();
  if (IsWindowVisible(handle_)) {
    SetActiveWindow(handle_);
    return;
  }
  // The show handler runs before the window is on the screen.
  DoShow();
  visible_ = true;
  ShowWindow(handle_, cmd_show);
  // These commands show the window without taking the activation, or hide it, so the form must not
  // be activated after them.
  if (cmd_show != SW_SHOWNOACTIVATE && cmd_show != SW_SHOWMINNOACTIVE && cmd_show != SW_SHOWNA &&
      cmd_show != SW_HIDE) {
    SetActiveWindow(handle_);
  }
}

void TCustomForm::Hide() {
  visible_ = false;
  if (handle_) ShowWindow(handle_, SW_HIDE);
}

void TCustomForm::SetVisible(bool visible) {
  if (visible) Show();
  else Hide();
}

// The modal check comes first, so a main form shown modally ends its modal loop and not the
// program. No branch destroys the form; a hidden one can be shown again.
void TCustomForm::Close() {
  if (modal_) {
    // Just sets the result; the loop in ShowModal sees it on its next pass and does the hiding.
    modal_result_ = mrCancel;
    return;
  }
  if (Application->MainForm() == this) {
    // The main window stays on the screen until the loop takes the quit request.
    Application->Terminate();
    return;
  }
  Hide();
}

int TCustomForm::ShowModal() {
  if (modal_ || (handle_ && IsWindowVisible(handle_)) || !enabled_) {
    throw EInvalidOperation("Cannot make a visible window modal");
  }
  HandleNeeded();
  // Taken before the other windows are disabled and the form is shown, since both can change which
  // window is active.
  HWND previous = GetActiveWindow();
  modal_result_ = mrNone;
  modal_ = true;
  int result = mrNone;
  {
    TTaskWindowDisabler disabled(handle_);
    // Locals are destroyed in reverse order, so the form is hidden and leaves the modal state
    // before the other windows are enabled again. As a destructor it also runs when an exception
    // leaves the loop.
    struct EndModal {
      TCustomForm* form;
      ~EndModal() {
        form->Hide();
        form->modal_ = false;
      }
    } end_modal{this};
    Show();
    for (;;) {
      // A quit request taken inside this loop ends the modal form with mrCancel, and the outer
      // loops then see Terminated and end as well.
      if (Application->Terminated()) modal_result_ = mrCancel;
      // Tested before waiting for a message, so a result set in OnShow ends the loop at once.
      if (modal_result_ != mrNone) break;
      Application->HandleMessage();
    }
    result = modal_result_;
  }
  // The window may have been destroyed while the form was up, hence IsWindow. It is activated
  // after the inner block, when the windows are enabled again.
  if (previous && IsWindow(previous)) SetActiveWindow(previous);
  return result;
}

void TCustomForm::FocusFirstControl() {
  HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE);
  ::SetFocus(first ? first : handle_);
}

void TCustomForm::DialogKey(WORD id) {
  // The dialog manager sends IDOK for Enter and IDCANCEL for Esc when the focused control does
  // not want the key: a focused button takes Enter, else the default button; Esc goes to the
  // cancel button.
  if (id == IDOK) {
    if (auto* focused = dynamic_cast<TButton*>(FromHandle(GetFocus()))) {
      // A disabled focused button uses up Enter without a click; the default button is not tried
      // then.
      if (focused->Enabled()) focused->Click();
      return;
    }
  }
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* button = dynamic_cast<TButton*>(Components(i));
    // Hidden and disabled buttons are passed over, so of several default buttons the first usable
    // one in component order is clicked. IsWindowVisible also fails when a parent is hidden.
    if (!button || !button->HandleAllocated() || !IsWindowVisible(button->Handle()) ||
        !IsWindowEnabled(button->Handle())) {
      continue;
    }
    if ((id == IDOK && button->Default()) || (id == IDCANCEL && button->Cancel())) {
      button->Click();
      // Leaves at once, so a click handler that changes the component list does not disturb the
      // loop.
      return;
    }
  }
}

LRESULT TCustomForm::WndProc(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // Handled here because the default procedure would destroy the window, while Close decides
    // between ending the modal state, ending the run and hiding.
    case WM_CLOSE:
      Close();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Remembers the focused child when the form loses the activation, so it can get the focus
        // back on return. By then it may be gone, hidden or disabled, hence the checks before it
        // is used; otherwise the first control is chosen.
        if (focus && IsChild(handle_, focus)) saved_focus_ = focus;
      } else if (saved_focus_ && IsWindow(saved_focus_) && IsChild(handle_, saved_focus_) &&
                 IsWindowVisible(saved_focus_) && IsWindowEnabled(saved_focus_)) {
        ::SetFocus(saved_focus_);
      } else {
        FocusFirstControl();
      }
      return 0;
    case WM_NEXTDLGCTL:
      // Multi-line edit controls send this (meant for the dialog class) for Tab.
      if (LOWORD(lparam)) {
        ::SetFocus(reinterpret_cast<HWND>(wparam));
      } else {
        // With a zero low word in lparam, wparam is a direction: nonzero goes to the previous
        // control, zero to the next.
        HWND next = GetNextDlgTabItem(handle_, GetFocus(), wparam != 0);
        if (next) ::SetFocus(next);
      }
      return 0;
    case WM_COMMAND:
      // The IDs alone do not prove a key press, since a control could carry the same number. A
      // command whose sender is one of our own controls goes on to the base class.
      if ((LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) &&
          !FromHandle(reinterpret_cast<HWND>(lparam))) {
        DialogKey(LOWORD(wparam));
        return 0;
      }
      break;
    case WM_SIZE:
      // A minimized window reports a client size of zero, which would overwrite the real size.
      if (wparam != SIZE_MINIMIZED) {
        client_width_ = LOWORD(lparam);
        client_height_ = HIWORD(lparam);
      }
      break;
    default:
      break;
  }
  return TWinControl::WndProc(message, wparam, lparam);
}

// ---------------------------------------------------------------------------------------------
// TApplication

TApplication::TApplication() : TComponent(nullptr) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  title_ = TitleFromFileName(path);
}

TApplication::~TApplication() { Finalize(); }

// An apartment already set up on this thread also counts as success and needs its own release, so
// the flag covers that case. When COM refuses the mode the flag stays false and Finalize does not
// release it.
void TApplication::Initialize() {
  if (com_initialized_) return;
  com_initialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

// Deletes the last component until none is left, which relies on each one leaving the list as it
// is destroyed. Forms go before the application window because destroying an owner window destroys
// the windows it owns. The fields are reset, so the destructor can run this again after an
// explicit call.
void TApplication::Finalize() {
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  main_form_ = nullptr;
  if (handle_) {
    DestroyWindow(handle_);
    handle_ = nullptr;
  }
  if (com_initialized_) {
    CoUninitialize();
    com_initialized_ = false;
  }
}

void TApplication::FormDestroyed(TCustomForm* form) {
  if (main_form_ == form) main_form_ = nullptr;
}

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT message, WPARAM wparam,
                                          LPARAM lparam) {
  // Windows calls this function, and a C++ exception must not travel through the system's frames,
  // so it is reported here.
  try {
    if (message == WM_CLOSE) {
      // Close on the task-bar button's menu closes the main window.
      if (Application->main_form_) Application->main_form_->Close();
      return 0;
    }
  } catch (...) {
    Application->HandleException();
    return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// Created on first use. After Finalize a new call makes the window again; the class is then still
// registered, and the failed second registration does no harm.
HWND TApplication::Handle() {
  if (handle_) return handle_;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HICON icon = LoadIconA(instance, "MAINICON");
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &TApplication::WindowProc;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kApplicationClass;
  RegisterClassExA(&wc);
  // A zero-sized window in the middle of the screen, as the owner of every form, so that the
  // task bar shows one button for the program, with the title and the main icon.
  handle_ = CreateWindowExA(0, kApplicationClass, title_.c_str(),
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2,
                            0, 0, nullptr, nullptr, instance, nullptr);
  if (handle_ && icon) {
    SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  return handle_;
}

// Returns at once when no form was created. The show state comes from the starting process, for
// example a shortcut set to run minimized, and otherwise is normal.
void TApplication::Run() {
  if (!main_form_) return;
  int cmd_show = SW_SHOWNORMAL;
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  GetStartupInfoA(&startup);
  if (startup.dwFlags & STARTF_USESHOWWINDOW) cmd_show = startup.wShowWindow;
  // The application window must be visible for its task-bar button to appear; it does not take the
  // activation, which is left for the main form.
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  main_form_->Show(cmd_show);
  while (!terminated_) HandleMessage();
}

// Returns false just for an empty queue. A quit request, a message used up as a dialog key and a
// handler that failed all count as processed.
bool TApplication::ProcessMessage(MSG& message) {
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  if (message.message == WM_QUIT) {
    // Nothing sets this back to false, so each nested loop that checks it ends in turn.
    terminated_ = true;
    return true;
  }
  try {
    // The message may be for a child control, so the top-level window is looked up. Messages
    // without a window skip the dialog handling.
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    // IsDialogMessage gives forms their Tab, Enter and Esc handling and dispatches the message
    // itself, so a message it took must not be dispatched again.
    if (root && dynamic_cast<TCustomForm*>(TControl::FromHandle(root)) &&
        IsDialogMessageA(root, &message)) {
      return true;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  } catch (...) {
    HandleException();
  }
  return true;
}

void TApplication::ProcessMessages() {
  MSG message;
  while (ProcessMessage(message)) {
  }
}

void TApplication::HandleMessage() {
  MSG message;
  // When the queue is empty this waits and returns without processing; the caller's next call
  // takes the message, after checking its own end condition.
  if (!ProcessMessage(message)) WaitMessage();
}

// The system delivers the quit request after the other posted messages, so those already waiting
// are still processed.
void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleException(const std::exception& error) {
  if (dynamic_cast<const EAbort*>(&error)) return;
  std::string text = ExceptionMessageText(error.what());
  // Read before the windows are disabled. The inner block enables them again before this window is
  // reactivated, and IsWindow covers one destroyed while the box was open.
  HWND active = GetActiveWindow();
  {
    TTaskWindowDisabler disabled(nullptr);
    MessageBoxA(active, text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
  }
  if (active && IsWindow(active)) SetActiveWindow(active);
}

// Rethrows the current exception to find its type. Without a current exception, "throw;" ends the
// program, so this belongs inside a catch block. Types not derived from std::exception are shown
// as "Unknown exception.", with the full stop added by ExceptionMessageText.
void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& error) {
    HandleException(error);
  } catch (...) {
    HandleException(Exception("Unknown exception"));
  }
}

}  // namespace vcl
