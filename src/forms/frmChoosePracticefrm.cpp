// src/forms/frmChoosePracticefrm.cpp
#include "forms/frmChoosePracticefrm.h"

#include "common/Tolvane.h"
#include "vcl/SysUtils.h"

// Offers a practice list for picking a row, and looks up a practice's name by its data path. Both
// jobs run as a body inside OverPracticeList, which keeps the list open just for that time. The
// click and key handlers store the current row, or two empty strings, in the Selected fields and
// close the dialog; ChoosePractice copies those fields out once ShowModal returns. The fields
// outlive the call.
TfrmChoosePractice* frmChoosePractice = nullptr;

namespace {

const char kNotFound[] = "Dataset name not found.";

}  // namespace

TfrmChoosePractice::TfrmChoosePractice(vcl::TComponent* owner) : vcl::TForm(owner) {
  RegisterHandler("FormShow", [this](vcl::TObject* s) { FormShow(s); });
  RegisterHandler("Button1Click", [this](vcl::TObject* s) { Button1Click(s); });
  RegisterHandler("Button2Click", [this](vcl::TObject* s) { Button2Click(s); });
  RegisterHandler("DBGrid1DblClick", [this](vcl::TObject* s) { DBGrid1DblClick(s); });
  RegisterHandler("DBGrid1KeyPress", [this](vcl::TObject* s, char& key) { DBGrid1KeyPress(s, key); });
  ReadForm("TFRMCHOOSEPRACTICE");
  Panel1 = Bind<vcl::TPanel>("Panel1");
  DBGrid1 = Bind<vcl::TDBGrid>("DBGrid1");
  MWDBLIST = Bind<ads::TAdsQuery>("MWDBLIST");
  DataSourceMWDBLIST = Bind<vcl::TDataSource>("DataSourceMWDBLIST");
  AdsConnectionRootDataPath = Bind<ads::TAdsConnection>("AdsConnectionRootDataPath");
  Button1 = Bind<vcl::TButton>("Button1");
  Button2 = Bind<vcl::TButton>("Button2");
  Label1 = Bind<vcl::TLabel>("Label1");
}

template <class Body>
void TfrmChoosePractice::OverPracticeList(Body body) {
  try {
    // The path is set on a closed connection, and opening the list anew lets each call see rows
    // written since the last one.
    AdsConnectionRootDataPath->SetIsConnected(false);
    AdsConnectionRootDataPath->SetConnectPath(GetRootDataPath());
    MWDBLIST->SetActive(true);
    body();
  } catch (...) {
    // The error that is on its way counts; a failed close on top of it would hide it.
    try {
      AdsConnectionRootDataPath->SetIsConnected(false);
    } catch (...) {
    }
    throw;
  }
  // Outside the try, so a failure of this close reaches the caller as its own error.
  AdsConnectionRootDataPath->SetIsConnected(false);
}

void TfrmChoosePractice::ChoosePractice(uint8_t caption_mode, std::string& practice_name,
                                        std::string& data_path) {
  CancelCaptionMode = caption_mode;
  OverPracticeList([&] {
    // The dialog must run inside the body, because its handlers read the current row of the open
    // MWDBLIST.
    ShowModal();
    practice_name = SelectedPracticeName;
    data_path = SelectedDataPath;
  });
}

// data_path is a copy, so a caller may pass one variable for both arguments; clearing
// practice_name leaves the wanted path intact.
void TfrmChoosePractice::GetPracticeName(std::string data_path, std::string& practice_name) {
  const std::string wanted = vcl::AsciiUpper(data_path);
  OverPracticeList([&] {
    MWDBLIST->First();
    practice_name.clear();
    // There is no early exit, so a later match overwrites an earlier one: if Beta and Delta share
    // a path and Delta comes later, the result is Delta. A match with an empty name ends as not
    // found.
    while (!MWDBLIST->Eof()) {
      if (vcl::AsciiUpper(MWDBLIST->FieldByName("Data Path")->AsString()) == wanted) {
        practice_name = MWDBLIST->FieldByName("Dataset Name")->AsString();
      }
      MWDBLIST->Next();
    }
    if (practice_name.empty()) practice_name = kNotFound;
  });
}

// Both fields are read before Close, so a missing column raises while the dialog is still open.
void TfrmChoosePractice::GetSelectedPractice() {
  SelectedDataPath = MWDBLIST->FieldByName("Data Path")->AsString();
  SelectedPracticeName = MWDBLIST->FieldByName("Dataset Name")->AsString();
  Close();
}

void TfrmChoosePractice::FormShow(vcl::TObject*) {
  Button2->SetCaption(CancelCaptionMode == 0 ? "&Cancel" : "&Exit");
}

void TfrmChoosePractice::Button1Click(vcl::TObject*) { GetSelectedPractice(); }

void TfrmChoosePractice::DBGrid1DblClick(vcl::TObject*) { GetSelectedPractice(); }

void TfrmChoosePractice::DBGrid1KeyPress(vcl::TObject*, char& key) {
  // Enter arrives as 13 and Ctrl+Enter as 10.
  if (key == 13 || key == 10) GetSelectedPractice();
}

void TfrmChoosePractice::Button2Click(vcl::TObject*) {
  SelectedDataPath.clear();
  SelectedPracticeName.clear();
  Close();
}
