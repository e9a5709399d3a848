// Keys to the stand-in player, read back from its log. The player takes them
// as the slave commands its own bindings of those keys run, over the channel
// Lumivo holds: its window's key queue holds six events and drops the rest.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyForward.h"
#include "PlayerLaunch.h"
#include "PlayerState.h"
#include "PlayerWindows.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;

constexpr uint16_t kPause = 112;  // the 'p' the menu sends
constexpr uint16_t kRight = 39;
constexpr uint16_t kLeft = 37;
constexpr uint16_t kUnknownKey = 'Q';

const char* LineFor(uint16_t key) {
  switch (key) {
    case kPause: return "slave pause";
    case kRight: return "slave seek 10 0";
    case kLeft: return "slave seek -10 0";
  }
  return nullptr;
}

// A plain window of ours for the player to draw into.
class Canvas {
 public:
  Canvas() {
    hwnd_ = CreateWindowExW(0, L"STATIC", L"canvas", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  }
  ~Canvas() { DestroyWindow(hwnd_); }
  HWND Handle() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// One playback of the stand-in, started and ended as an open and Stop do.
class Playback {
 public:
  Playback(const TempDir& temp, const std::wstring& media, HWND canvas, const wchar_t* logName = L"player.log")
      : log_(temp.File(logName)) {
    ScopedEnv env(L"LUMIVO_STANDIN_LOG", log_);
    PlayRequest request;
    request.player = BinDir() + L"mplayer.exe";
    request.directory = BinDir();
    request.host = canvas;
    request.fileName = media;
    started_ = StartPlayer(request);
  }
  ~Playback() { EndPlayer(); }
  bool Started() const { return started_; }
  const std::wstring& Log() const { return log_; }
  bool WaitForWindow() {
    return PumpUntil([] { return FindPlayerWindow(PlayerHostWindow, PlayerProcessInfo.dwProcessId) != nullptr; },
                     30000);
  }
  // Until the stand-in logs a line that begins with prefix.
  bool WaitForLogLine(const std::string& prefix) {
    return PumpUntil(
        [&] {
          for (const std::string& line : ReadLines(log_)) {
            if (line.rfind(prefix, 0) == 0) return true;
          }
          return false;
        },
        30000);
  }
  // Every key command the player ran before a question asked after every
  // key: one lost, doubled late or out of order shows.
  std::vector<std::string> KeysUntilAnswer() {
    EXPECT_TRUE(PumpUntil(
        [] {
          PlayerSlaveChannel.Drain();
          return DeliverWaitingKeys() && PlayerSlaveChannel.Unanswered() < PlayerChannel::kMaxUnanswered;
        },
        30000));
    const uint32_t answers = PlayerSlaveChannel.Report().answers;
    EXPECT_TRUE(PlayerSlaveChannel.Ask(PlayerQuestion::kMute));
    EXPECT_TRUE(PumpUntil(
        [&] {
          PlayerSlaveChannel.Drain();
          return PlayerSlaveChannel.Report().answers > answers && PlayerSlaveChannel.Unanswered() == 0;
        },
        30000))
        << "the player never answered";
    return KeyLines(log_);
  }

 private:
  std::wstring log_;
  bool started_ = false;
};

std::vector<std::string> LinesFor(const std::vector<uint16_t>& keys) {
  std::vector<std::string> lines;
  for (uint16_t key : keys) {
    if (LineFor(key)) lines.push_back(LineFor(key));
  }
  return lines;
}

TEST(KeyForward, EachKeyIsItsSlaveCommandOnceAndInOrder) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"clip.flv");
  WriteScript(media, {});
  Playback playback(temp, media, canvas.Handle());
  ASSERT_TRUE(playback.Started());
  const std::vector<uint16_t> keys = {kPause, kRight, kUnknownKey, kLeft, kPause, kPause, kRight, kRight};
  for (uint16_t key : keys) SendKeyToPlayer(key);
  EXPECT_EQ(playback.KeysUntilAnswer(), LinesFor(keys)) << "no window keys either";
}

// Thirty presses at twenty a second, repeats side by side: MPlayer's window
// queue held six of them.
TEST(KeyForward, AFastBurstReachesThePlayerOnceEachInOrder) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"burst.flv");
  WriteScript(media, {"play length 600000"});
  Playback playback(temp, media, canvas.Handle());
  ASSERT_TRUE(playback.Started());
  ASSERT_TRUE(playback.WaitForWindow());
  const uint16_t pattern[] = {kPause, kPause, kRight, kRight, kRight, kPause, kLeft, kLeft, kPause, kRight};
  std::vector<uint16_t> keys;
  for (int i = 0; i < 30; ++i) keys.push_back(pattern[i % 10]);
  for (uint16_t key : keys) {
    SendKeyToPlayer(key);
    winetest::PumpMessages(50);  // the pace of the presses, not a wait for an event
    PlayerSlaveChannel.Drain();
    DeliverWaitingKeys();
  }
  EXPECT_EQ(playback.KeysUntilAnswer(), LinesFor(keys));
}

