// Keystrokes to the stand-in player's window, read back from its log. The
// stand-in takes keys the way MPlayer does with -wid: on a child window of
// its own inside ours, its only top-level window being the system's IME one.
#include <windows.h>

#include <gtest/gtest.h>

#include "Commands.h"
#include "KeyForward.h"
#include "PlayerWindows.h"
#include "LaunchProcess.h"
#include "PlayerLaunch.h"
#include "PlayerState.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;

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

// One playback of the stand-in, ended like StopPlayback ends it.
class Playback {
 public:
  Playback(const TempDir& temp, const std::wstring& media, HWND canvas, const wchar_t* logName = L"player.log")
      : log_(temp.File(logName)) {
    ScopedEnv env(L"LUMIVO_STANDIN_LOG", log_);
    const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(canvas));
    PlayerHostWindow = canvas;
    started_ = LaunchPlayer(BuildPlayCommandLine(BinDir(), handle, L"000000", media), BinDir());
    if (started_) PlayerProcess.Reset(PlayerProcessInfo.hProcess);
  }
  ~Playback() {
    if (PlayerProcess) {
      TerminateProcess(PlayerProcess.Get(), 0);
      WaitForSingleObject(PlayerProcess.Get(), 5000);
    }
    PlayerProcess.Close();
    PlayerWindow = nullptr;
    DropWaitingKeys();
  }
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
  bool WaitForKeyLines(size_t count) {
    return PumpUntil([&] { return KeyLines(log_).size() >= count; }, 30000);
  }

 private:
  std::wstring log_;
  bool started_ = false;
};

std::string KeyLine(const char* message, unsigned wparam, uint32_t lparam) {
  char text[96];
  snprintf(text, sizeof text, "key %s wParam=%u lParam=0x%08X", message, wparam, lparam);
  return text;
}

TEST(KeyForward, EachKeyIsDownCharUpWithTheSameLParam) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"clip.flv");
  WriteScript(media, {});
  Playback playback(temp, media, canvas.Handle());
  ASSERT_TRUE(playback.Started());
  ASSERT_TRUE(playback.WaitForWindow());

  struct Case {
    uint16_t key;
    uint32_t lparam;
  };
  // Scan bytes as OemKeyScan gives them: 'p' 0x19, '\'' 0x28, '%' 0x06.
  const Case cases[] = {{112, 0xFF190001}, {39, 0xFF280001}, {37, 0xFF060001}};
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SendKeyToPlayer(c.key);
    expected.push_back(KeyLine("WM_KEYDOWN", c.key, c.lparam));
    expected.push_back(KeyLine("WM_CHAR", c.key, c.lparam));
    expected.push_back(KeyLine("WM_KEYUP", c.key, c.lparam));
  }
  ASSERT_TRUE(playback.WaitForKeyLines(expected.size()));
  EXPECT_EQ(KeyLines(playback.Log()), expected);
}

TEST(KeyForward, KeysBeforeThePlayerHasAWindowWaitForItInOrder) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"slow.flv");
  WriteScript(media, {"play windowdelay 1500"});
  Playback playback(temp, media, canvas.Handle());
  ASSERT_TRUE(playback.Started());
  SendKeyToPlayer(112);
  SendKeyToPlayer(39);
  EXPECT_EQ(PlayerWindow, nullptr);
  EXPECT_EQ(WaitingKeyCount(), 2u);
  ASSERT_TRUE(playback.WaitForWindow());
  EXPECT_TRUE(DeliverWaitingKeys());
  SendKeyToPlayer(37);
  EXPECT_NE(PlayerWindow, nullptr);
  ASSERT_TRUE(playback.WaitForKeyLines(9));
  const std::vector<std::string> keys = KeyLines(playback.Log());
  ASSERT_EQ(keys.size(), 9u) << "each key once";
  EXPECT_EQ(keys[0], KeyLine("WM_KEYDOWN", 112, 0xFF190001));
  EXPECT_EQ(keys[3], KeyLine("WM_KEYDOWN", 39, 0xFF280001));
  EXPECT_EQ(keys[6], KeyLine("WM_KEYDOWN", 37, 0xFF060001));
}

// A player busy starting its video output does not look at its messages for
// seconds; a key given then must neither be lost nor hold our window.
TEST(KeyForward, KeysToAStalledPlayerReturnAtOnceAndArriveLater) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"stall.flv");
  WriteScript(media, {"play stall 3000"});
  Playback playback(temp, media, canvas.Handle());
  ASSERT_TRUE(playback.WaitForWindow());
  ASSERT_TRUE(playback.WaitForLogLine("stall "));
  const ULONGLONG start = GetTickCount64();
  SendKeyToPlayer(112);
  SendKeyToPlayer(39);
  // A sent key waited up to 2 s per message; a posted one does not wait at
  // all, and a second leaves room for a busy machine.
  EXPECT_LT(GetTickCount64() - start, 1000u) << "a key waited on the player";
  EXPECT_TRUE(KeyLines(playback.Log()).empty()) << "the stalled player took a key";
  ASSERT_TRUE(playback.WaitForKeyLines(6));
  const std::vector<std::string> keys = KeyLines(playback.Log());
  EXPECT_EQ(keys[1], KeyLine("WM_CHAR", 112, 0xFF190001));
  EXPECT_EQ(keys[3], KeyLine("WM_KEYDOWN", 39, 0xFF280001));
}

