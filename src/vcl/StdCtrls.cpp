// src/vcl/StdCtrls.cpp
#include "vcl/StdCtrls.h"

#include "vcl/FormData.h"
#include "vcl/Forms.h"

namespace vcl {

TButton::TButton(TComponent* owner) : TControl(owner) {
  tab_stop_ = true;
  width_ = 75;
  height_ = 25;
}

// The base class fills in the common parameters first. The window class is then replaced and the
// button style is added to the style bits already there.
void TButton::CreateParams(TCreateParams& params) {
  TControl::CreateParams(params);
  params.class_name = "BUTTON";
  params.style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// The modal result is read after OnClick has returned, so a handler can still change it for this
// click. An exception from the handler skips the form's result, and a result of 0 leaves the form
// alone.
void TButton::Click() {
  if (OnClick) OnClick(this);
  if (modal_result_ != 0) {
    if (TCustomForm* form = ParentForm()) form->SetModalResult(modal_result_);
  }
}

void TButton::Command(WORD notify_code) {
  if (notify_code == BN_CLICKED) Click();
}

bool TButton::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "OnClick")) {
    BindEvent(OnClick, name, value);
  } else if (SameText(name, "Default")) {
    default_ = BooleanValue(value);
  } else if (SameText(name, "Cancel")) {
    cancel_ = BooleanValue(value);
  } else if (SameText(name, "ModalResult")) {
    // The names map to the system's dialog codes, so mrOk ends up as IDOK; 0 means that the button
    // sets no result.
    modal_result_ = IdentValue(value, {{"mrNone", 0}, {"mrOk", IDOK}, {"mrCancel", IDCANCEL},
                                       {"mrAbort", IDABORT}, {"mrRetry", IDRETRY},
                                       {"mrIgnore", IDIGNORE}, {"mrYes", IDYES}, {"mrNo", IDNO}});
  } else {
    return TControl::SetProperty(name, value);
  }
  return true;
}

TCheckBox::TCheckBox(TComponent* owner) : TControl(owner) {
  tab_stop_ = true;
  width_ = 97;
  height_ = 17;
}

void TCheckBox::CreateParams(TCreateParams& params) {
  TControl::CreateParams(params);
  params.class_name = "BUTTON";
  params.style |= BS_AUTOCHECKBOX;
}

// Hands the stored tick to the new window, since SetChecked and the form text may have set it
// before a window existed.
void TCheckBox::AfterCreateHandle() {
  SendMessageA(handle_, BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TCheckBox::Checked() const {
  if (handle_) return SendMessageA(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  return checked_;
}

// BM_SETCHECK sends no BN_CLICKED, so setting the tick from code does not run OnClick.
void TCheckBox::SetChecked(bool checked) {
  checked_ = checked;
  if (handle_) SendMessageA(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::Command(WORD notify_code) {
  if (notify_code != BN_CLICKED) return;
  // A BS_AUTOCHECKBOX window has already changed its tick when BN_CLICKED arrives. Copying it
  // keeps checked_ current before the handler runs.
  checked_ = Checked();
  if (OnClick) OnClick(this);
}

bool TCheckBox::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "Checked")) {
    checked_ = BooleanValue(value);
  } else if (SameText(name, "State")) {
    // Only two states are kept, so cbGrayed reads as unchecked.
    checked_ = IdentValue(value, {{"cbUnchecked", 0}, {"cbChecked", 1}, {"cbGrayed", 2}}) == 1;
  } else if (SameText(name, "OnClick")) {
    BindEvent(OnClick, name, value);
  } else {
    return TControl::SetProperty(name, value);
  }
  return true;
}

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  width_ = 65;
  height_ = 13;
}

void TLabel::CreateParams(TCreateParams& params) {
  TControl::CreateParams(params);
  params.class_name = "STATIC";
  // SS_LEFT wraps lines. SS_NOPREFIX shows an ampersand as itself instead of underlining the next
  // letter.
  params.style |= (word_wrap_ ? SS_LEFT : SS_LEFTNOWORDWRAP) | (show_accel_char_ ? 0 : SS_NOPREFIX);
}

// Transparent, AutoSize, Layout and Alignment are accepted and have no effect.
bool TLabel::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "WordWrap")) {
    word_wrap_ = BooleanValue(value);
  } else if (SameText(name, "ShowAccelChar")) {
    show_accel_char_ = BooleanValue(value);
  } else if (SameText(name, "Transparent") || SameText(name, "AutoSize") ||
             SameText(name, "Layout") || SameText(name, "Alignment")) {
    (void)value;
  } else {
    return TControl::SetProperty(name, value);
  }
  return true;
}

}  // namespace vcl
