// The real mplayer.exe the packages ship, driven by a real main window the
// way a user drives it: what the probe learns, where the player's window
// goes, what its keys do, and that no way of ending leaves it running.
// Under Wine its picture is not visible in our window, so the player is
// watched through itself: its window, its process, the frames it saves.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include "DialogCatcher.h"
#include "FaultSupport.h"
#include "KeyForward.h"
#include "PlayFormFixture.h"
#include "PlayerState.h"
#include "ProbeRun.h"
#include "Pump.h"
#include "RealPlayer.h"
#include "RealPlayerFixture.h"

namespace lumivo {
namespace {
using realplayer::Fixture;
using realplayer::ForeignChildOf;
using realplayer::PlayersOf;
using realplayer::ReadPlayPosition;
using winetest::PumpMessages;
using winetest::PumpUntil;

// 55 s whose brightness tells the time (tests/fixtures/media/make_media.sh).
constexpr wchar_t kClock[] = L"flv1_clock_80x60.flv";
using realplayer::kPatienceMs;

// The client area of a window (ours or a child), in screen coordinates.
RECT ScreenClientRect(HWND window) {
  RECT rect = {};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

using RealPlayerTest = realplayer::RealPlayerFixture;

// --- the probe: every real fixture through the real player ---

struct ProbeCase {
  const wchar_t* file;
  int32_t videoWidth, videoHeight;
  int areaWidth, areaHeight;  // the video area after sizing, minimums and aspect fit
};

void PrintTo(const ProbeCase& c, std::ostream* out) {
  *out << std::string(c.file, c.file + wcslen(c.file));
}

class RealPlayerProbe : public RealPlayerTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(RealPlayerProbe, SizesTheWindowFromWhatThePlayerReports) {
  const ProbeCase& c = GetParam();
  Open(c.file);
  EXPECT_TRUE(boxes_.Boxes().empty()) << "a box came up";
  EXPECT_EQ(Form().VideoWidth(), c.videoWidth);
  EXPECT_EQ(Form().VideoHeight(), c.videoHeight);
  EXPECT_TRUE(VideoAreaIs(Form(), c.areaWidth, c.areaHeight));
  EXPECT_EQ(faults::CaptionOf(Hwnd()), L"Lumivo - " + Fixture(c.file));
  EXPECT_TRUE(PlayerProcess) << "the play run did not start";
}

// FLV with and without metadata, F4V with audio first; odd, 4:3, 16:9 and
// portrait sizes. 640x360 is the smallest video area; the aspect fit widens
// or heightens it. Portrait would pass the 1280x1024 screen: it shrinks to
// the screen's height less Wine's frame (46) and the strip (32), 946.
const ProbeCase kProbeCases[] = {
    {L"flv1_320x240.flv", 320, 240, 640, 480},         {L"flv1_nometa_320x240.flv", 320, 240, 640, 480},
    {L"flv1_nometa_200x150.flv", 200, 150, 640, 480},  {L"flv1_321x179.flv", 321, 179, 646, 360},
    {L"flv1_nometa_321x179.flv", 321, 179, 646, 360},  {L"flv1_180x320.flv", 180, 320, 532, 946},
    {L"avc_640x360.f4v", 640, 360, 640, 360},          {L"avc_audiofirst_181x321.f4v", 181, 321, 533, 946},
    {L"flv1_clock_80x60.flv", 80, 60, 640, 480},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, RealPlayerProbe, ::testing::ValuesIn(kProbeCases),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) {
                           std::string name;
                           for (const wchar_t* p = info.param.file; *p; ++p) {
                             name += iswalnum(*p) ? static_cast<char>(*p) : '_';
                           }
                           return name;
                         });

// --- playing: the player's window lies over our video area, in and out of full screen ---

TEST_F(RealPlayerTest, ItsWindowCoversTheVideoAreaAndFollowsFullScreen) {
  Open(kClock);
  ASSERT_TRUE(PlayerProcess);
  ASSERT_NE(WaitForPlayerWindow(), nullptr) << "the player made no window inside ours";
  const DWORD pid = PlayerProcessInfo.dwProcessId;

  const struct {
    const char* state;
    bool fullScreen;
  } steps[] = {{"playing", false}, {"full screen", true}, {"windowed again", false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.state);
    if (Form().FullscreenMenuItem.Checked() != step.fullScreen) Form().FullscreenMenuItem.Click();
    // The player may make its window anew for a new size; whichever it has
    // must lie over the whole video area, inside it.
    RECT area = {}, window = {};
    const ULONGLONG start = GetTickCount64();
    const bool covers = PumpUntil(
        [&] {
          area = ScreenClientRect(Form().VideoArea.Handle());
          DWORD owner = 0;
          const HWND video = ForeignChildOf(Form().VideoArea.Handle(), &owner);
          return video != nullptr && owner == pid && GetWindowRect(video, &window) && SameRect(area, window);
        },
        kPatienceMs);
    EXPECT_TRUE(covers) << "video area " << Describe(area) << ", player's window " << Describe(window);
    std::cout << step.state << ": the player's window covered " << Describe(area) << " after "
              << GetTickCount64() - start << " ms\n";
    const RECT client = ScreenClientRect(Hwnd());
    if (step.fullScreen) {
      // The whole client area, which is the whole screen.
      EXPECT_TRUE(SameRect(area, client)) << "video area " << Describe(area) << ", client " << Describe(client);
      EXPECT_EQ(client.right - client.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
      EXPECT_EQ(client.bottom - client.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    } else {
      // The client area less the strip's rows at its bottom.
      RECT above = client;
      above.bottom -= StripHeight(Form().Dpi());
      EXPECT_TRUE(SameRect(area, above)) << "video area " << Describe(area) << ", client " << Describe(client);
    }
    EXPECT_EQ(WaitForSingleObject(PlayerProcess.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the player ended";
  }
}

// --- keys: P pauses and resumes, Right and Left seek; read off the player's own frames ---

TEST_F(RealPlayerTest, PPausesAndResumesRightAndLeftSeek) {
  Open(kClock);
  ASSERT_TRUE(PlayerProcess);
  const HWND video = WaitForPlayerWindow();
  ASSERT_NE(video, nullptr);
  // Playing: the position moves on with the clock.
  ASSERT_TRUE(PumpUntil([&] { return Position(video) >= 1.0; }, kPatienceMs)) << "playback never got going";

  // shift: how far the position moved beyond the time that passed.
  struct Step {
    const char* name;
    std::function<void()> act;
    double minShift, maxShift;
  };
  TPlayForm& form = Form();
  const Step steps[] = {
      {"P, 4 s, P: four seconds stood still",
       [&] {
         form.PauseMenuItem.Click();
         EXPECT_TRUE(PumpUntil([&] { return form.PauseMenuItem.Caption() == L"Play"; }, kPatienceMs));
         PumpMessages(4000);  // the pause being measured, not a wait for an event
         form.PauseMenuItem.Click();
         EXPECT_TRUE(PumpUntil([&] { return form.PauseMenuItem.Caption() == L"Pause"; }, kPatienceMs));
         // Reading the position resumes a paused player: a lost resume
         // shows only if the reading comes well after it.
         PumpMessages(3000);
       },
       -5.5, -2.5},
      {"Right: ten seconds on", [&] { form.ForwardMenuItem.Click(); }, 7.0, 13.0},
      {"Left: ten seconds back", [&] { form.BackwardMenuItem.Click(); }, -13.0, -7.0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const double before = Position(video);
    const ULONGLONG start = GetTickCount64();
    step.act();
    const double after = Position(video);
    const double passed = (GetTickCount64() - start) / 1000.0;
    const double shift = after - before - passed;
    EXPECT_GE(shift, step.minShift) << "from " << before << " s to " << after << " s in " << passed << " s";
    EXPECT_LE(shift, step.maxShift) << "from " << before << " s to " << after << " s in " << passed << " s";
  }
}

// --- endings: however playback ends, its player goes with it ---

TEST_F(RealPlayerTest, NoPlayerOutlivesStopAnotherOpenOrExit) {
  const struct {
    const char* name;
    std::function<void(TPlayForm&)> end;
    size_t playersAfter;
  } endings[] = {
      {"Stop", [](TPlayForm& f) { f.StopMenuItem.Click(); }, 0},
      {"another open", [](TPlayForm& f) { TPlayFormTestAccess::Open(f, Fixture(kClock)); }, 1},
      {"Exit", [](TPlayForm& f) { f.ExitMenuItem.Click(); }, 0},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    ASSERT_TRUE(IsWindow(Hwnd()));
    if (!PlayerProcess) Open(kClock);
    ASSERT_NE(WaitForPlayerWindow(), nullptr);
    const DWORD first = PlayerProcessInfo.dwProcessId;
    HANDLE player = OpenProcess(SYNCHRONIZE, FALSE, first);
    ASSERT_NE(player, nullptr);
    ending.end(Form());
    EXPECT_EQ(WaitForSingleObject(player, kPatienceMs), WAIT_OBJECT_0) << "the player still runs";
    CloseHandle(player);
    const std::vector<DWORD> left = PlayersOf(GetCurrentProcessId());
    EXPECT_EQ(left.size(), ending.playersAfter);
    for (DWORD pid : left) EXPECT_NE(pid, first);
  }
  EXPECT_FALSE(IsWindow(Hwnd())) << "Exit closed the window";
}

// --- hangs: what could leave the window waiting never does ---

TEST_F(RealPlayerTest, NothingHangsOnFilesItCannotPlayOrKeysAfterTheEnd) {
  ASSERT_TRUE(folder_.Dir().size() > 0);
  // Not video at all, and nothing at all: the real player ends by itself,
  // and the user gets a box instead of a stuck window.
  const struct {
    const wchar_t* name;
    const char* bytes;
  } files[] = {{L"garbage.flv", "FLV\x01 this is not a video, only its name says so"}, {L"empty.f4v", ""}};
  for (const auto& file : files) {
    SCOPED_TRACE(std::string(file.name, file.name + wcslen(file.name)));
    const std::wstring path = folder_.File(file.name);
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(out, file.bytes, static_cast<DWORD>(strlen(file.bytes)), &written, nullptr);
    CloseHandle(out);
    const size_t shown = boxes_.Boxes().size();
    boxes_.Expect(winetest::Answer::Ok);
    const ULONGLONG start = GetTickCount64();
    TPlayFormTestAccess::Open(Form(), path);
    EXPECT_LT(GetTickCount64() - start, kProbeTimeLimitMs + 10000u);
    ASSERT_EQ(boxes_.Boxes().size(), shown + 1) << "no message for a file that cannot play";
    EXPECT_FALSE(PlayerProcess);
  }

  // A clip of 0.6 s: its player ends by itself and the window notices;
  // keys after that go nowhere and return at once.
  Open(L"flv1_320x240.flv");
  ASSERT_TRUE(PlayerProcess);
  ASSERT_TRUE(PumpUntil([] { return !PlayerProcess; }, kPatienceMs)) << "the short clip never ended";
  for (uint16_t key : {112, 39, 37}) {
    const ULONGLONG start = GetTickCount64();
    SendKeyToPlayer(key);
    EXPECT_LT(GetTickCount64() - start, 1000u) << "key " << key;
  }
  EXPECT_EQ(WaitingKeyCount(), 0u);
}

}  // namespace
}  // namespace lumivo
