// Faults and bad input, one row each, on a real main window and mostly
// through the Open command and its dialog: what the user sees, and that no
// row crashes, hangs, leaves a player running or a handle open.
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogCatcher.h"
#include "FaultSupport.h"
#include "KeyForward.h"
#include "PlayFormFixture.h"
#include "PlayerState.h"
#include "ProbeRun.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;
using namespace lumivo::faults;
using winetest::Answer;
using winetest::BoxKind;
using winetest::CaughtBox;
using winetest::DialogCatcher;

constexpr wchar_t kReinstall[] = L"Player error, please reinstall this software.";
constexpr wchar_t kUnknownFormat[] = L"Failed to open this file, unknown format or damaged.";
constexpr char kSizes[] = "write ID_VIDEO_WIDTH=320\\nID_VIDEO_HEIGHT=240\\n";
// What a loaded machine may add to a time limit of the product's.
constexpr ULONGLONG kLoadSlackMs = 15000;

// One run of a row.
struct Run {
  TPlayForm& form;
  HWND hwnd;
  std::wstring dir;  // the run's own folder, with its trailing backslash
  std::wstring log;
  std::wstring file;  // the name given to the open dialog
  // Files chosen in the open dialog during the run.
  int chosen = 0;
  ULONGLONG openTook = 0;  // the first open, dialog included
  std::unique_ptr<PlayerWatchdog> watchdog;  // over that open, when a row arms one
};

// Which player runs the open started, as the stand-in logged them.
// Refused: the identify run said no; the play run started beside it may or
// may not have logged its start before it was ended.
enum class Ran { Nothing, Refused, Play };

struct Box {
  BoxKind kind;
  const wchar_t* caption;
  const wchar_t* text;
};

// How the name reaches the open flow: typed into the real open dialog, or
// handed straight to it.
enum class Via { Dialog, Direct };

struct Row {
  const char* name;
  Via via;
  std::function<void(Run&)> prepare;
  std::vector<Box> boxes;  // after the open dialog, in order
  Ran ran;
  // What the user does next, with what that must show; may be empty.
  std::function<void(Run&)> then;
};

const Box kReinstallBox{BoxKind::TaskDialog, L"Lumivo", kReinstall};
const Box kUnknownFormatBox{BoxKind::TaskDialog, L"Lumivo", kUnknownFormat};
const Box kCannotFindBox{BoxKind::MessageBox, L"Error", L"Cannot find "};

// --- preparing a row ---

std::wstring Script(const Run& run, const std::wstring& name, const std::vector<std::string>& directives) {
  const std::wstring path = run.dir + name;
  WriteScript(path, directives);
  return path;
}

