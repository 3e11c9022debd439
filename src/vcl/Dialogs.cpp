// src/vcl/Dialogs.cpp
#include "vcl/Dialogs.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "vcl/FormData.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace vcl {

// Carries the settings of the system's file-open dialog from form data to the Windows call and
// back, and builds a message box in code. SetProperty stores the texts and turns the option set
// into OFN_ bits; Execute copies them into an OPENFILENAMEA, runs the dialog and changes FileName
// after a confirmed choice. ShowMessage works apart from that: it constructs a form sized around
// its measured text and runs it modally.
bool TOpenDialog::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "FileName")) {
    FileName = StringValue(value);
  } else if (SameText(name, "Filter")) {
    Filter = StringValue(value);
  } else if (SameText(name, "InitialDir")) {
    InitialDir = StringValue(value);
  } else if (SameText(name, "Title")) {
    Title = StringValue(value);
  } else if (SameText(name, "DefaultExt")) {
    DefaultExt = StringValue(value);
  } else if (SameText(name, "Options")) {
    static const std::pair<const char*, unsigned long> kOptions[] = {
        {"ofReadOnly", OFN_READONLY},
        {"ofOverwritePrompt", OFN_OVERWRITEPROMPT},
        {"ofHideReadOnly", OFN_HIDEREADONLY},
        {"ofNoChangeDir", OFN_NOCHANGEDIR},
        {"ofShowHelp", OFN_SHOWHELP},
        {"ofNoValidate", OFN_NOVALIDATE},
        {"ofAllowMultiSelect", OFN_ALLOWMULTISELECT},
        {"ofExtensionDifferent", OFN_EXTENSIONDIFFERENT},
        {"ofPathMustExist", OFN_PATHMUSTEXIST},
        {"ofFileMustExist", OFN_FILEMUSTEXIST},
        {"ofCreatePrompt", OFN_CREATEPROMPT},
        {"ofShareAware", OFN_SHAREAWARE},
        {"ofNoReadOnlyReturn", OFN_NOREADONLYRETURN},
        {"ofNoTestFileCreate", OFN_NOTESTFILECREATE},
        {"ofNoNetworkButton", OFN_NONETWORKBUTTON},
        {"ofNoLongNames", OFN_NOLONGNAMES},
        {"ofNoDereferenceLinks", OFN_NODEREFERENCELINKS},
        {"ofEnableIncludeNotify", OFN_ENABLEINCLUDENOTIFY},
        {"ofEnableSizing", OFN_ENABLESIZING},
        {"ofDontAddToRecent", OFN_DONTADDTORECENT},
        {"ofForceShowHidden", OFN_FORCESHOWHIDDEN}};
    // The set replaces the earlier options instead of adding to them. With [ofHideReadOnly,
    // ofEnableSizing] the result is 0x4 | 0x800000 = 0x800004. Members missing from the table are
    // ignored.
    Flags = 0;
    for (const auto& [ident, flag] : kOptions) {
      if (SetContains(value, ident)) Flags |= flag;
    }
  } else {
    return TComponent::SetProperty(name, value);
  }
  return true;
}

// Works on local copies and a local buffer, so a cancelled or failed run leaves the properties as
// they were.
bool TOpenDialog::Execute() {
  std::string filter = Filter;
  // Windows wants the filter as null-separated strings with an empty one at the end: "Text
  // files|*.txt" becomes "Text files\0*.txt\0\0". An empty Filter is passed as a null pointer
  // further down.
  std::replace(filter.begin(), filter.end(), '|', '\0');
  if (!filter.empty()) filter.append(2, '\0');
  // This buffer is both input and output. copy() writes no terminator, so the zero fill supplies
  // it, and the limit of size - 1 keeps the last byte zero for a very long FileName.
  std::vector<char> file(32768, '\0');
  FileName.copy(file.data(), std::min(FileName.size(), file.size() - 1));

  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
  ofn.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
  ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
  // OFN_EXPLORER goes into the call alone; the Flags member keeps just what was set on it.
  ofn.Flags = Flags | OFN_EXPLORER;

  HWND active = ofn.hwndOwner;
  BOOL chosen;
  {
    // The block ends the disabler's life before the window is activated again below.
    TTaskWindowDisabler disabled(nullptr);
    chosen = GetOpenFileNameA(&ofn);
  }
  // The owner may have been destroyed while the dialog ran its message loop, so the handle is
  // checked before use.
  if (active && IsWindow(active)) SetActiveWindow(active);
  if (!chosen) return false;
  FileName = file.data();
  // nFileOffset is the index at which the file name starts. For "C:\B\x.txt" it is 5, so the
  // folder taken is "C:\B\".
  if (!(Flags & OFN_NOCHANGEDIR) && ofn.nFileOffset > 0) {
    // Windows leaves the current folder where the file was confirmed; Wine does so only when
    // the user walked there in the dialog, not for a path typed into the file-name box.
    std::string folder = FileName.substr(0, ofn.nFileOffset);
    SetCurrentDirectoryA(folder.c_str());
  }
  return true;
}

