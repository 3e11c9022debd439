// src/forms/Unit1.cpp
#include "forms/Unit1.h"

#include <windows.h>

#include <memory>

#include "common/Tolvane.h"
#include "forms/frmChoosePracticefrm.h"

// Backs up and rolls back one practice's data folder from a button click. Button1Click takes the
// folder from the file dialog or the practice chooser, moves the files not on the keep list in
// RichEdit1 into a new backup folder, frees the remaining tables through FREEADT.EXE and then runs
// the update query. The steps depend on their order: nothing is freed or updated while a file that
// should have moved is still in place. Button2Click replaces the keep list that the next rollback
// reads.
TForm1* Form1 = nullptr;

namespace {

const char kWarning[] =
    "This program has the potential to destroy your Ruriziri data. Use it only if you have a "
    "backup of your data in its current state.";
const char kToolMissing[] = "FREEADT.EXE was not found in the currentr program directory.";
const char kBlankInPath[] =
    "The data path has spaces in the name. FreeADT will not free the database tables. Rollback "
    "was aborted.";
const char kNotMoved[] = "File was not moved. ";
const char kCompleted[] =
    "Process Completed. The Data will most likely need to be converted to version 11 before "
    "converting to its final version.";

const char kToolName[] = "FREEADT.EXE";
const char kBackupPrefix[] = "qzfix";
const int kUpdateAttempts = 3;

// An existing entry that is not a folder.
bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// For a missing path the call returns INVALID_FILE_ATTRIBUTES, which has every bit set, the
// directory bit included, so that value must be ruled out before the bit is tested.
bool DirectoryExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

TForm1::TForm1(vcl::TComponent* owner) : vcl::TForm(owner) {
  RegisterHandler("FormShow", [this](vcl::TObject* s) { FormShow(s); });
  RegisterHandler("Button1Click", [this](vcl::TObject* s) { Button1Click(s); });
  RegisterHandler("Button2Click", [this](vcl::TObject* s) { Button2Click(s); });
  ReadForm("TFORM1");
  Button1 = Bind<vcl::TButton>("Button1");
  Button2 = Bind<vcl::TButton>("Button2");
  RichEdit1 = Bind<vcl::TRichEdit>("RichEdit1");
  OpenDialog1 = Bind<vcl::TOpenDialog>("OpenDialog1");
  AdsConnection1 = Bind<ads::TAdsConnection>("AdsConnection1");
  updtTables = Bind<ads::TAdsQuery>("updtTables");
  ActionManager1 = Bind<vcl::TActionManager>("ActionManager1");
  FileRun1 = Bind<vcl::TFileRun>("FileRun1");
  cbBrowse = Bind<vcl::TCheckBox>("cbBrowse");
}

void TForm1::FormShow(vcl::TObject*) { vcl::ShowMessage(kWarning); }

// Undoes the disabling at the top of Button1Click, so each return there calls this first.
void TForm1::EnableControls() {
  Button1->SetEnabled(true);
  cbBrowse->SetEnabled(true);
}

void TForm1::Button1Click(vcl::TObject*) {
  Button1->SetEnabled(false);
  cbBrowse->SetEnabled(false);

  if (cbBrowse->Checked()) {
    // A cancelled dialog gives an empty folder, the same result as Cancel in the chooser; the
    // empty check further down ends both without a message.
    DataFolder = OpenDialog1->Execute() ? ExtractFolder(OpenDialog1->FileName) : std::string();
  } else {
    std::string chosen_path;
    frmChoosePractice->ChoosePractice(0, PracticeName, chosen_path);
    DataFolder = chosen_path;
  }

  if (!FileExists(ProgramFolder() + kToolName)) {
    vcl::ShowMessage(kToolMissing);
    EnableControls();
    return;
  }
  if (DataFolder.find(' ') != std::string::npos) {
    vcl::ShowMessage(kBlankInPath);
    EnableControls();
    return;
  }
  if (DataFolder.empty()) {
    EnableControls();
    return;
  }

  // From here on names are appended directly to DataFolder, so it has to end in a backslash.
  DataFolder = NormalizeFolder(DataFolder);
  AdsConnection1->SetIsConnected(false);
  AdsConnection1->SetConnectPath(DataFolder);

  // The first number with no folder of that name; a file of that name does not count, and its
  // folder then cannot be made, which the check pass below shows.
  int number = 0;
  while (DirectoryExists(DataFolder + kBackupPrefix + std::to_string(number))) ++number;
  BackupFolder = DataFolder + kBackupPrefix + std::to_string(number) + "\\";
  CreateDirectoryA(BackupFolder.c_str(), nullptr);

  auto names = std::make_unique<vcl::TStringList>();
  // The names are taken once, before any move, so that the check pass walks the same list as the
  // move pass.
  ListFolderFiles(DataFolder + "*.*", *names);

  const vcl::TRichEditLines& keep = RichEdit1->Lines();
  for (int i = 0, count = names->Count(); i < count; ++i) {
    const std::string& name = (*names)[i];
    if (keep.IndexOf(name) >= 0) continue;
    // A failed move raises nothing here; the file stays in DataFolder, where the next loop finds
    // it.
    MoveFileA((DataFolder + name).c_str(), (BackupFolder + name).c_str());
  }

  bool file_left = false;
  for (int i = 0, count = names->Count(); i < count; ++i) {
    const std::string& name = (*names)[i];
    if (keep.IndexOf(name) >= 0) continue;
    if (FileExists(DataFolder + name)) {
      vcl::ShowMessage(kNotMoved + DataFolder + name);
      file_left = true;
      break;
    }
  }

  if (!file_left) {
    RunFreeAdt(" -y " + DataFolder + "MWOPT.ADT");
    RunFreeAdt(" -y " + DataFolder + "OHWAI.ADT");
    // The folder run meets the two tables above again; FreeTable reports a table that is already
    // free without writing to it.
    RunFreeAdt(" -y " + DataFolder);
    UpdateTables();
  }

  vcl::ShowMessage(kCompleted);
  names.reset();
  EnableControls();
}

void TForm1::RunFreeAdt(const std::string& parameters) {
  FileRun1->FileName = ProgramFolder() + kToolName;
  FileRun1->Parameters = parameters;
  FileRun1->Execute();
  // Two runs, or a run and the update, must never rewrite the same table at once.
  FileRun1->WaitForProcess();
}

void TForm1::UpdateTables() {
  for (int attempt = 1;; ++attempt) {
    try {
      updtTables->ExecSQL();
      return;
    } catch (...) {
      // Failures one and two are dropped and the loop runs the query again; on the third, throw
      // passes on the original error.
      if (attempt == kUpdateAttempts) throw;
    }
  }
}

void TForm1::Button2Click(vcl::TObject*) {
  if (!OpenDialog1->Execute()) return;
  auto names = std::make_unique<vcl::TStringList>();
  // The pattern names no folder, so it is resolved against the process's current directory.
  ListFolderFiles("*.*", *names);
  RichEdit1->Lines().Clear();
  RichEdit1->Lines().AddStrings(*names);
}
