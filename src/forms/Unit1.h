// src/forms/Unit1.h
// The main window: the Rollback button, the browse check box, and the built-in data the
// rollback works with (the keep list in RichEdit1, the update script in updtTables).
#ifndef FORMS_UNIT1_H
#define FORMS_UNIT1_H

#include <string>

#include "ads/AdsConnection.h"
#include "ads/AdsQuery.h"
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TForm1 : public vcl::TForm {
 public:
  explicit TForm1(vcl::TComponent* owner);

  vcl::TButton* Button1 = nullptr;
  vcl::TButton* Button2 = nullptr;
  vcl::TRichEdit* RichEdit1 = nullptr;
  vcl::TOpenDialog* OpenDialog1 = nullptr;
  ads::TAdsConnection* AdsConnection1 = nullptr;
  ads::TAdsQuery* updtTables = nullptr;
  vcl::TActionManager* ActionManager1 = nullptr;
  vcl::TFileRun* FileRun1 = nullptr;
  vcl::TCheckBox* cbBrowse = nullptr;

  // The data-loss warning, each time the window is shown.
  void FormShow(vcl::TObject* sender);
  // The rollback of one practice's data folder.
  void Button1Click(vcl::TObject* sender);
  // "Get Dir List": the keep list becomes the names of the folder of a file the user picks.
  void Button2Click(vcl::TObject* sender);

 private:
  // Starts FREEADT.EXE with parameters and waits for it to end, keeping the window alive.
  void RunFreeAdt(const std::string& parameters);
  // Runs the update script, trying again at once after a failure; the third failure raises.
  void UpdateTables();
  void EnableControls();

  std::string PracticeName;
  std::string BackupFolder;
  std::string DataFolder;
};

extern TForm1* Form1;

#endif  // FORMS_UNIT1_H
