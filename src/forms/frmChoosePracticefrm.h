// src/forms/frmChoosePracticefrm.h
// The practice chooser: a modal dialog over the product's practice list MWDBLIST in the root
// data folder, giving back the Dataset Name and Data Path of the row the user takes.
#ifndef FORMS_FRMCHOOSEPRACTICEFRM_H
#define FORMS_FRMCHOOSEPRACTICEFRM_H

#include <cstdint>
#include <string>

#include "ads/AdsConnection.h"
#include "ads/AdsQuery.h"
#include "vcl/DB.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TfrmChoosePractice : public vcl::TForm {
 public:
  explicit TfrmChoosePractice(vcl::TComponent* owner);

  vcl::TPanel* Panel1 = nullptr;
  vcl::TDBGrid* DBGrid1 = nullptr;
  ads::TAdsQuery* MWDBLIST = nullptr;
  vcl::TDataSource* DataSourceMWDBLIST = nullptr;
  ads::TAdsConnection* AdsConnectionRootDataPath = nullptr;
  vcl::TButton* Button1 = nullptr;
  vcl::TButton* Button2 = nullptr;
  vcl::TLabel* Label1 = nullptr;

  // Opens the practice list under the root data path, shows the dialog modally and writes the
  // name and data path of the row taken into practice_name and data_path (both empty after
  // Cancel or Exit; the last ones taken when the dialog was closed another way). caption_mode 0
  // labels the second button "&Cancel", any other value "&Exit". The connection is closed on
  // every way out; errors pass to the caller.
  void ChoosePractice(uint8_t caption_mode, std::string& practice_name, std::string& data_path);

  // The Dataset Name of the last row of the practice list whose Data Path equals data_path with
  // a to z compared as A to Z, or "Dataset name not found.". The dialog is not shown.
  void GetPracticeName(std::string data_path, std::string& practice_name);

  // Takes the current row of the list and closes the dialog.
  void GetSelectedPractice();

  void FormShow(vcl::TObject* sender);
  void Button1Click(vcl::TObject* sender);
  void DBGrid1DblClick(vcl::TObject* sender);
  void DBGrid1KeyPress(vcl::TObject* sender, char& key);
  void Button2Click(vcl::TObject* sender);

 private:
  // Closes the connection, points it at the root data path from the registry and opens the
  // practice list; then runs body. The connection is closed again on every way out.
  template <class Body>
  void OverPracticeList(Body body);

  uint8_t CancelCaptionMode = 0;
  std::string SelectedDataPath;
  std::string SelectedPracticeName;
};

// The program's one chooser, created at start-up.
extern TfrmChoosePractice* frmChoosePractice;

#endif  // FORMS_FRMCHOOSEPRACTICEFRM_H
