/*
 * Finds this thread's modal boxes by polling, records each one and answers it from a script. Every
 * tick compares the visible boxes with seen_: a new box is only noted, a settled one is passed to
 * Read and then Reply, and one that outlives the watchdog is ended. Reply uses up the first script
 * step only if its kind fits the box. Everything runs on the thread that made the catcher, inside
 * whichever message loop is running, so the code under test may sit blocked in a modal call
 * meanwhile.
 */
#include "DialogCatcher.h"

#include <commctrl.h>

#include <algorithm>

namespace winetest {

namespace {

constexpr UINT kTickMs = 20;
constexpr uint64_t kSettleMs = 50;  // let the box finish its own set-up first
constexpr int kMessageTextId = 0xFFFF;
constexpr int kFileNameCombo = 0x47c;  // cmb13
constexpr int kFileNameEdit = 0x480;   // edt1

// A thread timer's callback gets no user pointer, so OnTimer finds its catcher here. Being
// thread_local, catchers on different threads do not meet.
thread_local DialogCatcher* active_catcher = nullptr;

std::wstring TextOf(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  // One place more for the terminating null, which the resize then drops: a text of 5 characters
  // gets a buffer of 6 and ends as a string of 5. The resize also covers a text that came back
  // shorter than announced.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, &text[0], length + 1)));
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

bool IsIconStatic(HWND hwnd) {
  // The static's type is a number in the low bits, not a flag, so it is masked and compared whole.
  // Testing for the SS_ICON bits (3) alone would also match SS_RIGHT (2).
  return ClassOf(hwnd) == L"Static" && (GetWindowLongW(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

IconKind KindOfIcon(HICON icon) {
  if (!icon) return IconKind::None;
  // Stock icons are shared: loading one again gives the same handle, so handles can be compared
  // and nothing has to be destroyed. An icon of the program's own ends as Unknown.
  if (icon == LoadIconW(nullptr, IDI_ERROR)) return IconKind::Error;
  if (icon == LoadIconW(nullptr, IDI_WARNING)) return IconKind::Warning;
  if (icon == LoadIconW(nullptr, IDI_INFORMATION)) return IconKind::Information;
  if (icon == LoadIconW(nullptr, IDI_QUESTION)) return IconKind::Question;
  return IconKind::Unknown;
}

// Named CALLBACK functions, not lambdas: 32-bit Windows wants stdcall here.
BOOL CALLBACK AddWindow(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

BOOL CALLBACK AddVisibleBox(HWND hwnd, LPARAM list) {
  if (IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770") AddWindow(hwnd, list);
  // TRUE even for a window that does not fit, since FALSE would stop the enumeration and hide the
  // boxes after it.
  return TRUE;
}

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(parent, AddWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<HWND> VisibleBoxesOfThisThread() {
  std::vector<HWND> found;
  EnumThreadWindows(GetCurrentThreadId(), AddVisibleBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

CaughtBox Read(HWND box) {
  CaughtBox caught;
  caught.caption = TextOf(box);
  caught.owner = GetWindow(box, GW_OWNER);
  caught.owner_enabled = caught.owner && IsWindowEnabled(caught.owner);
  HWND message_text = nullptr;
  bool file_name_control = false;
  std::wstring statics;
  for (HWND child : Descendants(box)) {
    BoxControl control{ClassOf(child), GetDlgCtrlID(child), TextOf(child)};
    // Only the low 16 bits are compared, so a text static whose id reads as -1 matches 0xFFFF just
    // as 65535 does.
    const int id = control.id & 0xFFFF;
    if (id == kMessageTextId && control.class_name == L"Static") message_text = child;
    if (id == kFileNameCombo || id == kFileNameEdit) file_name_control = true;
    if (IsIconStatic(child)) {
      // The first icon found is kept. A static that holds no icon leaves None, so a later one
      // still gets its turn.
      if (caught.icon == IconKind::None) {
        caught.icon = KindOfIcon(reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)));
      }
    } else if (control.class_name == L"Static" && !control.text.empty() && GetParent(child) == box) {
      // Only direct children of the box get here, joined in enumeration order: "A" and "B" give
      // "A\nB".
      if (!statics.empty()) statics += L"\n";
      statics += control.text;
    }
    caught.controls.push_back(control);
  }
  // The window property is tested before the control ids, so a task dialog is named as such
  // whatever ids its children have. A box that fits none of the three stays Other, with its text
  // empty.
  if (GetPropW(box, L"TaskDialogInfo")) {
    caught.kind = BoxKind::TaskDialog;
    caught.text = statics;
  } else if (message_text) {
    caught.kind = BoxKind::MessageBox;
    caught.text = TextOf(message_text);
  } else if (file_name_control) {
    caught.kind = BoxKind::OpenDialog;
  }
  return caught;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
  return out;
}

void PostCommand(HWND box, int id) {
  // Posted, not sent: the timer callback returns before the box acts on it, so whatever the answer
  // opens does not run inside Tick. The message has the form of a real button click, with the
  // button's handle in the last parameter.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, BoxKind kind) {
  switch (kind) {
    case BoxKind::MessageBox: return out << "MessageBox";
    case BoxKind::TaskDialog: return out << "TaskDialog";
    case BoxKind::OpenDialog: return out << "OpenDialog";
    case BoxKind::Other: return out << "Other";
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, IconKind kind) {
  switch (kind) {
    case IconKind::None: return out << "None";
    case IconKind::Error: return out << "Error";
    case IconKind::Warning: return out << "Warning";
    case IconKind::Information: return out << "Information";
    case IconKind::Question: return out << "Question";
    case IconKind::Unknown: return out << "Unknown";
  }
  return out;
}

std::wstring CaughtBox::ControlText(int id) const {
  for (const BoxControl& control : controls) {
    if ((control.id & 0xFFFF) == (id & 0xFFFF)) return control.text;
  }
  return std::wstring();
}

DialogCatcher::DialogCatcher(uint32_t watchdog_ms) : watchdog_ms_(watchdog_ms) {
  // The newer catcher takes over all the same; the problem is only recorded.
  if (active_catcher) problems_.push_back("another DialogCatcher is already active on this thread");
  active_catcher = this;
  // With no window the system picks the timer id, so the returned value has to be kept for
  // KillTimer.
  timer_ = SetTimer(nullptr, 0, kTickMs, &DialogCatcher::OnTimer);
}

DialogCatcher::~DialogCatcher() {
  if (timer_) KillTimer(nullptr, timer_);
  // An older catcher that goes first must not switch off the one that replaced it.
  if (active_catcher == this) active_catcher = nullptr;
}

void DialogCatcher::Expect(winetest::Answer answer) {
  Step step;
  step.answer = answer;
  script_.push_back(step);
}

void DialogCatcher::ExpectOpenDialog(const std::wstring& file_name) {
  Step step;
  step.open_dialog = true;
  step.file_name = file_name;
  script_.push_back(step);
}

void DialogCatcher::ExpectOpenDialogCancel() {
  Step step;
  step.open_dialog = true;
  step.answer = Answer::Cancel;
  script_.push_back(step);
}

void CALLBACK DialogCatcher::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (active_catcher) active_catcher->Tick();
}

void DialogCatcher::Tick() {
  // Reading a box sends messages to its controls, and a message loop entered from there could
  // dispatch the timer again. A nested tick would change seen_ and boxes_ while this one holds an
  // iterator and a reference into them.
  if (busy_) return;
  busy_ = true;
  const uint64_t now = GetTickCount64();
  const std::vector<HWND> visible = VisibleBoxesOfThisThread();
  // Forget boxes that have closed, so a reused handle counts as a new box.
  seen_.erase(std::remove_if(seen_.begin(), seen_.end(),
                             [&](const Seen& s) {
                               return std::find(visible.begin(), visible.end(), s.hwnd) == visible.end();
                             }),
              seen_.end());
  for (HWND box : visible) {
    auto it = std::find_if(seen_.begin(), seen_.end(), [box](const Seen& s) { return s.hwnd == box; });
    if (it == seen_.end()) {
      seen_.push_back(Seen{box, now, false, false});
      continue;
    }
    // With the default watchdog, a box first seen at 1000 is answered at the first tick from 1050
    // and, if still open, ended at the first tick from 11000. The answer is tried first, so even a
    // very short watchdog lets the box be recorded before it is ended.
    if (!it->answered && now - it->first_seen >= kSettleMs) {
      it->answered = true;
      boxes_.push_back(Read(box));
      Reply(box, boxes_.back());
    } else if (!it->ended && now - it->first_seen >= watchdog_ms_) {
      // Set before EndDialog, so the same box is not reported again at the next tick if it is
      // still visible.
      it->ended = true;
      problems_.push_back("watchdog ended a box still open: \"" + Narrow(TextOf(box)) + "\"");
      EndDialog(box, 0);
    }
  }
  busy_ = false;
}

void DialogCatcher::Reply(HWND box, CaughtBox& caught) {
  const bool is_open = caught.kind == BoxKind::OpenDialog;
  // A box of kind Other counts as not being an open dialog, so a plain Expect fits it. On a
  // mismatch the step stays in the script for a later box, and shows up in Unused if none comes.
  if (script_.empty() || script_.front().open_dialog != is_open) {
    problems_.push_back(std::string(script_.empty() ? "unexpected box" : "box of the wrong kind") + ": \"" +
                        Narrow(caught.caption) + "\" \"" + Narrow(caught.text) + "\"");
    PostCommand(box, IDCANCEL);
    return;
  }
  // A copy, because the erase below destroys the element.
  const Step step = script_.front();
  script_.erase(script_.begin());
  // Written into the entry already stored in boxes_, which is why Tick passes a reference to it.
  caught.expected = true;
  if (step.open_dialog && step.answer == Answer::Ok) {
    // The combo is tried first, then the plain edit. The name is set at once while the button
    // press is only queued, so the dialog has the name before it sees OK.
    HWND name = GetDlgItem(box, kFileNameCombo);
    if (!name) name = GetDlgItem(box, kFileNameEdit);
    SetWindowTextW(name, step.file_name.c_str());
    PostCommand(box, IDOK);
  } else if (caught.kind == BoxKind::TaskDialog && step.answer == Answer::Ok) {
    // Wine's task dialog wants the button's handle with WM_COMMAND; its own click message does not.
    PostMessageW(box, TDM_CLICK_BUTTON, IDOK, 0);
  } else {
    // Message boxes come here for both answers, open dialogs and task dialogs only to be
    // cancelled.
    PostCommand(box, step.answer == Answer::Ok ? IDOK : IDCANCEL);
  }
}

}  // namespace winetest
