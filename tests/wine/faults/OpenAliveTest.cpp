// An open that keeps the window alive: it answers while the file is probed,
// Stop and closing end the probe at once, and a file that is not there is
// named without disturbing what plays.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "DialogCatcher.h"
#include "FaultSupport.h"
#include "PlayFormFixture.h"
#include "PlayerState.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;
using faults::CaptionOf;
using faults::CountLogLines;
using faults::IdleCaption;

// Upper limit in milliseconds for the waits below. A wait ends as soon as its condition holds, so
// a passing run does not spend it.
constexpr uint32_t kPatienceMs = 30000;
// The doubled backslash leaves a backslash and an n in the string, so this stays a single script
// line.
constexpr char kSizes[] = "write ID_VIDEO_WIDTH=640\\nID_VIDEO_HEIGHT=360\\n";

// Asks the window, from a thread of its own, to answer WM_NULL within a
// second, again and again until told to stop; counts what went unanswered.
class Prodder {
 public:
  explicit Prodder(HWND hwnd) : hwnd_(hwnd), thread_(CreateThread(nullptr, 0, Prod, this, 0, nullptr)) {}
  ~Prodder() { Finish(); }
  // Call this on the window's own thread, because only its pumping can answer a question still
  // pending. A second call, such as the destructor's, does nothing, since the handle is null by
  // then.
  void Finish() {
    stop_ = true;
    if (thread_) {
      // Its last question is answered by this thread's pumping.
      PumpUntil([this] { return WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0; }, 30000);
      // If the pumping gave up, this still keeps the thread from outliving the object it uses. It
      // ends because each question times out by itself after a second.
      WaitForSingleObject(thread_, INFINITE);
      CloseHandle(thread_);
      thread_ = nullptr;
    }
  }
  int Asked() const { return asked_; }
  int Unanswered() const { return unanswered_; }

 private:
  static DWORD WINAPI Prod(void* self) {
    auto* p = static_cast<Prodder*>(self);
    while (!p->stop_) {
      DWORD_PTR result = 0;
      ++p->asked_;
      // A zero return means a timeout or a failed send, and both count as unanswered.
      if (!SendMessageTimeoutW(p->hwnd_, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result)) ++p->unanswered_;
      Sleep(100);
    }
    return 0;
  }
  HWND hwnd_;
  std::atomic<bool> stop_{false};
  std::atomic<int> asked_{0}, unanswered_{0};
  // Declared last so that it is initialized last: the thread starts running in the constructor's
  // initializer and reads the members above at once.
  HANDLE thread_;
};

// Runs `act` from the window's own message loop once the stand-in's
// identify run and the play run beside it have started, that is, in the
// middle of the probe.
class DuringTheProbe {
 public:
  // A timer without a window hands its callback no pointer to an object, so Tick finds this one
  // through current_. Only one instance may therefore exist at a time.
  DuringTheProbe(std::wstring log, std::function<void()> act) : log_(std::move(log)), act_(std::move(act)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 20, &Tick);
  }
  ~DuringTheProbe() {
    if (timer_) KillTimer(nullptr, timer_);
    // A tick already queued survives KillTimer; with this null it finds nothing to touch.
    current_ = nullptr;
  }
  bool Acted() const { return acted_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DuringTheProbe* self = current_;
    // One "cmdline " line comes from the identify run and one from the play run, so a count of one
    // is still too early.
    if (!self || self->acted_ || CountLogLines(self->log_, "cmdline ") < 2) return;
    // Marked and the timer killed before the action runs, because the action may pump messages and
    // let another tick in.
    self->acted_ = true;
    KillTimer(nullptr, self->timer_);
    self->timer_ = 0;
    self->act_();
  }
  static inline DuringTheProbe* current_ = nullptr;
  std::wstring log_;
  std::function<void()> act_;
  UINT_PTR timer_ = 0;
  bool acted_ = false;
};

class OpenAliveTest : public PlayFormTest {
 protected:
  // A test may have closed the window itself, so Stop is called only while it exists. The wait for
  // the players comes after it, as a clip may still be playing.
  void TearDown() override {
    if (IsWindow(Hwnd())) TPlayFormTestAccess::Stop(Form());
    EXPECT_TRUE(faults::WaitNoOwnPlayers(kPatienceMs)) << "a player outlived its test";
    PlayFormTest::TearDown();
  }
  // The sleep stands before the sizes, so the probe has to wait `ms` for them.
  std::wstring SlowClip(uint32_t ms) {
    const std::wstring file = temp_.File(L"slow.flv");
    EXPECT_TRUE(WriteScript(file, {"sleep " + std::to_string(ms), kSizes}));
    return file;
  }
  std::wstring Clip(const wchar_t* name) {
    const std::wstring file = temp_.File(name);
    EXPECT_TRUE(WriteScript(file, {kSizes}));
    return file;
  }

  // The order of these three matters: log_ is built from temp_, and env_ from log_.
  TempDir temp_;
  const std::wstring log_ = temp_.File(L"player.log");
  ScopedEnv env_{L"LUMIVO_STANDIN_LOG", log_};
};

