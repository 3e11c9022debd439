// src/vcl/Dialogs.h
// The file-open dialog and the show-message box.
#ifndef VCL_DIALOGS_H
#define VCL_DIALOGS_H

#include <string>

#include "vcl/Classes.h"

namespace vcl {

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

  // Runs the system's file-open dialog over the active window. True when the user confirmed a
  // file: FileName then holds its full path (shown in the file-name box at the next run), and,
  // without ofNoChangeDir, the process's current folder is the folder it was chosen in.
  bool Execute();

  std::string FileName;
  std::string Filter;       // "Text files|*.txt|All files|*.*"
  std::string InitialDir;
  std::string Title;
  std::string DefaultExt;
  unsigned long Flags = 0;  // OFN_xxx from Options; OFN_EXPLORER is always added

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;
};

// The program's own message box: the application title as caption, no icon, the message
// wrapped to half the screen's width and one OK button (Enter, Esc and the close box too).
// Modal over the program's windows; closes at once by itself while the run is ending.
void ShowMessage(const std::string& message);

}  // namespace vcl

#endif  // VCL_DIALOGS_H