// While a file opens (its probe, its launch) keys wait for the player it
// starts, then go to it once each.
TEST(KeyForward, KeysDuringAnOpenWaitForItsPlayer) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"open.flv");
  WriteScript(media, {"play windowdelay 1500"});
  SendKeyToPlayer(kPause);
  EXPECT_EQ(WaitingKeyCount(), 0u) << "no player and none coming";
  AwaitPlayer();
  SendKeyToPlayer(kRight);
  SendKeyToPlayer(kRight);
  SendKeyToPlayer(kPause);
  EXPECT_EQ(WaitingKeyCount(), 3u);
  EXPECT_FALSE(DeliverWaitingKeys());
  Playback playback(temp, media, canvas.Handle());
  ASSERT_TRUE(playback.Started());
  SendKeyToPlayer(kLeft);
  EXPECT_EQ(playback.KeysUntilAnswer(), LinesFor({kRight, kRight, kPause, kLeft}));
}

// A player busy starting its video output reads nothing for seconds; keys
// given then neither hold our window nor get lost, and arrive once each.
TEST(KeyForward, KeysToAStalledPlayerReturnAtOnceAndArriveOnceLater) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"stall.flv");
  WriteScript(media, {"play stall 3000"});
  Playback playback(temp, media, canvas.Handle());
  ASSERT_TRUE(playback.Started());
  ASSERT_TRUE(playback.WaitForLogLine("stall "));
  const std::vector<uint16_t> keys = {kPause, kRight, kRight, kPause, kLeft, kPause, kPause};
  const ULONGLONG start = GetTickCount64();
  for (uint16_t key : keys) SendKeyToPlayer(key);
  // A second leaves room for a busy machine; a key that waited on the player takes seconds.
  EXPECT_LT(GetTickCount64() - start, 1000u) << "a key waited on the player";
  ASSERT_TRUE(playback.WaitForLogLine("stall over"));
  EXPECT_EQ(playback.KeysUntilAnswer(), LinesFor(keys));
}

// Keys wait, up to a bound, while the player has too many questions unanswered.
TEST(KeyForward, APlayerThatReadsNothingHoldsABoundedNumberOfKeys) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"deaf.flv");
  WriteScript(media, {"play stoppumping 0"});
  Playback playback(temp, media, canvas.Handle());
  ASSERT_TRUE(playback.Started());
  ASSERT_TRUE(playback.WaitForLogLine("stopped pumping"));
  while (PlayerSlaveChannel.Unanswered() < PlayerChannel::kMaxUnanswered) {
    ASSERT_TRUE(PlayerSlaveChannel.Ask(PlayerQuestion::kPosition));
  }
  for (size_t i = 0; i < 2 * kMaxWaitingKeys; ++i) SendKeyToPlayer(i % 2 ? kPause : kRight);
  EXPECT_EQ(WaitingKeyCount(), kMaxWaitingKeys);
  EXPECT_FALSE(DeliverWaitingKeys());
  EndPlayer();
  EXPECT_EQ(WaitingKeyCount(), 0u) << "an ended playback takes its keys along";
  EXPECT_FALSE(PlayerAwaited());
}

// The commands do not need the player's window: gone or replaced, keys still arrive.
TEST(KeyForward, KeysArriveWhateverBecomesOfThePlayersWindow) {
  const struct {
    const char* plan;
    const char* logged;
  } cases[] = {{"play destroywindow 1000", "window destroyed"}, {"play replacewindow 1000", "window replaced"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plan);
    TempDir temp;
    Canvas canvas;
    const std::wstring media = temp.File(L"window.flv");
    WriteScript(media, {c.plan});
    Playback playback(temp, media, canvas.Handle());
    ASSERT_TRUE(playback.Started());
    SendKeyToPlayer(kPause);
    ASSERT_TRUE(playback.WaitForLogLine(c.logged));
    SendKeyToPlayer(kRight);
    EXPECT_EQ(playback.KeysUntilAnswer(), LinesFor({kPause, kRight}));
  }
}

TEST(KeyForward, OnlyWindowsOfTheSoughtProcessAreChosen) {
  Canvas canvas;  // a top-level window of ours
  EXPECT_EQ(FindProcessWindow(0), nullptr);
  HWND mine = FindProcessWindow(GetCurrentProcessId());
  ASSERT_NE(mine, nullptr);
  DWORD owner = 0;
  GetWindowThreadProcessId(mine, &owner);
  EXPECT_EQ(owner, GetCurrentProcessId());
  wchar_t name[64] = {};
  GetClassNameW(mine, name, 64);
  EXPECT_STRNE(name, L"IME") << "this thread has an IME window too; it is never the answer";
  // A process id no process has, and no id at all.
  EXPECT_EQ(FindProcessWindow(0xFFFFFFF0u), nullptr);
  EXPECT_EQ(FindPlayerWindow(canvas.Handle(), 0), nullptr);
  // Our own child is not another process's.
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, canvas.Handle(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  EXPECT_EQ(FindProcessChildWindow(canvas.Handle(), GetCurrentProcessId()), child);
  EXPECT_EQ(FindProcessChildWindow(canvas.Handle(), 0xFFFFFFF0u), nullptr);
  EXPECT_EQ(FindProcessChildWindow(nullptr, GetCurrentProcessId()), nullptr);
}

}  // namespace
}  // namespace lumivo
