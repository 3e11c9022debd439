// src/vcl/testing/ModalAnswerer.cpp
#include "vcl/testing/ModalAnswerer.h"

#include <gtest/gtest.h>

#include <map>

#include "vcl/Classes.h"
#include "vcl/testing/WindowDriver.h"

namespace vcl::testing {

using vcl::SameText;

namespace {

// Thread timers carry no pointer: the procedure finds its answerer by the timer's id.
std::map<UINT_PTR, ModalAnswerer*>& Answerers() {
  static std::map<UINT_PTR, ModalAnswerer*> answerers;
  return answerers;
}

constexpr UINT kTickMs = 50;

}  // namespace

// Static texts are joined with line breaks, and only push buttons are listed, so check boxes and
// radio buttons are left out.
SeenWindow Describe(HWND window) {
  SeenWindow seen;
  seen.class_name = WindowClass(window);
  seen.caption = WindowText(window);
  for (HWND child : FindChildren(window, nullptr)) {
    if (!IsWindowVisible(child)) continue;
    std::string cls = WindowClass(child);
    LONG style = GetWindowLongA(child, GWL_STYLE);
    if (SameText(cls, "Static")) {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        seen.has_icon = true;
      } else {
        std::string text = WindowText(child);
        if (!text.empty()) seen.text += (seen.text.empty() ? "" : "\n") + text;
      }
    } else if (SameText(cls, "Button")) {
      LONG type = style & BS_TYPEMASK;
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        seen.buttons.push_back(WindowText(child));
        if (type == BS_DEFPUSHBUTTON) seen.default_button = WindowText(child);
      }
    }
  }
  struct Context {
    HWND window;
    bool all_disabled;
  } context{window, true};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND other, LPARAM lparam) -> BOOL {
        auto* c = reinterpret_cast<Context*>(lparam);
        // Windows owned by the described one are skipped. With no other visible window, the result
        // stays true.
        if (other != c->window && IsWindowVisible(other) && IsWindowEnabled(other) &&
            GetWindow(other, GW_OWNER) != c->window) {
          c->all_disabled = false;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&context));
  seen.others_disabled = context.all_disabled;
  return seen;
}

ModalAnswerer::ModalAnswerer(DWORD timeout_ms)
    : timeout_ms_(timeout_ms), last_progress_(GetTickCount()) {
  // A timer without a window gets its id from the system, and its messages are dispatched by
  // whatever loop the thread is running, a modal one included.
  timer_ = SetTimer(nullptr, 0, kTickMs, &ModalAnswerer::TimerProc);
  Answerers()[timer_] = this;
}

ModalAnswerer::~ModalAnswerer() {
  KillTimer(nullptr, timer_);
  Answerers().erase(timer_);
  ReleaseModifiers();
}

ModalAnswerer& ModalAnswerer::Click(const std::string& button_caption) {
  // The button is looked up when the answer runs, not when it is queued. If it is missing, the
  // window is closed so that its modal loop ends and the test can go on to report the failure.
  return Do([button_caption](HWND window) {
    HWND button = FindChild(window, button_caption, "Button");
    if (!button) {
      ADD_FAILURE() << "no button \"" << button_caption << "\" in \"" << WindowText(window) << "\"";
      PostMessageA(window, WM_CLOSE, 0, 0);
      return;
    }
    // Posted: what the click starts (another box, say) runs after this answer has returned.
    PostMessageA(button, BM_CLICK, 0, 0);
  });
}

ModalAnswerer& ModalAnswerer::Close() {
  return Do([](HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); });
}

ModalAnswerer& ModalAnswerer::Key(UINT vk, bool ctrl) {
  return Do([vk, ctrl](HWND window) {
    HWND focus = GetFocus();
    // The key goes to the focused control only when that belongs to the answered window; otherwise
    // the window itself gets it.
    PostKey(focus && (focus == window || IsChild(window, focus)) ? focus : window, vk, ctrl);
  });
}

ModalAnswerer& ModalAnswerer::Do(Action action) {
  script_.push_back(std::move(action));
  // Queuing an answer restarts the timeout, so time spent before it does not count.
  last_progress_ = GetTickCount();
  return *this;
}

void CALLBACK ModalAnswerer::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Answerers().find(id);
  if (it != Answerers().end()) it->second->Tick();
}

void ModalAnswerer::Tick() {
  // An answer that processes messages itself must not run the next one inside it.
  if (busy_) return;
  if (cooldown_ > 0) {
    // Gives the answered window's loop time to end before the next look.
    if (--cooldown_ == 0) ReleaseModifiers();
    return;
  }
  if (script_.empty()) return;
  HWND window = ModalTopWindow();
  if (window) {
    // Described before the action runs, because the action may change or close the window.
    seen_.push_back(Describe(window));
    // The action is taken off the script before it runs, so it can queue further answers itself.
    Action action = std::move(script_.front());
    script_.pop_front();
    busy_ = true;
    action(window);
    busy_ = false;
    last_progress_ = GetTickCount();
    // The next three ticks only count down, and the third releases the modifier keys. The fourth
    // looks for a window again, about 200 ms after this answer.
    cooldown_ = 3;
    return;
  }
  if (GetTickCount() - last_progress_ > timeout_ms_) {
    timed_out_ = true;
    ADD_FAILURE() << "no window came up to answer (" << script_.size() << " answers left)";
    // Emptying the script makes the timeout report itself once and not on every later tick.
    script_.clear();
  }
}

}  // namespace vcl::testing
