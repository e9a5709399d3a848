// Catches the modal boxes that the calling thread shows while code runs,
// records what each one showed, and answers it from a script.
//
//   DialogCatcher catcher;                 // arm before the call
//   catcher.Expect(Answer::Ok);            // one answer per expected box, in order
//   tk::ShowErrorDialog(L"Broken");        // returns once the catcher has answered
//   ASSERT_EQ(catcher.Boxes().size(), 1u);
//   EXPECT_EQ(catcher.Boxes()[0].caption, L"Lumivo");
//   EXPECT_TRUE(catcher.Problems().empty());
//
//   catcher.ExpectOpenDialog(L"C:\\media\\clip.flv");  // types the name, presses Open
//   catcher.ExpectOpenDialogCancel();                  // presses Cancel
//
// How it works: a thread timer, which every modal loop of the thread
// dispatches, looks for visible top-level "#32770" windows of the thread.
// A box is read and answered about 50 ms after it first shows (never from a
// hook); answers are posted, so a box opened by an answer is caught as well.
// A box with no scripted answer left, or of the wrong kind for the next
// answer, is recorded as unexpected and cancelled. A box still open
// `watchdog_ms` after it showed is ended with EndDialog(0), so a missed
// expectation fails the test instead of hanging it. One catcher per thread.
//
// What Wine lets us tell apart: MessageBoxW has its text in a static with id
// 0xFFFF; Wine's task dialog is a "#32770" carrying the "TaskDialogInfo"
// window property, its texts in plain statics; the open dialog has the
// file-name control cmb13 (0x47c) or edt1 (0x480). The icon is read from the
// SS_ICON static (both box kinds load the shared stock icons under Wine).
#pragma once
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace winetest {

enum class Answer { Ok, Cancel };
enum class BoxKind { MessageBox, TaskDialog, OpenDialog, Other };
enum class IconKind { None, Error, Warning, Information, Question, Unknown };

std::ostream& operator<<(std::ostream& out, BoxKind kind);
std::ostream& operator<<(std::ostream& out, IconKind kind);

struct BoxControl {
  std::wstring class_name;
  int id = 0;
  std::wstring text;
};

struct CaughtBox {
  BoxKind kind = BoxKind::Other;
  std::wstring caption;
  // MessageBox: the message; task dialog: its static texts joined by "\n".
  std::wstring text;
  IconKind icon = IconKind::None;
  HWND owner = nullptr;
  // False while a modal box is up: the owner is disabled.
  bool owner_enabled = false;
  // Every descendant control, in enumeration order.
  std::vector<BoxControl> controls;
  bool expected = false;
  // Text of the first control with this id (e.g. 0x470, the filter list).
  std::wstring ControlText(int id) const;
};

class DialogCatcher {
 public:
  explicit DialogCatcher(uint32_t watchdog_ms = 10000);
  ~DialogCatcher();
  DialogCatcher(const DialogCatcher&) = delete;
  DialogCatcher& operator=(const DialogCatcher&) = delete;

  // A message box or task dialog, answered with OK or Cancel.
  void Expect(Answer answer);
  // An open-file dialog: type this name into it and press Open.
  void ExpectOpenDialog(const std::wstring& file_name);
  void ExpectOpenDialogCancel();

  const std::vector<CaughtBox>& Boxes() const { return boxes_; }
  // Scripted answers not used by any box.
  size_t Unused() const { return script_.size(); }
  // Unexpected boxes, wrong kinds, watchdog ends; empty when all went to plan.
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  struct Step {
    bool open_dialog = false;
    Answer answer = Answer::Ok;
    std::wstring file_name;
  };
  struct Seen {
    HWND hwnd = nullptr;
    uint64_t first_seen = 0;
    bool answered = false;
    bool ended = false;
  };
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  void Tick();
  void Reply(HWND box, CaughtBox& caught);

  uint32_t watchdog_ms_;
  UINT_PTR timer_ = 0;
  bool busy_ = false;
  std::vector<Step> script_;
  std::vector<Seen> seen_;
  std::vector<CaughtBox> boxes_;
  std::vector<std::string> problems_;
};

}  // namespace winetest
