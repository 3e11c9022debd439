// src/vcl/StdCtrls.h
// The standard controls: push button, check box and label (the system's BUTTON and STATIC).
#ifndef VCL_STDCTRLS_H
#define VCL_STDCTRLS_H

#include "vcl/Controls.h"

namespace vcl {

class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner);

  // What a click does: OnClick, then the button's modal result goes to its form.
  void Click();
  bool Default() const { return default_; }
  bool Cancel() const { return cancel_; }
  void SetDefault(bool value) { default_ = value; }
  void SetCancel(bool value) { cancel_ = value; }
  int ModalResult() const { return modal_result_; }
  void SetModalResult(int result) { modal_result_ = result; }

  TNotifyEvent OnClick;

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Command(WORD notify_code) override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  int modal_result_ = 0;
};

class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TComponent* owner);

  // Read from the window while there is one (the user's tick), also while it is disabled.
  bool Checked() const;
  void SetChecked(bool checked);

  TNotifyEvent OnClick;

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AfterCreateHandle() override;
  void Command(WORD notify_code) override;

 private:
  bool checked_ = false;
};

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);
  bool SetProperty(const std::string& name, const TPropertyValue& value) override;

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  bool word_wrap_ = false;
  bool show_accel_char_ = true;
};

}  // namespace vcl

#endif  // VCL_STDCTRLS_H
