// src/vcl/ActnList.cpp
#include "vcl/ActnList.h"

#include <shellapi.h>

#include <algorithm>

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace vcl {

// Keeps a manager's list of actions, runs an action with its errors sent to the application, and
// starts external programs through the shell. Manager and action point at each other without
// owning: whichever is destroyed first clears the other's reference, so the order does not matter.
// Execute calls the virtual-style hook ExecuteTarget, which for TFileRun starts the program and
// keeps its process handle for WaitForProcess.
TActionManager::~TActionManager() {
  for (TContainedAction* action : actions_) action->manager_ = nullptr;
}

// Children of other types are ignored. The list and the back pointer are set together, because
// both destructors rely on the two agreeing.
void TActionManager::AddReadChild(TComponent* child) {
  if (auto* action = dynamic_cast<TContainedAction*>(child)) {
    actions_.push_back(action);
    action->manager_ = this;
  }
}

void TActionManager::RemoveAction(TContainedAction* action) {
  actions_.erase(std::remove(actions_.begin(), actions_.end(), action), actions_.end());
}

bool TActionManager::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "StyleName")) {
    style_name_ = StringValue(value);
    return true;
  }
  return TComponent::SetProperty(name, value);
}

TContainedAction::~TContainedAction() {
  if (manager_) manager_->RemoveAction(this);
}

// True means that ExecuteTarget did not throw. For a TFileRun the program has then been started,
// not finished.
bool TContainedAction::Execute() {
  try {
    ExecuteTarget();
    return true;
  } catch (...) {
    Application->HandleException();
    return false;
  }
}

// ImageIndex and ShortCut are accepted but dropped; returning true marks them as known. Other
// names go to the base class.
bool TContainedAction::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "Category")) {
    Category = StringValue(value);
  } else if (SameText(name, "Caption")) {
    Caption = StringValue(value);
  } else if (SameText(name, "Hint")) {
    Hint = StringValue(value);
  } else if (SameText(name, "ImageIndex") || SameText(name, "ShortCut")) {
    (void)value;
  } else {
    return TComponent::SetProperty(name, value);
  }
  return true;
}

TFileRun::~TFileRun() { CloseProcess(); }

// Closing the handle does not end the program. Setting it to null makes a repeated call harmless.
void TFileRun::CloseProcess() {
  if (process_) CloseHandle(process_);
  process_ = nullptr;
}

void TFileRun::ExecuteTarget() {
  SHELLEXECUTEINFOA info = {};
  info.cbSize = sizeof(info);
  // Without SEE_MASK_FLAG_NO_UI the shell shows a box of its own for a refusal (and Wine then
  // leaves the box's last error behind): the refusal is shown once, by the default handler.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = nullptr;
  info.lpVerb = Operation.empty() ? nullptr : Operation.c_str();
  info.lpFile = FileName.c_str();
  info.lpParameters = Parameters.empty() ? nullptr : Parameters.c_str();
  info.lpDirectory = Directory.empty() ? nullptr : Directory.c_str();
  info.nShow = ShowCmd;
  BOOL started = ShellExecuteExA(&info);
  if (!started || reinterpret_cast<INT_PTR>(info.hInstApp) <= 32) {
    // Read before CloseHandle, which could change the last error.
    DWORD error = GetLastError();
    if (info.hProcess) CloseHandle(info.hProcess);
    throw EOSError(SysErrorMessage(error));
  }
  // The earlier handle is given up only after a successful start, so a failed one leaves it in
  // place. The new handle may be null when the shell started no process, and WaitForProcess then
  // returns at once.
  CloseProcess();
  process_ = info.hProcess;
}

void TFileRun::WaitForProcess() {
  // process_ is tested again on each turn because a handler run by ProcessMessages may close or
  // replace it. Waiting for input as well keeps the windows alive meanwhile.
  while (process_) {
    DWORD result = MsgWaitForMultipleObjects(1, &process_, FALSE, INFINITE, QS_ALLINPUT);
    // A failed wait ends the loop too, as it would otherwise spin.
    if (result == WAIT_OBJECT_0 || result == WAIT_FAILED) break;
    Application->ProcessMessages();
  }
  CloseProcess();
}

bool TFileRun::SetProperty(const std::string& name, const TPropertyValue& value) {
  if (SameText(name, "Operation")) {
    Operation = StringValue(value);
  } else if (SameText(name, "FileName")) {
    FileName = StringValue(value);
  } else if (SameText(name, "Parameters")) {
    Parameters = StringValue(value);
  } else if (SameText(name, "Directory")) {
    Directory = StringValue(value);
  } else if (SameText(name, "ShowCmd")) {
    // scShowNormal and scNormal give the same value.
    ShowCmd = IdentValue(value, {{"scHide", SW_HIDE},
                                 {"scShowNormal", SW_SHOWNORMAL},
                                 {"scNormal", SW_SHOWNORMAL},
                                 {"scShowMinimized", SW_SHOWMINIMIZED},
                                 {"scShowMaximized", SW_SHOWMAXIMIZED},
                                 {"scMaximize", SW_MAXIMIZE},
                                 {"scShowNoActivate", SW_SHOWNOACTIVATE},
                                 {"scShow", SW_SHOW},
                                 {"scMinimize", SW_MINIMIZE},
                                 {"scShowMinNoActive", SW_SHOWMINNOACTIVE},
                                 {"scShowNA", SW_SHOWNA},
                                 {"scRestore", SW_RESTORE},
                                 {"scDefault", SW_SHOWDEFAULT}});
  } else if (SameText(name, "Browse")) {
    Browse = BooleanValue(value);
  } else if (SameText(name, "BrowseDlg.Title")) {
    BrowseDlgTitle = StringValue(value);
  } else if (SameText(name, "BrowseDlg.Filter") || SameText(name, "BrowseDlg.InitialDir") ||
             SameText(name, "BrowseDlg.DefaultExt") || SameText(name, "BrowseDlg.Options")) {
    (void)value;
  } else {
    return TContainedAction::SetProperty(name, value);
  }
  return true;
}

}  // namespace vcl