TEST_F(OpenAliveTest, TheWindowAnswersWhileAnEightSecondProbeRuns) {
  const std::wstring clip = SlowClip(8000);
  Prodder prodder(Hwnd());
  const ULONGLONG start = GetTickCount64();
  TPlayFormTestAccess::Open(Form(), clip);
  const ULONGLONG took = GetTickCount64() - start;
  prodder.Finish();
  EXPECT_GE(took, 7000u) << "the probe did not run its eight seconds";
  EXPECT_TRUE(PlayerProcess) << "the slow file did not play";
  // Answered questions come about every 100 ms, some 80 in eight seconds. If each timed out, a
  // round would take 1.1 seconds and only about seven would fit.
  EXPECT_GE(prodder.Asked(), 10);
  EXPECT_EQ(prodder.Unanswered(), 0) << "of " << prodder.Asked() << " questions";
}

TEST_F(OpenAliveTest, StopDuringAProbeCancelsTheOpenQuietly) {
  // The sleep is far longer than the 20 seconds allowed below, so an open that waited the probe
  // out cannot pass.
  const std::wstring clip = SlowClip(60000);
  winetest::DialogCatcher boxes;
  DuringTheProbe stop(log_, [this] { Form().StopMenuItem.Click(); });
  const ULONGLONG start = GetTickCount64();
  TPlayFormTestAccess::Open(Form(), clip);
  EXPECT_TRUE(stop.Acted());
  EXPECT_LT(GetTickCount64() - start, 20000u) << "the open waited the probe out";
  EXPECT_TRUE(boxes.Boxes().empty()) << "Stop is no error";
  EXPECT_FALSE(PlayerProcess);
  EXPECT_EQ(CaptionOf(Hwnd()), IdleCaption());
  EXPECT_EQ(Form().PauseMenuItem.Caption(), L"Play");
  EXPECT_EQ(CountLogLines(log_, "slave "), 0u) << "the play run was given something";
  EXPECT_TRUE(faults::WaitNoOwnPlayers(kPatienceMs)) << "the identify run or the play run was left running";
}

TEST_F(OpenAliveTest, ClosingTheWindowDuringAProbeEndsIt) {
  const std::wstring clip = SlowClip(60000);
  // SendMessageW on the window's own thread calls its procedure directly, so the close is handled
  // inside the running Open and not queued behind it.
  DuringTheProbe close(log_, [this] { SendMessageW(Hwnd(), WM_CLOSE, 0, 0); });
  const ULONGLONG start = GetTickCount64();
  TPlayFormTestAccess::Open(Form(), clip);
  EXPECT_TRUE(close.Acted());
  EXPECT_LT(GetTickCount64() - start, 20000u) << "the open waited the probe out";
  EXPECT_FALSE(IsWindow(Hwnd()));
  EXPECT_FALSE(PlayerProcess);
  EXPECT_TRUE(faults::WaitNoOwnPlayers(kPatienceMs)) << "the identify run or the play run was left running";
}

TEST_F(OpenAliveTest, AMissingFileIsNamedAndWhatPlaysGoesOn) {
  const std::wstring playing = Clip(L"playing.flv");
  TPlayFormTestAccess::Open(Form(), playing);
  ASSERT_TRUE(PlayerProcess);
  // The same process id afterwards shows that the player was never replaced, which the flag alone
  // would not.
  const DWORD player = PlayerProcessInfo.dwProcessId;
  const std::wstring missing = temp_.File(L"not here.flv");
  const struct {
    const char* way;
    std::function<void()> open;
  } ways[] = {
      {"command line",
       [&] {
         Form().OpenFromCommandLine(missing);
         winetest::PumpMessages(200);
       }},
      {"drop", [&] { Form().FormDropFiles(&Form(), {missing}); }},
      {"chosen, then gone", [&] { TPlayFormTestAccess::Open(Form(), missing); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    // A new catcher for each way, so that the first box is this round's own.
    winetest::DialogCatcher boxes;
    boxes.Expect(winetest::Answer::Ok);
    way.open();
    ASSERT_TRUE(PumpUntil([&] { return !boxes.Boxes().empty(); }, kPatienceMs)) << "no word of the missing file";
    EXPECT_EQ(boxes.Boxes()[0].text, L"Cannot find " + missing + L".");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"Error");
    EXPECT_TRUE(PlayerProcess) << "the playback stopped";
    EXPECT_EQ(PlayerProcessInfo.dwProcessId, player);
    EXPECT_EQ(CaptionOf(Hwnd()), L"Lumivo - " + playing);
  }
}

TEST_F(OpenAliveTest, APathTooLongForTheDialogGetsItsAnswerNotACrash) {
  // Whole 17-character folder names are added until the path has at least 300 characters, beyond
  // MAX_PATH (260). From 60 characters, 15 of them give 315.
  std::wstring name = temp_.Path() + L"\\";
  while (name.size() < 300) name += L"long folder name\\";
  name += L"clip.flv";
  winetest::DialogCatcher boxes(60000);
  // The answers are lined up before the click, since a modal dialog holds Click until it is
  // closed.
  boxes.ExpectOpenDialog(name);
  boxes.Expect(winetest::Answer::Ok);  // the dialog's own word on it
  boxes.ExpectOpenDialogCancel();
  Form().OpenMenuItem.Click();
  ASSERT_TRUE(IsWindow(Hwnd()));
  EXPECT_FALSE(PlayerProcess);
  ASSERT_GE(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].kind, winetest::BoxKind::OpenDialog);
  EXPECT_EQ(CountLogLines(log_, "cmdline "), 0u) << "nothing was opened";
}

}  // namespace
}  // namespace lumivo