namespace {

// The show-message box, built in code with the message font of the system.
class TMessageForm : public TForm {
 public:
  // The text is measured first, because the client size and both child positions are derived from
  // it. The label and the button are created with the form as owner.
  explicit TMessageForm(const std::string& message) : TForm(nullptr) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption(Application->Title());
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    // If the query fails, the form keeps the font it already had.
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
      Font().Name = metrics.lfMessageFont.lfFaceName;
      Font().Height = metrics.lfMessageFont.lfHeight;
      Font().Charset = metrics.lfMessageFont.lfCharSet;
      Font().Changed();
    }

    // Dialog units of the font, as the dialog templates use them.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font().Handle());
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent;
    GetTextExtentPoint32A(dc, kAlphabet, 52, &extent);
    // The average letter width, rounded to the nearest pixel: a width of 338 for the 52 letters
    // gives 338 / 26 = 13, and (13 + 1) / 2 = 7.
    int unit_x = (extent.cx / 26 + 1) / 2;
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    int unit_y = tm.tmHeight;
    // DT_CALCRECT draws nothing; it takes this width as the wrapping limit and writes back the
    // size the text needs.
    RECT text = {0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
    DrawTextA(dc, message.c_str(), -1, &text,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    // The old font goes back into the screen DC before it is released, so the form's font isn't
    // left selected there.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    // Horizontal dialog units are quarters of unit_x and vertical ones eighths of unit_y. With 6
    // and 13 the margins are 12 and 13, the spacing 16 and the button 75 by 23.
    int margin_x = MulDiv(8, unit_x, 4);
    int margin_y = MulDiv(8, unit_y, 8);
    int spacing_y = MulDiv(10, unit_y, 8);
    int button_width = MulDiv(50, unit_x, 4);
    int button_height = MulDiv(14, unit_y, 8);
    int text_width = text.right;
    // An empty message still gets the height of one line.
    int text_height = std::max<int>(text.bottom, unit_y);
    int client_width = std::max(text_width, button_width) + 2 * margin_x;
    int client_height = margin_y + text_height + spacing_y + button_height + margin_y;
    SetClientSize(client_width, client_height);

    auto* label = new TMessageText(this);
    label->SetName("Message");
    label->SetCaption(message);
    label->SetBounds(margin_x, margin_y, text_width + 1, text_height);
    label->SetParent(this);

    auto* ok = new TButton(this);
    ok->SetName("OK");
    ok->SetCaption("OK");
    // Default and Cancel on the same button let both Enter and Esc end the box.
    ok->SetDefault(true);
    ok->SetCancel(true);
    ok->SetModalResult(mrOk);
    ok->SetBounds((client_width - button_width) / 2, margin_y + text_height + spacing_y,
                  button_width, button_height);
    ok->SetParent(this);
  }

 private:
  class TMessageText : public TControl {
   public:
    using TControl::TControl;

   protected:
    void CreateParams(TCreateParams& params) override {
      TControl::CreateParams(params);
      params.class_name = "STATIC";
      // SS_NOPREFIX matches DT_NOPREFIX in the measuring call: an "&" is shown as it is and takes
      // up the width that was measured.
      params.style |= SS_LEFT | SS_NOPREFIX;
    }
  };
};

}  // namespace

void ShowMessage(const std::string& message) {
  TMessageForm form(message);
  form.ShowModal();
}

}  // namespace vcl