TEST(KeyForward, ANewPlaybackSearchesAfresh) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"clip.flv");
  WriteScript(media, {});
  HWND first = nullptr;
  {
    Playback playback(temp, media, canvas.Handle());
    ASSERT_TRUE(playback.WaitForWindow());
    SendKeyToPlayer(112);
    first = PlayerWindow;
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(playback.WaitForKeyLines(3));
  }
  Playback second(temp, media, canvas.Handle(), L"second.log");
  ASSERT_TRUE(second.WaitForWindow());
  EXPECT_EQ(PlayerWindow, nullptr);
  SendKeyToPlayer(37);
  EXPECT_NE(PlayerWindow, first);
  DWORD owner = 0;
  GetWindowThreadProcessId(PlayerWindow, &owner);
  EXPECT_EQ(owner, PlayerProcessInfo.dwProcessId);
  ASSERT_TRUE(second.WaitForKeyLines(3));
  EXPECT_EQ(KeyLines(second.Log()).size(), 3u);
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

TEST(KeyForward, APlayerWithoutAWindowHoldsABoundedNumberOfKeys) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"nowindow.flv");
  WriteScript(media, {"play nowindow"});
  Playback playback(temp, media, canvas.Handle());
  ASSERT_TRUE(playback.Started());
  // It has read its script and runs on without a window.
  ASSERT_TRUE(playback.WaitForLogLine("nowindow"));
  for (int i = 0; i < 3; ++i) SendKeyToPlayer(112);
  EXPECT_EQ(PlayerWindow, nullptr);
  EXPECT_EQ(WaitingKeyCount(), 3u);
  for (size_t i = 0; i < 2 * kMaxWaitingKeys; ++i) SendKeyToPlayer(39);
  EXPECT_EQ(WaitingKeyCount(), kMaxWaitingKeys);
  EXPECT_FALSE(DeliverWaitingKeys());
  EXPECT_TRUE(KeyLines(playback.Log()).empty());
}

TEST(KeyForward, AKeyForADestroyedPlayerWindowWaitsQuietly) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"vanish.flv");
  // Long enough for the first key to reach the window on a busy machine.
  WriteScript(media, {"play destroywindow 3000"});
  Playback playback(temp, media, canvas.Handle());
  ASSERT_TRUE(playback.WaitForWindow());
  SendKeyToPlayer(112);
  HWND found = PlayerWindow;
  ASSERT_NE(found, nullptr);
  ASSERT_TRUE(playback.WaitForKeyLines(3));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(found); }, 30000));
  SendKeyToPlayer(39);  // must neither hang nor reach anything
  EXPECT_EQ(PlayerWindow, nullptr) << "a gone window is not kept";
  EXPECT_EQ(WaitingKeyCount(), 1u);
  EXPECT_EQ(KeyLines(playback.Log()).size(), 3u);
}

TEST(KeyForward, AReplacedPlayerWindowIsFoundAgain) {
  TempDir temp;
  Canvas canvas;
  const std::wstring media = temp.File(L"replace.flv");
  WriteScript(media, {"play replacewindow 3000"});
  Playback playback(temp, media, canvas.Handle());
  ASSERT_TRUE(playback.WaitForWindow());
  SendKeyToPlayer(112);
  HWND first = PlayerWindow;
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(playback.WaitForKeyLines(3));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(first); }, 30000));
  ASSERT_TRUE(playback.WaitForWindow());
  SendKeyToPlayer(39);
  EXPECT_NE(PlayerWindow, first);
  EXPECT_EQ(GetParent(PlayerWindow), canvas.Handle());
  ASSERT_TRUE(playback.WaitForKeyLines(6));
  const std::vector<std::string> keys = KeyLines(playback.Log());
  ASSERT_EQ(keys.size(), 6u) << "the keys after the swap reach the new window";
  EXPECT_EQ(keys[3], KeyLine("WM_KEYDOWN", 39, 0xFF280001));
}

// Where the player takes keys, by how it made its window: with -wid a child
// inside ours, its only top-level window the system's IME one (which must
// never be chosen); on its own, a top-level window.
TEST(KeyForward, TheWindowThatTakesKeysIsChosen) {
  struct Case {
    const char* name;
    const char* plan;
    bool inside;
  };
  const Case cases[] = {{"child inside ours", nullptr, true}, {"top-level of its own", "play ownwindow", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    Canvas canvas;
    const std::wstring media = temp.File(L"shape.flv");
    WriteScript(media, c.plan ? std::vector<std::string>{c.plan} : std::vector<std::string>{});
    Playback playback(temp, media, canvas.Handle());
    ASSERT_TRUE(playback.WaitForWindow());
    const DWORD pid = PlayerProcessInfo.dwProcessId;
    if (c.inside) {
      EXPECT_EQ(FindProcessWindow(pid), nullptr) << "only the IME window is top-level, and it is skipped";
    }
    SendKeyToPlayer(112);
    ASSERT_NE(PlayerWindow, nullptr);
    DWORD owner = 0;
    GetWindowThreadProcessId(PlayerWindow, &owner);
    EXPECT_EQ(owner, pid);
    EXPECT_EQ(GetParent(PlayerWindow) == canvas.Handle(), c.inside);
    wchar_t name[64] = {};
    GetClassNameW(PlayerWindow, name, 64);
    EXPECT_STRNE(name, L"IME");
    EXPECT_TRUE(playback.WaitForKeyLines(3)) << "the key reached the player";
  }
}

}  // namespace
}  // namespace lumivo
