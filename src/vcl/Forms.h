// src/vcl/Forms.h
// The application object and the form base.
//
// A form class is written like this:
//
//   class TForm1 : public vcl::TForm {
//    public:
//     explicit TForm1(vcl::TComponent* owner) : TForm(owner) {
//       RegisterHandler("FormShow", [this](vcl::TObject* s) { FormShow(s); });
//       RegisterHandler("Button1Click", [this](vcl::TObject* s) { Button1Click(s); });
//       ReadForm("TFORM1");                       // RCDATA resource: TFORM1 RCDATA "Unit1.dfm"
//       Button1 = Bind<vcl::TButton>("Button1");
//     }
//     vcl::TButton* Button1 = nullptr;
//     ...
//   };
//
// and created through the application: Application->CreateForm(Form1).
#ifndef VCL_FORMS_H
#define VCL_FORMS_H

#include <windows.h>

#include <exception>
#include <map>
#include <vector>
#include <string>
#include <typeinfo>

#include "vcl/Controls.h"
#include "vcl/FormData.h"
#include "vcl/SysUtils.h"

namespace vcl {

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                 poDesktopCenter, poMainFormCenter, poOwnerFormCenter };

constexpr int mrNone = 0;
constexpr int mrOk = IDOK;
constexpr int mrCancel = IDCANCEL;

class TCustomForm : public TWinControl {
 public:
  // The form starts empty and hidden; the derived class registers its handlers and then
  // reads its form data with ReadForm.
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  // Reads the form data from the RCDATA resource of that name (the class name in upper case),
  // creates the components, calls Loaded on each and creates the window (hidden).
  void ReadForm(const std::string& resource_name);
  // The same from a text in hand (tests).
  void ReadFormText(const std::string& form_data);

  void RegisterHandler(const std::string& name, TNotifyEvent handler);
  void RegisterHandler(const std::string& name, TKeyPressEvent handler);
  // The handler registered under that name; EReadError when there is none.
  TNotifyEvent NotifyHandler(const std::string& name) const;
  TKeyPressEvent KeyPressHandler(const std::string& name) const;

  // The owned component of that name as a T; EReadError when it is missing or of another class.
  template <class T>
  T* Bind(const char* name) {
    TComponent* component = FindComponent(name);
    if (!component) throw EReadError(Name() + ": component " + name + " not found");
    T* typed = dynamic_cast<T*>(component);
    if (!typed) throw EReadError(Name() + ": component " + name + " is not a " + typeid(T).name());
    return typed;
  }

  // OnShow first, then the window comes up (in cmd_show when given).
  void Show();
  void Show(int cmd_show);
  void Hide();
  // Disables the program's other windows, shows the form and runs a loop of its own until the
  // form is closed; then hides it, enables the others and reactivates the window that was
  // active before. Returns the modal result.
  int ShowModal();
  // Ends a modal showing (modal result mrCancel), ends the run for the main form, hides any other.
  void Close();
  int ModalResult() const { return modal_result_; }
  void SetModalResult(int result) { modal_result_ = result; }
  bool Modal() const { return modal_; }

  TBorderStyle BorderStyle() const { return border_style_; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  void SetBorderStyle(TBorderStyle style) { border_style_ = style; }
  int ClientWidth() const { return client_width_; }
  int ClientHeight() const { return client_height_; }
  void SetClientSize(int width, int height);

  TNotifyEvent OnShow;

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;
  void ScaleBy(int m, int d) override;
  void SetVisible(bool visible) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AfterCreateHandle() override;
  LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam) override;
  RECT AlignRect() override;

 private:
  void ReadComponents(const TFormDataObject& data);
  void ReadObject(const TFormDataObject& data, TComponent* enclosing, TWinControl* parent,
                  std::vector<TComponent*>& read);
  void SetPropertyFromData(TComponent* component, const TFormDataProperty& property);
  void DoShow();
  void FocusFirstControl();
  void DialogKey(WORD id);

  std::map<std::string, TNotifyEvent> notify_handlers_;
  std::map<std::string, TKeyPressEvent> key_handlers_;
  TBorderStyle border_style_ = bsSizeable;
  TPosition position_ = poDefaultPosOnly;
  int client_width_ = 0, client_height_ = 0;
  int pixels_per_inch_ = 96;
  bool border_icons_min_ = true, border_icons_max_ = true, border_icons_system_ = true;
  bool modal_ = false;
  int modal_result_ = mrNone;
  HWND saved_focus_ = nullptr;
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // COM for this thread as a single-threaded apartment; released by Finalize when it succeeded.
  void Initialize();
  // Destroys the forms last created first, then releases COM. Also run by the destructor.
  void Finalize();

  // The new form's owner is the application; the first one becomes the main form. When the
  // constructor raises, reference stays nullptr and the exception passes on.
  template <class T>
  void CreateForm(T*& reference) {
    reference = nullptr;
    T* form = new T(this);
    reference = form;
    if (!main_form_) main_form_ = form;
  }

  TCustomForm* MainForm() const { return main_form_; }
  // Shows the main form in the state the process was started with and runs the message loop
  // until the quit request is taken.
  void Run();
  // Processes every message waiting in the thread's queue, then returns.
  void ProcessMessages();
  // Processes one message, or waits for one when none is waiting.
  void HandleMessage();
  // Posts the quit request; the run ends when the loop takes it.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The default exception handler: nothing for EAbort, otherwise an error box with the message.
  void HandleException(const std::exception& error);
  // The same for the exception being handled (call inside a catch block).
  void HandleException();

  const std::string& Title() const { return title_; }
  // The hidden application window: the owner of every form, the program's task-bar button.
  HWND Handle();

  // Forms report their end here.
  void FormDestroyed(TCustomForm* form);

 private:
  friend struct ApplicationTestAccess;
  bool ProcessMessage(MSG& message);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  std::string title_;
  HWND handle_ = nullptr;
  TCustomForm* main_form_ = nullptr;
  bool terminated_ = false;
  bool com_initialized_ = false;
};

// The one application object of the process (it lives for the whole run).
extern TApplication* const Application;

// The title for a program file: its name without the folder, cut before the first full stop,
// every character after the first in lower case ("C:\\X\\SETUP.V2.EXE" gives "Setup").
std::string TitleFromFileName(const std::string& path);

// The text the default exception handler shows for a message: "." appended when the message is
// not empty and its last character's code is greater than that of the full stop.
std::string ExceptionMessageText(const std::string& message);

}  // namespace vcl

#endif  // VCL_FORMS_H
