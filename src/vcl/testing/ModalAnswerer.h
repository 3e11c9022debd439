// src/vcl/testing/ModalAnswerer.h
// Answers modal boxes and dialogs from a timer of the test's own thread. The timer's procedure
// runs inside whatever modal loop is up (the layer's own, MessageBoxA's, the file dialog's):
// it finds the thread's top window, records its caption, texts and buttons, and carries out
// the next scripted answer. A script that finds nothing to answer within the timeout fails the
// test and closes the top window, so a test never hangs on a box.
#ifndef VCL_TESTING_MODALANSWERER_H
#define VCL_TESTING_MODALANSWERER_H

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vcl::testing {

struct SeenWindow {
  std::string class_name;
  std::string caption;
  std::string text;                  // the static texts, joined by "\n"
  std::vector<std::string> buttons;  // the visible push buttons' captions
  std::string default_button;        // caption of the BS_DEFPUSHBUTTON one, if any
  bool has_icon = false;             // a visible icon static
  bool others_disabled = false;      // every other visible top-level window was disabled
};

class ModalAnswerer {
 public:
  using Action = std::function<void(HWND window)>;

  explicit ModalAnswerer(DWORD timeout_ms = 10000);
  ~ModalAnswerer();
  ModalAnswerer(const ModalAnswerer&) = delete;
  ModalAnswerer& operator=(const ModalAnswerer&) = delete;

  // Scripted answers, carried out in order, one per window that comes up.
  ModalAnswerer& Click(const std::string& button_caption);
  ModalAnswerer& Close();                          // WM_CLOSE, as the close box
  ModalAnswerer& Key(UINT vk, bool ctrl = false);  // a key press on the window's focus
  ModalAnswerer& Do(Action action);                // anything else

  const std::vector<SeenWindow>& Seen() const { return seen_; }
  size_t Pending() const { return script_.size(); }
  bool TimedOut() const { return timed_out_; }

 private:
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);
  void Tick();

  UINT_PTR timer_ = 0;
  DWORD timeout_ms_;
  DWORD last_progress_;
  int cooldown_ = 0;
  bool timed_out_ = false;
  bool busy_ = false;
  std::deque<Action> script_;
  std::vector<SeenWindow> seen_;
};

// What the answerer records of a window.
SeenWindow Describe(HWND window);

}  // namespace vcl::testing

#endif  // VCL_TESTING_MODALANSWERER_H