std::string ShippedPlayerBytes() {
  std::string bytes;
  HANDLE file = CreateFileW((BinDir() + L"mplayer.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

// AppDir becomes a folder of the row's own; `player` is what lies there as
// mplayer.exe (nothing when null). The runner puts AppDir back.
void UsePlayerFolder(Run& run, const std::string* player) {
  const std::wstring dir = run.dir + L"player\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  if (player) WriteFileBytes(dir + L"mplayer.exe", *player);
  AppDir = dir;
  run.file = Script(run, L"clip.flv", {kSizes});
}

// --- what the user does next ---

// A 320x240 video: the video area 640x480.
void VideoAreaIs640By480(Run& run) { EXPECT_TRUE(VideoAreaIs(run.form, 640, 480)); }

std::string PlayCommandLine(const Run& run) {
  for (const std::string& line : ReadLines(run.log)) {
    if (line.rfind("cmdline ", 0) == 0 && line.find(" -wid ") != std::string::npos) return line;
  }
  return std::string();
}

void ThePlayerGotTheWholeName(Run& run) {
  // The probe read the file by that name; the play command line carries it.
  EXPECT_NE(PlayCommandLine(run).find("\"" + Narrow(run.file) + "\""), std::string::npos);
  VideoAreaIs640By480(run);
}

// True once the player has answered a question Lumivo asked after this
// call, twice over: the second round goes only once the first answer is in,
// so whatever went to the player's window before the call has been through
// its message loop by then, and Lumivo's timer has run on past it.
bool PlayerAnsweredLaterQuestions() {
  for (int round = 0; round < 2; ++round) {
    // Asked here: a paused player is asked nothing.
    if (!PumpUntil([] { return PlayerSlaveChannel.Ask(PlayerQuestion::kPosition); }, 30000)) return false;
    const uint32_t later = PlayerSlaveChannel.Report().answers + PlayerSlaveChannel.Unanswered();
    if (!PumpUntil([&] { return PlayerSlaveChannel.Report().answers >= later; }, 30000)) return false;
  }
  return true;
}

// True once the window's player tick, had one been due a tick from now, has
// had its turn: a timer of this thread set now for two ticks fires after it.
bool tickTimerFired;
void CALLBACK NoteTickTimer(HWND, UINT, UINT_PTR, DWORD) { tickTimerFired = true; }
bool PlayerTickHadItsTurn() {
  tickTimerFired = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 2 * kAskIntervalMs, NoteTickTimer);
  const bool turned = timer != 0 && PumpUntil([] { return tickTimerFired; }, 30000);
  if (timer != 0) KillTimer(nullptr, timer);
  return turned;
}

// Play/Pause, Forward, Backward and a click: no box, and the player gets
// each once, in order, whatever became of its window.
void CommandsReachThePlayer(Run& run, size_t keysBefore) {
  DialogCatcher quiet;
  run.form.PauseMenuItem.Click();
  run.form.ForwardMenuItem.Click();
  run.form.BackwardMenuItem.Click();
  // Where a click in the picture lands.
  const HWND picture = run.form.VideoArea.Handle();
  SendMessageW(picture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  SendMessageW(picture, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
  // Its answer to a question asked after them all: they have all arrived.
  ASSERT_TRUE(PumpUntil([] { return WaitingKeyCount() == 0; }, 30000));
  const uint32_t answers = PlayerSlaveChannel.Report().answers;
  ASSERT_TRUE(PumpUntil([] { return PlayerSlaveChannel.Ask(PlayerQuestion::kMute); }, 30000));
  ASSERT_TRUE(PumpUntil(
      [&] { return PlayerSlaveChannel.Report().answers > answers && PlayerSlaveChannel.Unanswered() == 0; }, 30000));
  EXPECT_TRUE(quiet.Boxes().empty());
  const std::vector<std::string> keys = KeyLines(run.log);
  const std::vector<std::string> expected = {"slave pause", "slave seek 10 0", "slave seek -10 0", "slave pause"};
  ASSERT_EQ(keys.size(), keysBefore + expected.size());
  EXPECT_EQ(std::vector<std::string>(keys.begin() + static_cast<std::ptrdiff_t>(keysBefore), keys.end()), expected);
  // The window still plays the file as far as the user can tell.
  EXPECT_TRUE(PlayerProcess);
  EXPECT_EQ(CaptionOf(run.hwnd), L"Lumivo - " + run.file);
}

// The window notices the end itself, says what happened and comes to rest.
void PlayerEndsByItself(Run& run) {
  DialogCatcher boxes(60000);
  boxes.Expect(Answer::Ok);
  ASSERT_TRUE(PumpUntil([] { return !PlayerProcess; }, 30000)) << "the crash went unnoticed";
  ASSERT_TRUE(PumpUntil([&] { return !boxes.Boxes().empty(); }, 30000));
  EXPECT_EQ(boxes.Boxes()[0].text, L"The player stopped unexpectedly (exit code 3).");
  EXPECT_EQ(boxes.Boxes()[0].caption, L"Error");
  EXPECT_EQ(CaptionOf(run.hwnd), IdleCaption());
  EXPECT_EQ(run.form.PauseMenuItem.Caption(), L"Play");
  EXPECT_EQ(WaitingKeyCount(), 0u);
}

void PlayerHasNoWindow(Run& run) {
  ASSERT_TRUE(WaitForLogLine(run.log, "nowindow"));
  CommandsReachThePlayer(run, 0);
  EXPECT_EQ(CountOwnPlayerProcesses(), 1);
}

void PlayerWindowGoes(Run& run) {
  ASSERT_TRUE(WaitForLogLine(run.log, "window "));
  run.form.PauseMenuItem.Click();
  ASSERT_TRUE(PumpUntil([&] { return KeyLines(run.log).size() >= 1; }, 30000));
  ASSERT_TRUE(WaitForLogLine(run.log, "window destroyed", 20000));
  // Commands do not go through its window: later keys still arrive.
  CommandsReachThePlayer(run, 1);
  EXPECT_EQ(CountOwnPlayerProcesses(), 1);
}

// Chooses the file in the open dialog; nothing else may show.
void OpenWithNoBox(Run& run, const std::wstring& file) {
  DialogCatcher catcher;
  catcher.ExpectOpenDialog(file);
  ++run.chosen;
  run.form.OpenMenuItem.Click();
  EXPECT_TRUE(catcher.Problems().empty()) << ::testing::PrintToString(catcher.Problems());
  EXPECT_EQ(catcher.Boxes().size(), 1u);
}

void OpenAgainWhilePlaying(Run& run) {
  const DWORD firstId = PlayerProcessInfo.dwProcessId;
  HANDLE first = OpenProcess(SYNCHRONIZE, FALSE, firstId);
  ASSERT_NE(first, nullptr);
  const std::wstring second = Script(run, L"second.flv", {"write ID_VIDEO_WIDTH=640\\nID_VIDEO_HEIGHT=360\\n"});
  OpenWithNoBox(run, second);
  EXPECT_EQ(WaitForSingleObject(first, 10000), WAIT_OBJECT_0);
  CloseHandle(first);
  ASSERT_TRUE(PlayerProcess);
  EXPECT_NE(PlayerProcessInfo.dwProcessId, firstId);
  EXPECT_EQ(CaptionOf(run.hwnd), L"Lumivo - " + second);
  EXPECT_TRUE(PumpUntil([] { return CountOwnPlayerProcesses() == 1; }, 10000));
}

// Sends the window a message from another thread, the way the system asks
// whether a window still answers, and notes when the answer came.
class Asker {
 public:
  // Returns as the other thread starts to ask; this thread has not answered
  // yet, as it looks at no message meanwhile.
  explicit Asker(HWND hwnd)
      : hwnd_(hwnd),
        asking_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        thread_(CreateThread(nullptr, 0, Ask, this, 0, nullptr)) {
    WaitForSingleObject(asking_, 30000);
  }
  ~Asker() {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(asking_);
  }
  Asker(const Asker&) = delete;
  Asker& operator=(const Asker&) = delete;

  // Pumps this thread's messages until the answer is in.
  bool Answered() {
    PumpUntil([this] { return done_.load(); }, 30000);
    return answered_;
  }
  ULONGLONG At() const { return at_; }

 private:
  static DWORD WINAPI Ask(void* self) {
    auto* asker = static_cast<Asker*>(self);
    SetEvent(asker->asking_);
    DWORD_PTR result = 0;
    asker->answered_ = SendMessageTimeoutW(asker->hwnd_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result) != 0;
    asker->at_ = GetTickCount64();
    asker->done_ = true;
    return 0;
  }

  HWND hwnd_;
  HANDLE asking_;
  std::atomic<bool> answered_{false}, done_{false};
  std::atomic<ULONGLONG> at_{0};
  HANDLE thread_;
};

void KeysGiveUpOnAHungPlayer(Run& run) {
  ASSERT_TRUE(WaitForLogLine(run.log, "stopped pumping"));
  HANDLE player = OpenProcess(SYNCHRONIZE, FALSE, PlayerProcessInfo.dwProcessId);
  ASSERT_NE(player, nullptr);
  {
    PlayerWatchdog watchdog(30000);
    for (tk::MenuItem* item : {&run.form.PauseMenuItem, &run.form.ForwardMenuItem}) {
      Asker asker(run.hwnd);
      const ULONGLONG start = GetTickCount64();
      item->Click();
      // Keys go into the slave pipe: the window never waits on the player
      // (a second leaves room for a busy machine).
      EXPECT_LT(GetTickCount64() - start, 1000u) << Narrow(item->Caption());
      EXPECT_TRUE(asker.Answered());
    }
    EXPECT_FALSE(watchdog.Fired()) << "a key waited on the hung player for ever";
  }
  EXPECT_TRUE(KeyLines(run.log).empty());
  EXPECT_TRUE(PlayerProcess);
  run.form.StopMenuItem.Click();
  EXPECT_EQ(WaitForSingleObject(player, 10000), WAIT_OBJECT_0);
  CloseHandle(player);
  // Ended by Stop: the stand-in logs its own end only once its host is gone.
  EXPECT_TRUE(IsWindow(run.hwnd));
  EXPECT_EQ(CountLogLines(run.log, "exit 0 target window gone"), 0u);
}

void TheProbeWasEndedAndASecondOpenPlays(Run& run) {
  EXPECT_FALSE(run.watchdog->Fired()) << "the probe waited on its player for ever";
  run.watchdog.reset();
  // The message came once the time limit was out: Lumivo ended the run, the
  // stand-in never logged an end of its own.
  EXPECT_GE(run.openTook, kProbeTimeLimitMs);
  EXPECT_LT(run.openTook, kProbeTimeLimitMs + kLoadSlackMs);
  EXPECT_EQ(CountLogLines(run.log, "exit "), 0u);

  const std::wstring second = Script(run, L"second.flv", {kSizes});
  OpenWithNoBox(run, second);
  EXPECT_TRUE(PlayerProcess);
  EXPECT_EQ(CaptionOf(run.hwnd), L"Lumivo - " + second);
  EXPECT_EQ(run.form.PauseMenuItem.Caption(), L"Pause");
}

void StopTwice(Run& run) {
  DialogCatcher quiet;
  for (int i = 0; i < 2; ++i) {
    run.form.StopMenuItem.Click();
    EXPECT_FALSE(PlayerProcess);
    EXPECT_EQ(CaptionOf(run.hwnd), IdleCaption());
    EXPECT_EQ(run.form.PauseMenuItem.Caption(), L"Play");
    EXPECT_TRUE(WaitNoOwnPlayers());
  }
  // Whatever the stops left to the window's timer has happened by then.
  ASSERT_TRUE(PlayerTickHadItsTurn());
  EXPECT_TRUE(quiet.Boxes().empty()) << Narrow(quiet.Boxes().empty() ? L"" : quiet.Boxes()[0].text);
  // And the window plays the next file as ever: its player answers.
  const std::wstring next = Script(run, L"next.flv", {kSizes});
  TPlayFormTestAccess::Open(run.form, next);
  ASSERT_TRUE(PlayerProcess);
  EXPECT_TRUE(PlayerAnsweredLaterQuestions()) << "the next player answered nothing";
  EXPECT_TRUE(quiet.Boxes().empty()) << Narrow(quiet.Boxes().empty() ? L"" : quiet.Boxes()[0].text);
  EXPECT_EQ(CaptionOf(run.hwnd), L"Lumivo - " + next);
}

void ExitWhilePlaying(Run& run) {
  HANDLE player = OpenProcess(SYNCHRONIZE, FALSE, PlayerProcessInfo.dwProcessId);
  ASSERT_NE(player, nullptr);
  run.form.ExitMenuItem.Click();
  EXPECT_FALSE(IsWindow(run.hwnd));
  EXPECT_FALSE(PlayerProcess);
  EXPECT_EQ(WaitForSingleObject(player, 10000), WAIT_OBJECT_0);
  CloseHandle(player);
}

// --- the rows' own set-ups ---

// A script media file named clip.flv with these directives.
std::function<void(Run&)> Clip(std::vector<std::string> directives) {
  return [directives](Run& r) { r.file = Script(r, L"clip.flv", directives); };
}

void NoPlayer(Run& r) { UsePlayerFolder(r, nullptr); }

void PlayerIsADirectory(Run& r) {
  UsePlayerFolder(r, nullptr);
  CreateDirectoryW((AppDir + L"mplayer.exe").c_str(), nullptr);
}

void PlayerOf8191Bytes(Run& r) {
  std::string bytes = ShippedPlayerBytes();
  bytes.resize(8191);
  UsePlayerFolder(r, &bytes);
}

void PlayerWithAWrongMark(Run& r) {
  std::string bytes = ShippedPlayerBytes();
  bytes.at(4495) = static_cast<char>(bytes.at(4495) ^ 0x5A);  // the third mark byte
  UsePlayerFolder(r, &bytes);
}

// Gone between its choosing and its opening.
void MissingFile(Run& r) { r.file = r.dir + L"gone.flv"; }

void FiftyMegabytes(Run& r) {
  // 64-byte lines, 50 MiB in all, after the sizes.
  const std::string line = "ID_CLIP_INFO_VALUE0=" + std::string(42, 'x') + "\\r\\n";
  r.file = Script(r, L"clip.flv", {kSizes, "repeat 819200 " + line});
}

// An identify run that would sleep for ten minutes. Were the probe to wait
// for it, the watchdog ends it long before, and the row fails on the time.
void ProbeThatNeverEnds(Run& r) {
  r.file = Script(r, L"clip.flv", {"sleep 600000"});
  r.watchdog = std::make_unique<PlayerWatchdog>(kProbeTimeLimitMs + 3 * kLoadSlackMs);
}

void NonAsciiName(Run& r) { r.file = Script(r, L"vid\u00e9o \u00fc\u00df \u65e5\u672c \u0416\u20ac.flv", {kSizes}); }

void LongPath(Run& r) {
  std::wstring dir = r.dir.substr(0, r.dir.size() - 1);
  for (wchar_t c : {L'a', L'b', L'c'}) {
    dir += L"\\" + std::wstring(200, c);
    CreateDirectoryW(dir.c_str(), nullptr);
  }
  r.file = dir + L"\\clip.flv";
  ASSERT_GT(r.file.size(), 600u);
  WriteScript(r.file, {kSizes});
}

const std::vector<Row>& Rows() {
  // clang-format off
  static const std::vector<Row> rows = {
      {"PlayerMissing", Via::Dialog, NoPlayer, {kReinstallBox}, Ran::Nothing, nullptr},
      {"PlayerIsADirectory", Via::Dialog, PlayerIsADirectory, {kReinstallBox}, Ran::Nothing, nullptr},
      {"PlayerOf8191Bytes", Via::Dialog, PlayerOf8191Bytes, {kReinstallBox}, Ran::Nothing, nullptr},
      {"PlayerWithAWrongMarkByte", Via::Dialog, PlayerWithAWrongMark, {kReinstallBox}, Ran::Nothing, nullptr},
      {"MediaFileIsMissing", Via::Direct, MissingFile, {kCannotFindBox}, Ran::Nothing, nullptr},
      {"PlayerExits1", Via::Dialog, Clip({kSizes, "exit 1"}), {kUnknownFormatBox}, Ran::Refused, nullptr},
      {"PlayerPrintsOnlyBlanks", Via::Dialog, Clip({"write  \\r\\n\\t \\n", "repeat 4000  \\t\\r\\n"}),
       {kUnknownFormatBox}, Ran::Refused, nullptr},
      {"PlayerPrints50MB", Via::Dialog, FiftyMegabytes, {}, Ran::Play, VideoAreaIs640By480},
      {"PlayerPrintsOnlyZeroBytes", Via::Dialog, Clip({"write \\0\\0\\0\\0"}), {kUnknownFormatBox}, Ran::Refused,
       nullptr},
      // Were the zero ignored, the later height would win.
      {"AZeroByteEndsWhatIsRead", Via::Dialog,
       Clip({"write ID_VIDEO_WIDTH=320\\nID_VIDEO_HEIGHT=240\\0\\nID_VIDEO_HEIGHT=900\\n"}), {}, Ran::Play,
       VideoAreaIs640By480},
      {"PlayerCrashesSoonAfterStart", Via::Dialog, Clip({kSizes, "play crashafter 4000"}), {}, Ran::Play,
       PlayerEndsByItself},
      {"PlayerNeverMakesAWindow", Via::Dialog, Clip({kSizes, "play nowindow"}), {}, Ran::Play, PlayerHasNoWindow},
      {"PlayerWindowDestroyedDuringPlayback", Via::Dialog, Clip({kSizes, "play destroywindow 2500"}), {}, Ran::Play,
       PlayerWindowGoes},
      {"PlayerStopsPumping", Via::Dialog, Clip({kSizes, "play stoppumping 500"}), {}, Ran::Play,
       KeysGiveUpOnAHungPlayer},
      {"ProbeNeverEnds", Via::Dialog, ProbeThatNeverEnds, {kUnknownFormatBox}, Ran::Refused,
       TheProbeWasEndedAndASecondOpenPlays},
      {"NameWithCharactersAbove128", Via::Dialog, NonAsciiName, {}, Ran::Play, ThePlayerGotTheWholeName},
      // Wine's open dialog overruns its own MAX_PATH buffers on a name this
      // long and dies, so the name goes to the open flow directly.
      {"PathOfMoreThan600Characters", Via::Direct, LongPath, {}, Ran::Play, ThePlayerGotTheWholeName},
      {"OpenAgainWhilePlaying", Via::Dialog, Clip({kSizes}), {}, Ran::Play, OpenAgainWhilePlaying},
      {"StopPressedTwice", Via::Dialog, Clip({kSizes}), {}, Ran::Play, StopTwice},
      {"ExitDuringPlayback", Via::Dialog, Clip({kSizes}), {}, Ran::Play, ExitWhilePlaying},
  };
  // clang-format on
  return rows;
}

void ExpectBoxes(const std::vector<CaughtBox>& seen, const std::vector<Box>& expected, Via via) {
  const size_t first = via == Via::Dialog ? 1 : 0;
  ASSERT_EQ(seen.size(), expected.size() + first);
  if (via == Via::Dialog) {
    EXPECT_EQ(seen[0].kind, BoxKind::OpenDialog);
  }
  for (size_t i = 0; i < expected.size(); ++i) {
    const CaughtBox& box = seen[i + first];
    EXPECT_EQ(box.kind, expected[i].kind);
    EXPECT_EQ(box.caption, expected[i].caption);
    EXPECT_EQ(box.icon, winetest::IconKind::Error);
    // A task dialog's text joins all its statics.
    EXPECT_NE(box.text.find(expected[i].text), std::wstring::npos) << Narrow(box.text);
  }
}

void ExpectRan(const Run& run, Ran ran) {
  // The play run logs as it starts; wait for it before counting.
  if (ran == Ran::Play) {
    EXPECT_TRUE(PumpUntil([&] { return !PlayCommandLine(run).empty(); }, 10000));
  }
  const size_t all = CountLogLines(run.log, "cmdline ");
  const size_t plays = PlayCommandLine(run).empty() ? 0 : 1;
  switch (ran) {
    case Ran::Nothing:
      EXPECT_EQ(all, 0u);
      break;
    case Ran::Refused:
      EXPECT_GE(all, 1u);
      EXPECT_LE(all, 2u);
      // Nothing was given to a play run of a file refused.
      EXPECT_EQ(CountLogLines(run.log, "slave "), 0u);
      break;
    case Ran::Play:
      EXPECT_EQ(all, 2u);
      EXPECT_EQ(plays, 1u);
      break;
  }
}

// Runs the row in `dir`, a folder of its own (with the trailing backslash);
// gives the number of files chosen in the open dialog.
void RunRow(const Row& row, const std::wstring& dir, int& chosen) {
  chosen = 0;
  LiveForm live;
  ASSERT_NE(live.Hwnd(), nullptr);
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  Run run{live.Form(), live.Hwnd(), dir, dir + L"player.log", std::wstring(), 0, 0, nullptr};
  ScopedEnv env(L"LUMIVO_STANDIN_LOG", run.log);
  // Put back what a row changes: AppDir, and the current folder, which the
  // open dialog moves into the row's folder.
  wchar_t cwd[MAX_PATH * 4] = {};
  GetCurrentDirectoryW(MAX_PATH * 4, cwd);
  struct Restore {
    const Run& run;
    int& chosen;
    std::wstring appDir;
    std::wstring cwd;
    ~Restore() {
      chosen = run.chosen;
      AppDir = appDir;
      SetCurrentDirectoryW(cwd.c_str());
      // Names beyond MAX_PATH are more than the test folder's own clean-up
      // can take. Under load Wine may hold the folder a moment longer.
      const std::wstring folder = run.dir.substr(0, run.dir.size() - 1);
      PumpUntil(
          [&] {
            RemoveTree(folder);
            return GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
          },
          2000);
    }
  } restore{run, chosen, AppDir, cwd};

  row.prepare(run);
  ASSERT_FALSE(run.file.empty());
  {
    DialogCatcher catcher;
    if (row.via == Via::Dialog) catcher.ExpectOpenDialog(run.file);
    for (size_t i = 0; i < row.boxes.size(); ++i) catcher.Expect(Answer::Ok);
    const ULONGLONG start = GetTickCount64();
    if (row.via == Via::Dialog) {
      ++run.chosen;
      run.form.OpenMenuItem.Click();
    } else {
      TPlayFormTestAccess::Open(run.form, run.file);
    }
    run.openTook = GetTickCount64() - start;
    EXPECT_TRUE(catcher.Problems().empty()) << ::testing::PrintToString(catcher.Problems());
    ExpectBoxes(catcher.Boxes(), row.boxes, row.via);
  }
  // Either the file plays or the window is idle again; nothing in between.
  if (row.ran == Ran::Play) {
    EXPECT_TRUE(PlayerProcess);
    EXPECT_EQ(CaptionOf(run.hwnd), L"Lumivo - " + run.file);
    EXPECT_EQ(run.form.PauseMenuItem.Caption(), L"Pause");
  } else {
    EXPECT_FALSE(PlayerProcess);
    EXPECT_EQ(CaptionOf(run.hwnd), IdleCaption());
    EXPECT_EQ(run.form.PauseMenuItem.Caption(), L"Play");
  }
  ExpectRan(run, row.ran);
  if (row.then) row.then(run);

  if (IsWindow(run.hwnd)) run.form.StopMenuItem.Click();
  EXPECT_FALSE(PlayerProcess);
  EXPECT_TRUE(WaitNoOwnPlayers()) << "a player process was left behind";
}

class FaultsTest : public ::testing::TestWithParam<size_t> {};

TEST_P(FaultsTest, Row) {
  const Row& row = Rows()[GetParam()];
  TempDir temp;
  ASSERT_FALSE(temp.Path().empty());
  const std::wstring base = DirOf(temp);
  // The first run makes what the system makes once per process (the open
  // dialog's shell objects, the player job); the second must give back all
  // it took.
  int chosen = 0;
  RunRow(row, base + L"first\\", chosen);
  if (HasFailure()) return;
  const DWORD before = HandleCount();
  ASSERT_GT(before, 0u);
  RunRow(row, base + L"second\\", chosen);
  // Wine's open dialog keeps one registry key open for each file chosen in
  // it (its recently-used list; a bare GetOpenFileNameW does the same), and
  // Lumivo opens no registry key at all: those are allowed for, nothing else.
  const DWORD allowed = before + static_cast<DWORD>(chosen);
  DWORD after = 0;
  PumpUntil([&] { return (after = HandleCount()) <= allowed; }, 5000);
  EXPECT_LE(after, allowed) << "handles left open by one run";
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultsTest, ::testing::Range<size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return Rows()[info.param].name; });

}  // namespace
}  // namespace lumivo
