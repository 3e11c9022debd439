// src/vcl/ComCtrls.h
// The rich edit: a multi-line text control whose lines are a string list.
#ifndef VCL_COMCTRLS_H
#define VCL_COMCTRLS_H

#include <string>

#include "vcl/Classes.h"
#include "vcl/Controls.h"

namespace vcl {

class TRichEdit;

// The lines of a rich edit. Every change goes to the window at once, so the control always
// shows the list.
class TRichEditLines {
 public:
  explicit TRichEditLines(TRichEdit* edit) : edit_(edit) {}
  void Clear();
  int Add(const std::string& line);
  void AddStrings(const TStringList& lines);
  void Assign(const std::vector<std::string>& lines);
  int Count() const { return list_.Count(); }
  const std::string& operator[](int index) const { return list_[index]; }
  // As TStringList::IndexOf: without regard to case; -1 when missing.
  int IndexOf(const std::string& line) const { return list_.IndexOf(line); }
  const TStringList& List() const { return list_; }
  // The lines joined by line breaks, as the window holds them.
  std::string Text() const;

 private:
  TRichEdit* edit_;
  TStringList list_;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TRichEdit : public TControl {
 public:
  explicit TRichEdit(TComponent* owner);

  TRichEditLines& Lines() { return lines_; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);
  // The text of the window itself.
  std::string WindowText() const;

  bool SetProperty(const std::string& name, const TPropertyValue& value) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AfterCreateHandle() override;
  LRESULT WndProc(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  friend class TRichEditLines;
  void LinesChanged();

  TRichEditLines lines_{this};
  bool read_only_ = false;
  bool word_wrap_ = true;
  TScrollStyle scroll_bars_ = ssNone;
};

}  // namespace vcl

#endif  // VCL_COMCTRLS_H
