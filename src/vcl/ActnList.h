// src/vcl/ActnList.h
// Actions: the action manager that holds them in the form data, and the run-a-program action.
#ifndef VCL_ACTNLIST_H
#define VCL_ACTNLIST_H

#include <windows.h>

#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/FormData.h"

namespace vcl {

class TContainedAction;

class TActionManager : public TComponent, public TChildHolder {
 public:
  explicit TActionManager(TComponent* owner) : TComponent(owner) {}
  ~TActionManager() override;

  const std::string& StyleName() const { return style_name_; }
  int ActionCount() const { return static_cast<int>(actions_.size()); }
  TContainedAction* Actions(int index) const { return actions_[index]; }

  void AddReadChild(TComponent* child) override;
  void RemoveAction(TContainedAction* action);
  bool SetProperty(const std::string& name, const TPropertyValue& value) override;

 private:
  std::string style_name_;
  std::vector<TContainedAction*> actions_;
};

class TContainedAction : public TComponent {
 public:
  explicit TContainedAction(TComponent* owner) : TComponent(owner) {}
  ~TContainedAction() override;

  // Runs the action as the application dispatches one: an exception it raises goes to the
  // default exception handler and ends there. True when the action ran without one.
  bool Execute();
  // Runs the action; exceptions pass on to the caller.
  virtual void ExecuteTarget() = 0;

  std::string Category;
  std::string Caption;
  std::string Hint;

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;

 private:
  friend class TActionManager;
  TActionManager* manager_ = nullptr;
};

constexpr int scShowNoActivate = SW_SHOWNOACTIVATE;

// Starts a program (or opens a document) through the shell.
class TFileRun : public TContainedAction {
 public:
  explicit TFileRun(TComponent* owner) : TContainedAction(owner) {}
  ~TFileRun() override;

  // ShellExecuteExA with Operation, FileName, Parameters, Directory (none when empty) and
  // ShowCmd, without an owner window and without the shell's own error box. Raises EOSError with the system's text when the shell
  // refuses. Keeps the handle of the started process for WaitForProcess.
  void ExecuteTarget() override;
  // Waits for the process started last to end while the program keeps processing its
  // messages, then closes its handle. Returns at once when there is none.
  void WaitForProcess();
  HANDLE ProcessHandle() const { return process_; }

  std::string Operation = "open";
  std::string FileName;
  std::string Parameters;
  std::string Directory;
  int ShowCmd = SW_SHOWNORMAL;
  bool Browse = false;
  std::string BrowseDlgTitle;

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;

 private:
  void CloseProcess();
  HANDLE process_ = nullptr;
};

}  // namespace vcl

#endif  // VCL_ACTNLIST_H
