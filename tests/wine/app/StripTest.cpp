// The strip under the video, with the stand-in player: what it shows, what
// clicks, drags, keys and the wheel do, full screen and the DPI. Clicks,
// drags and keys go through the system's input queue, as a user's do.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "DialogCatcher.h"
#include "PlayFormFixture.h"
#include "PlayerState.h"
#include "StandInSupport.h"
#include "RealInput.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;

constexpr uint32_t kPatienceMs = 30000;
constexpr char kSizes[] = "write ID_VIDEO_WIDTH=640\\nID_VIDEO_HEIGHT=360\\n";

using Input = winetest::RealInput;

// A child's rectangle in its parent's client coordinates.
RECT RectIn(HWND parent, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

POINT Centre(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  POINT at{r.right / 2, r.bottom / 2};
  ClientToScreen(window, &at);
  return at;
}

// The point on a trackbar whose thumb centre is at this fraction of the
// thumb's travel.
POINT BarPoint(HWND bar, double fraction) {
  RECT channel{}, thumb{};
  SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  const int half = Width(thumb) / 2;
  const int from = channel.left + half, to = channel.right - half;
  POINT at{from + static_cast<int>(fraction * (to - from) + 0.5), (thumb.top + thumb.bottom) / 2};
  ClientToScreen(bar, &at);
  return at;
}
POINT ThumbCentre(HWND bar) {
  RECT thumb{};
  SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  POINT at{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  ClientToScreen(bar, &at);
  return at;
}

// Whole seconds of the first clock in a time text ("1:05 / 2:00" gives 65,
// "1:00:07" 3607); -1 when there is none.
int ShownSeconds(const std::wstring& text) {
  int seconds = 0, group = 0, digits = 0, groups = 0;
  for (wchar_t c : text.substr(0, text.find(L' ')) + L':') {
    if (c == L':') {
      if (digits == 0 || (groups > 0 && digits != 2)) return -1;
      seconds = seconds * 60 + group;
      group = digits = 0;
      ++groups;
    } else if (c >= L'0' && c <= L'9') {
      group = group * 10 + (c - L'0');
      ++digits;
    } else {
      return -1;
    }
  }
  return groups >= 2 ? seconds : -1;
}

int LogFontHeight(HWND control) {
  LOGFONTW font{};
  const auto handle = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
  if (!handle || !GetObjectW(handle, sizeof font, &font)) return 0;
  return font.lfHeight;
}

// The system's message font at 96 dpi, whatever the session's DPI.
int MessageFontHeightAt96() {
  using ForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  const auto forDpi = reinterpret_cast<ForDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, 96)) return 0;
  return metrics.lfMessageFont.lfHeight;
}

// Sizes the strip promises at a DPI, in physical pixels.
struct StripSizes {
  int dpi;
  int strip;   // height
  int margin;  // around and between the controls
  int control; // height of each control
  int play, mute, volume;  // widths
};
constexpr StripSizes kSizesAt[] = {
    {96, 32, 4, 24, 72, 60, 100},
    {144, 48, 6, 36, 108, 90, 150},
};
const StripSizes* SizesAt(int dpi) {
  for (const StripSizes& s : kSizesAt) {
    if (s.dpi == dpi) return &s;
  }
  return nullptr;
}

class StripTest : public PlayFormTest {
 protected:
  void SetUp() override {
    PlayFormTest::SetUp();
    ASSERT_TRUE(PumpUntil([this] { return GetFocus() == Hwnd(); }, kPatienceMs)) << "the window has no focus";
  }
  void TearDown() override {
    TPlayFormTestAccess::Stop(Form());
    if (Form().FullscreenMenuItem.Checked()) Form().FullscreenMenuItem.Click();
    PlayFormTest::TearDown();
  }

  // Plays a 640x360 clip whose player does what the lines say, and waits
  // for the strip to have shown a few of its answers.
  void Play(std::vector<std::string> lines) {
    lines.insert(lines.begin(), kSizes);
    const std::wstring file = temp_.File(L"clip.flv");
    ASSERT_TRUE(WriteScript(file, lines));
    TPlayFormTestAccess::Open(Form(), file);
    ASSERT_TRUE(PlayerProcess);
    ASSERT_TRUE(AnswersCome(10)) << "the player did not answer";
  }
  // Pumps until n more answers of the player have been taken.
  bool AnswersCome(uint32_t n) {
    // A round asked here too: a paused player is asked nothing, and this
    // round's answer comes after all asked before it.
    const PlayerReport& report = PlayerSlaveChannel.Report();
    const uint32_t from = report.answers;
    const PlayerQuestion round[] = {PlayerQuestion::kPaused, PlayerQuestion::kPosition};
    if (!PumpUntil([&] { return PlayerSlaveChannel.Ask(round, 2); }, kPatienceMs)) return false;
    const uint32_t due = report.answers + PlayerSlaveChannel.Unanswered();
    return PumpUntil([&] { return report.answers >= due && (report.answers >= from + n || report.paused); },
                     kPatienceMs);
  }

  size_t Count(const std::string& prefix) {
    size_t n = 0;
    for (const std::string& line : ReadLines(log_)) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  bool CountReaches(const std::string& prefix, size_t n) {
    return PumpUntil([&] { return Count(prefix) >= n; }, kPatienceMs);
  }
  // The seeks the player was told, in seconds; -1 for one that is not to an absolute time.
  std::vector<double> Seeks() {
    std::vector<double> seeks;
    for (const std::string& line : ReadLines(log_)) {
      if (line.rfind("slave ", 0) != 0) continue;
      const size_t at = line.find(" seek ");
      if (at == std::string::npos) continue;
      double seconds = 0;
      int type = 0;
      const bool absolute = std::sscanf(line.c_str() + at + 6, "%lf %d", &seconds, &type) == 2 && type == 2;
      seeks.push_back(absolute ? seconds : -1);
    }
    return seeks;
  }

  // The lowest the bar shows until it is a second past target; -1 if it never gets there.
  int LowestUntilPast(int target) {
    int lowest = BarAt();
    const bool past = PumpUntil(
        [&] {
          lowest = std::min(lowest, BarAt());
          return BarAt() >= target + 10;
        },
        kPatienceMs);
    return past ? lowest : -1;
  }

  // The player's lines on what volume and mute commands did.
  std::vector<std::string> SoundLines() {
    std::vector<std::string> lines;
    for (const std::string& line : ReadLines(log_)) {
      if (line.rfind("volume ", 0) == 0 || line.rfind("mute ", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  std::wstring Time() { return Form().TimeLabel.Text(); }
  int BarAt() { return Form().SeekBar.Position(); }
  HWND StripHwnd() { return Form().Strip.Handle(); }

  // The strip's controls, left to right, by name.
  std::vector<std::pair<const char*, HWND>> Controls() {
    TPlayForm& f = Form();
    return {{"Play/Pause", f.PlayButton.Handle()},
            {"seek bar", f.SeekBar.Handle()},
            {"time", f.TimeLabel.Handle()},
            {"Mute", f.MuteButton.Handle()},
            {"volume", f.VolumeBar.Handle()}};
  }
  void ExpectIdleStrip() {
    EXPECT_TRUE(IsWindowVisible(StripHwnd()));
    for (const auto& control : Controls()) {
      EXPECT_TRUE(IsWindowVisible(control.second)) << control.first;
      if (control.second != Form().TimeLabel.Handle()) {
        EXPECT_FALSE(IsWindowEnabled(control.second)) << control.first;
      }
    }
    EXPECT_EQ(Time(), L"0:00 / 0:00");
  }

  TempDir temp_;
  const std::wstring log_ = temp_.File(L"player.log");
  ScopedEnv env_{L"LUMIVO_STANDIN_LOG", log_};
};

TEST_F(StripTest, WithNoFileEveryControlIsThereAndDisabled) {
  const wchar_t* const classes[] = {L"Button", TRACKBAR_CLASSW, L"Static", L"Button", TRACKBAR_CLASSW};
  const auto controls = Controls();
  int left = -1;
  for (size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(controls[i].first);
    wchar_t name[64] = {};
    GetClassNameW(controls[i].second, name, 64);
    EXPECT_EQ(lstrcmpiW(name, classes[i]), 0) << "class " << Narrow(name);
    EXPECT_EQ(GetParent(controls[i].second), StripHwnd());
    const RECT r = RectIn(StripHwnd(), controls[i].second);
    EXPECT_GT(r.left, left) << "left to right in the order Play/Pause, seek, time, Mute, volume";
    EXPECT_GT(Width(r), 0);
    left = r.left;
  }
  const LONG_PTR mute = GetWindowLongPtrW(Form().MuteButton.Handle(), GWL_STYLE);
  EXPECT_EQ(mute & BS_PUSHLIKE, BS_PUSHLIKE) << "a push-like check box";
  EXPECT_EQ(mute & BS_TYPEMASK, BS_CHECKBOX);
  EXPECT_EQ(Form().MuteButton.Caption(), L"Mute");
  EXPECT_EQ(Form().PlayButton.Caption(), L"Play");
  ExpectIdleStrip();
  // Under the video area, across the window.
  const RECT strip = RectIn(Hwnd(), StripHwnd()), video = RectIn(Hwnd(), Form().VideoArea.Handle());
  EXPECT_EQ(strip.top, video.bottom);
  EXPECT_EQ(strip.bottom, Form().ClientHeight());
  EXPECT_EQ(Width(strip), Form().ClientWidth());
}

struct FollowCase {
  const char* name;
  const char* play;
  bool barEnabled;
  int barMax;
  const wchar_t* time;  // the time text for whole seconds under a minute
};

TEST_F(StripTest, TheBarAndTimeFollowThePlayersPosition) {
  const FollowCase cases[] = {
      {"minutes", "play length 90000", true, 900, L"0:%02d / 1:30"},
      {"an hour: h:mm:ss", "play length 3600000", true, 36000, L"0:00:%02d / 1:00:00"},
      {"length unknown: the position alone", "play unknownlength", false, 0, L"0:%02d"},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Play({c.play});
    ASSERT_TRUE(PumpUntil([&] { return ShownSeconds(Time()) >= 2; }, kPatienceMs)) << Narrow(Time());
    const int shown = ShownSeconds(Time());
    wchar_t expected[64];
    swprintf(expected, 64, c.time, shown);
    EXPECT_EQ(Time(), expected);
    EXPECT_EQ(Form().SeekBar.Enabled(), c.barEnabled);
    EXPECT_EQ(Form().SeekBar.Max(), c.barMax) << "tenths of a second";
    if (c.barEnabled) {
      // The bar rounds the same position to tenths that the time floors to seconds.
      EXPECT_GE(BarAt(), shown * 10);
      EXPECT_LE(BarAt(), shown * 10 + 10);
    }
    EXPECT_TRUE(Form().PlayButton.Enabled());
    EXPECT_EQ(Form().PlayButton.Caption(), L"Pause");

    // The player's own jump, not a clock of ours: the bar and time go with it.
    Form().ForwardMenuItem.Click();
    ASSERT_TRUE(PumpUntil([&] { return ShownSeconds(Time()) >= shown + 10; }, kPatienceMs)) << Narrow(Time());
    if (c.barEnabled) {
      EXPECT_GE(BarAt(), (shown + 10) * 10);
    }
    TPlayFormTestAccess::Stop(Form());
    ExpectIdleStrip();
  }
}

TEST_F(StripTest, AClickOnTheSeekBarSeeksThereAndTheBarThenFollowsThePlayer) {
  Play({"play length 90000"});
  ASSERT_EQ(Form().SeekBar.Max(), 900);
  Input input;
  input.Click(BarPoint(Form().SeekBar.Handle(), 0.75));
  ASSERT_TRUE(input.Arrived());
  EXPECT_EQ(GetFocus(), Hwnd()) << "the bar kept the focus";
  const int lowest = LowestUntilPast(675);
  ASSERT_TRUE(CountReaches("slave pausing_keep seek ", 1)) << "no seek";
  const std::vector<double> seeks = Seeks();
  ASSERT_EQ(seeks.size(), 1u) << "one seek for one click";
  // A pixel of the bar is about a third of a second here.
  EXPECT_NEAR(seeks[0], 67.5, 0.9) << "an absolute seek to the point, not a page toward it";
  EXPECT_EQ(Count("seek 01:0"), 1u) << "the player went there";
  ASSERT_GE(lowest, 0) << "the bar did not go on from where the player went";
  EXPECT_GE(lowest, static_cast<int>(seeks[0] * 10 + 0.5) - 1) << "the bar went back to a position from before the seek";
  EXPECT_GE(ShownSeconds(Time()), 68);
}

TEST_F(StripTest, ADragSeeksOnceOnReleaseWhileTheTimeShowsWhereTheHandIs) {
  Play({"play length 90000"});
  const HWND bar = Form().SeekBar.Handle();
  Input input;
  input.MoveTo(ThumbCentre(bar));
  input.Press();
  ASSERT_TRUE(input.Arrived());
  for (double fraction : {0.3, 0.5}) {
    input.MoveTo(BarPoint(bar, fraction));
    ASSERT_TRUE(input.Arrived());
    EXPECT_NEAR(BarAt(), fraction * 900, 9);
  }
  // The player goes on answering; the hand's point stays shown.
  const int held = BarAt();
  ASSERT_TRUE(AnswersCome(10));
  EXPECT_EQ(BarAt(), held);
  wchar_t expected[32];
  swprintf(expected, 32, L"0:%02d / 1:30", held / 10);
  EXPECT_EQ(Time(), expected);
  EXPECT_TRUE(Seeks().empty()) << "a seek before the release";

  input.Release();
  ASSERT_TRUE(input.Arrived());
  const int lowest = LowestUntilPast(held);
  ASSERT_GE(lowest, 0) << "the bar stopped following";
  EXPECT_GE(lowest, held - 1) << "the bar went back to a position from before the seek";
  const std::vector<double> seeks = Seeks();
  ASSERT_EQ(seeks.size(), 1u) << "one seek for one drag";
  EXPECT_NEAR(seeks[0], held / 10.0, 0.05);
  EXPECT_EQ(GetFocus(), Hwnd());
}

TEST_F(StripTest, VolumeAndMuteShowThePlayersOwnValues) {
  Play({"play volume 40"});
  TPlayForm& f = Form();
  ASSERT_TRUE(PumpUntil([&] { return f.VolumeBar.Position() == 40; }, kPatienceMs)) << "the player's start volume";
  EXPECT_TRUE(f.VolumeBar.Enabled());
  EXPECT_TRUE(f.MuteButton.Enabled());
  EXPECT_FALSE(f.MuteButton.Checked());
  EXPECT_EQ(f.VolumeBar.Max(), 100);

  const HWND video = f.VideoArea.Handle();
  const struct {
    const char* name;
    std::function<void(Input&)> act;
    int volume;        // as the player then reads it
    bool muted;
    const char* said;  // the player's own line on it
  } steps[] = {
      {"Up", [](Input& in) { in.Key(VK_UP); }, 45, false, "volume 45"},
      {"Up, Up, Up at once", [](Input& in) { in.Key(VK_UP), in.Key(VK_UP), in.Key(VK_UP); }, 60, false,
       "volume 60"},
      {"Down", [](Input& in) { in.Key(VK_DOWN); }, 55, false, "volume 55"},
      // Muted, the slider keeps the volume the player gives back after.
      {"M", [](Input& in) { in.Key('M'); }, 55, true, "mute on"},
      {"M again", [](Input& in) { in.Key('M'); }, 55, false, "mute off"},
      {"wheel up a notch over the video", [&](Input& in) { in.MoveTo(Centre(video)), in.Wheel(1); }, 60, false,
       "volume 60"},
      {"wheel down two notches", [](Input& in) { in.Wheel(-2); }, 50, false, "volume 50"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const size_t said = Count(step.said);
    Input input;
    step.act(input);
    ASSERT_TRUE(input.Arrived());
    ASSERT_TRUE(CountReaches(step.said, said + 1)) << "the player was not told";
    // Read back: what the player answers after the change.
    ASSERT_TRUE(AnswersCome(10));
    EXPECT_EQ(f.VolumeBar.Position(), step.volume);
    EXPECT_EQ(f.MuteButton.Checked(), step.muted);
  }
}

// A second step before the player has answered the first builds on the
// first, even while the answers to the read-back of the first, asked before
// the second, are on their way. The keys go straight to the window, each at
// its moment in the conversation.
TEST_F(StripTest, AQuickSecondStepBuildsOnTheFirst) {
  const struct {
    const char* name;
    WORD key;
    int volume;  // the player's at the end
    bool muted;
    const char* said;  // its last word on the sound
  } cases[] = {
      {"Up, Up", VK_UP, 50, false, "volume 50"},
      {"M, M", 'M', 40, false, "mute off"},
  };
  TPlayForm& f = Form();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileW(log_.c_str());
    // Each case from the player's own start volume: the last one's carries over.
    TPlayFormTestAccess::ForgetSound(f);
    Play({"play volume 40"});
    ASSERT_TRUE(PumpUntil([&] { return f.VolumeBar.Position() == 40; }, kPatienceMs));
    SendMessageW(Hwnd(), WM_KEYDOWN, c.key, 1);
    // The read-back of the first step, the volume and mute among its
    // questions, is on its way; the second step goes before its answers.
    ASSERT_TRUE(PumpUntil([&] { return PlayerSlaveChannel.Unanswered() >= 4; }, kPatienceMs));
    SendMessageW(Hwnd(), WM_KEYDOWN, c.key, 1);
    ASSERT_TRUE(PumpUntil([&] { return SoundLines().size() >= 2; }, kPatienceMs)) << "two steps, two commands";
    ASSERT_TRUE(AnswersCome(10));
    EXPECT_EQ(SoundLines().back(), c.said) << "the second step repeated the first";
    EXPECT_EQ(f.VolumeBar.Position(), c.volume);
    EXPECT_EQ(f.MuteButton.Checked(), c.muted);
    TPlayFormTestAccess::Stop(f);
  }
}

TEST_F(StripTest, WithoutAudioOnlyTheVolumeControlsAreDisabled) {
  Play({"play noaudio", "play length 90000"});
  TPlayForm& f = Form();
  // The player has said it has no sound once it was asked.
  ASSERT_TRUE(CountReaches("slave pausing_keep_force get_property volume", 1));
  ASSERT_TRUE(AnswersCome(10));
  EXPECT_FALSE(f.VolumeBar.Enabled());
  EXPECT_FALSE(f.MuteButton.Enabled());
  ASSERT_TRUE(f.PlayButton.Enabled());
  ASSERT_TRUE(f.SeekBar.Enabled());

  Input input;
  input.Key(VK_UP);
  input.Click(Centre(f.PlayButton.Handle()));
  ASSERT_TRUE(input.Arrived());
  ASSERT_TRUE(CountReaches("paused ", 1)) << "Play/Pause did not pause";
  input.Click(BarPoint(f.SeekBar.Handle(), 0.5));
  ASSERT_TRUE(input.Arrived());
  ASSERT_TRUE(CountReaches("seek ", 1)) << "the seek bar did not seek";
  EXPECT_NEAR(Seeks().at(0), 45, 1);
  EXPECT_EQ(Count("slave pausing_keep_force volume"), 0u) << "a volume command without sound";
  EXPECT_EQ(Count("slave pausing_keep_force mute"), 0u);
}

// The window's keys, each checked by its cheapest sign, after a click on
// each control of the strip.
TEST_F(StripTest, TheKeyboardStaysTheWindowsAfterAClickOnEachControl) {
  struct ClickCase {
    const char* name;
    std::function<HWND(TPlayForm&)> control;
    double at;  // along a trackbar; a button is clicked in the middle
    std::function<bool()> clicked;  // the click's own effect came
  };
  const ClickCase cases[] = {
      {"Play/Pause", [](TPlayForm& f) { return f.PlayButton.Handle(); }, 0,
       [&] { return CountReaches("slave pause", 1); }},
      {"seek bar", [](TPlayForm& f) { return f.SeekBar.Handle(); }, 0.5,
       [&] { return CountReaches("slave pausing_keep seek ", 1); }},
      {"Mute", [](TPlayForm& f) { return f.MuteButton.Handle(); }, 0,
       [&] { return PumpUntil([&] { return Form().MuteButton.Checked(); }, kPatienceMs); }},
      {"volume bar", [](TPlayForm& f) { return f.VolumeBar.Handle(); }, 0.5,
       [&] { return CountReaches("volume 50", 1); }},
  };
  TPlayForm& f = Form();
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFileW(log_.c_str());
    // Each case from the player's own start volume: the last one's carries over.
    TPlayFormTestAccess::ForgetSound(f);
    Play({"play length 90000", "play volume 40"});
    ASSERT_TRUE(PumpUntil([&] { return f.VolumeBar.Position() == 40; }, kPatienceMs));
    const HWND control = c.control(f);
    Input input;
    input.Click(c.at > 0 ? BarPoint(control, c.at) : Centre(control));
    ASSERT_TRUE(input.Arrived());
    EXPECT_EQ(GetFocus(), Hwnd()) << "the control kept the focus";
    ASSERT_TRUE(c.clicked()) << "the click did nothing";
    ASSERT_TRUE(AnswersCome(10));

    // Volume keys: the player is told the shown volume 5 higher or lower.
    for (WORD key : {VK_UP, VK_DOWN}) {
      const int volume = std::max(0, std::min(100, f.VolumeBar.Position() + (key == VK_UP ? 5 : -5)));
      const std::string said = "volume " + std::to_string(volume);
      const size_t before = Count(said);
      input.Key(key);
      ASSERT_TRUE(input.Arrived());
      EXPECT_TRUE(CountReaches(said, before + 1)) << (key == VK_UP ? "Up" : "Down");
      ASSERT_TRUE(AnswersCome(10));
    }
    const bool muted = f.MuteButton.Checked();
    input.Key('M');
    ASSERT_TRUE(input.Arrived());
    EXPECT_TRUE(PumpUntil([&] { return f.MuteButton.Checked() != muted; }, kPatienceMs)) << "M";
    // P, Right and Left reach the player as the commands of its keys.
    const struct {
      WORD key;
      const char* line;
    } playerKeys[] = {{'P', "slave pause"}, {VK_RIGHT, "slave seek 10 0"}, {VK_LEFT, "slave seek -10 0"}};
    for (const auto& k : playerKeys) {
      const size_t before = Count(k.line);
      input.Key(k.key);
      ASSERT_TRUE(input.Arrived());
      EXPECT_TRUE(CountReaches(k.line, before + 1)) << k.line;
    }
    input.Key('F');
    ASSERT_TRUE(input.Arrived());
    EXPECT_TRUE(f.FullscreenMenuItem.Checked()) << "F";
    input.Key(VK_ESCAPE);
    ASSERT_TRUE(input.Arrived());
    EXPECT_FALSE(f.FullscreenMenuItem.Checked()) << "Escape";
    {
      winetest::DialogCatcher boxes;
      boxes.ExpectOpenDialogCancel();
      input.Key('O', /*ctrl=*/true);
      ASSERT_TRUE(input.Arrived());
      ASSERT_TRUE(PumpUntil([&] { return !boxes.Boxes().empty(); }, kPatienceMs)) << "Ctrl+O";
      EXPECT_EQ(boxes.Boxes()[0].kind, winetest::BoxKind::OpenDialog);
    }
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Hwnd(); }, kPatienceMs)) << "the focus after the dialog";
    input.Key('S');
    ASSERT_TRUE(input.Arrived());
    EXPECT_FALSE(PlayerProcess) << "S";
    ExpectIdleStrip();
  }
}

TEST_F(StripTest, InFullScreenTheStripShowsAtTheBottomEdgeAndHidesAfterThePointerLeaves) {
  Play({"play length 90000"});
  TPlayForm& f = Form();
  const int stripHeight = Height(RectIn(Hwnd(), StripHwnd()));
  const POINT middle = Centre(Hwnd());
  const struct {
    const char* name;
    WORD key;
    bool reveal;
  } leaves[] = {{"Escape", VK_ESCAPE, true}, {"F", 'F', false}};
  for (const auto& leave : leaves) {
    SCOPED_TRACE(leave.name);
    SetCursorPos(middle.x, middle.y);
    f.FullscreenMenuItem.Click();
    ASSERT_TRUE(f.FullscreenMenuItem.Checked());
    EXPECT_FALSE(IsWindowVisible(StripHwnd()));
    EXPECT_EQ(Height(RectIn(Hwnd(), f.VideoArea.Handle())), f.ClientHeight()) << "the video takes the screen";

    if (leave.reveal) {
      const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
      SetCursorPos(screenWidth / 2, screenHeight - 1);
      ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(StripHwnd()); }, kPatienceMs)) << "not shown at the edge";
      const RECT strip = RectIn(Hwnd(), StripHwnd());
      EXPECT_EQ(strip.bottom, f.ClientHeight());
      EXPECT_EQ(Height(strip), stripHeight);
      EXPECT_EQ(Width(strip), f.ClientWidth());
      EXPECT_EQ(Height(RectIn(Hwnd(), f.VideoArea.Handle())), f.ClientHeight()) << "over the video, not beside it";
      // On top: a point of the strip finds the strip, not the video.
      const POINT time = Centre(f.TimeLabel.Handle());
      const HWND found = WindowFromPoint(time);
      EXPECT_TRUE(found == StripHwnd() || IsChild(StripHwnd(), found));

      SetCursorPos(middle.x, middle.y);
      EXPECT_FALSE(PumpUntil([&] { return !IsWindowVisible(StripHwnd()); }, 1000)) << "hidden within a second";
      EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(StripHwnd()); }, kPatienceMs)) << "never hidden";
    }

    Input input;
    input.Key(leave.key);
    ASSERT_TRUE(input.Arrived());
    EXPECT_FALSE(f.FullscreenMenuItem.Checked());
    EXPECT_TRUE(IsWindowVisible(StripHwnd()));
    const RECT strip = RectIn(Hwnd(), StripHwnd()), video = RectIn(Hwnd(), f.VideoArea.Handle());
    EXPECT_EQ(Height(strip), stripHeight);
    EXPECT_EQ(strip.top, video.bottom);
    EXPECT_EQ(strip.bottom, f.ClientHeight());
  }
}

// The session's DPI: LUMIVO_TEST_DPI when a run sets one for Wine, else 96.
int SessionDpi() {
  const char* dpi = std::getenv("LUMIVO_TEST_DPI");
  return dpi && *dpi ? std::atoi(dpi) : 96;
}

void ExpectStripAt(TPlayForm& f, const StripSizes& sizes) {
  const HWND strip = f.Strip.Handle();
  EXPECT_EQ(Height(RectIn(f.Handle(), strip)), sizes.strip);
  const RECT video = RectIn(f.Handle(), f.VideoArea.Handle());
  EXPECT_EQ(Width(video), 640);
  EXPECT_EQ(Height(video), 360);
  EXPECT_EQ(f.ClientHeight(), 360 + sizes.strip);
  const struct {
    const char* name;
    HWND control;
    int width;  // 0: not checked
  } controls[] = {{"Play/Pause", f.PlayButton.Handle(), sizes.play},
                  {"seek bar", f.SeekBar.Handle(), 0},
                  {"time", f.TimeLabel.Handle(), 0},
                  {"Mute", f.MuteButton.Handle(), sizes.mute},
                  {"volume", f.VolumeBar.Handle(), sizes.volume}};
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    const RECT r = RectIn(strip, c.control);
    EXPECT_EQ(r.top, sizes.margin);
    EXPECT_EQ(Height(r), sizes.control);
    if (c.width) {
      EXPECT_EQ(Width(r), c.width);
    }
  }
  EXPECT_EQ(RectIn(strip, f.PlayButton.Handle()).left, sizes.margin);
  // The font: the system's message font scaled from 96 dpi.
  const int at96 = MessageFontHeightAt96();
  ASSERT_NE(at96, 0);
  for (HWND text : {f.PlayButton.Handle(), f.TimeLabel.Handle(), f.MuteButton.Handle()}) {
    EXPECT_NEAR(LogFontHeight(text), MulDiv(at96, sizes.dpi, 96), 1);
  }
  // The widest time fits the label in that font.
  const HWND time = f.TimeLabel.Handle();
  HDC dc = GetDC(time);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(time, WM_GETFONT, 0, 0)));
  SIZE widest{};
  GetTextExtentPoint32W(dc, L"00:00:00 / 00:00:00", 19, &widest);
  SelectObject(dc, old);
  ReleaseDC(time, dc);
  EXPECT_LE(widest.cx, Width(RectIn(strip, time)));
}

// Run at 96 dpi with the rest, and by high_dpi.sh at 144.
TEST_F(StripTest, OpensScaledForTheSystemDpi) {
  const StripSizes* sizes = SizesAt(SessionDpi());
  ASSERT_NE(sizes, nullptr) << "no sizes for " << SessionDpi() << " dpi";
  ASSERT_EQ(Form().Dpi(), sizes->dpi) << "the session is not at the DPI it was meant to be";
  ExpectStripAt(Form(), *sizes);
}

TEST_F(StripTest, AMoveToAMonitorOfAnotherDpiKeepsTheVideoArea) {
  Play({});
  const int dpi = Form().Dpi();
  const StripSizes* from = SizesAt(dpi);
  const StripSizes* to = SizesAt(dpi == 96 ? 144 : 96);
  ASSERT_TRUE(from && to);
  ExpectStripAt(Form(), *from);
  for (const StripSizes* sizes : {to, from}) {
    SCOPED_TRACE(sizes->dpi);
    // As the system sends it: the new DPI and a rectangle it suggests.
    RECT suggested{};
    GetWindowRect(Hwnd(), &suggested);
    suggested.right = suggested.left + MulDiv(suggested.right - suggested.left, sizes->dpi, Form().Dpi());
    suggested.bottom = suggested.top + MulDiv(suggested.bottom - suggested.top, sizes->dpi, Form().Dpi());
    const int height = Form().ClientHeight(), width = Form().ClientWidth();
    const int stripBefore = Height(RectIn(Hwnd(), StripHwnd()));
    SendMessageW(Hwnd(), WM_DPICHANGED, MAKEWPARAM(sizes->dpi, sizes->dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(Form().Dpi(), sizes->dpi);
    EXPECT_EQ(Form().ClientWidth(), width);
    EXPECT_EQ(Form().ClientHeight(), height + sizes->strip - stripBefore) << "the strip's change, no more";
    ExpectStripAt(Form(), *sizes);
  }
}

// The Play/Pause item as the menu bar shows it (its text before the
// shortcut), read from the window's own menu.
std::wstring ShownPauseItem(HMENU menu) {
  wchar_t text[64] = {};
  HMENU play = GetSubMenu(menu, 1);
  if (!play || GetMenuStringW(play, 0, text, 64, MF_BYPOSITION) <= 0) return L"?";
  const std::wstring all = text;
  return all.substr(0, all.find(L'\t'));
}

std::wstring TextOf(HWND window) {
  wchar_t text[64] = {};
  GetWindowTextW(window, text, 64);
  return text;
}

// One state shown everywhere: after F, a click on the video and Esc, and
// through later P, S and another open, the menu item and the strip's
// button say the same, and what the player said.
TEST_F(StripTest, TheMenuAndTheButtonAgreeThroughFullScreenAClickAndEscape) {
  TPlayForm& f = Form();
  HMENU menu = GetMenu(Hwnd());
  ASSERT_NE(menu, nullptr);
  auto agree = [&](const wchar_t* caption, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(PumpUntil([&] { return f.PauseMenuItem.Caption() == caption; }, kPatienceMs)) << "the player's word";
    ASSERT_TRUE(AnswersCome(4));
    EXPECT_EQ(f.PauseMenuItem.Caption(), caption);
    // P, its access key, underlined.
    EXPECT_EQ(ShownPauseItem(menu), std::wstring(L"&") + caption) << "the menu";
    EXPECT_EQ(TextOf(f.PlayButton.Handle()), caption) << "the button";
  };
  Play({"play length 90000"});
  agree(L"Pause", "playing");
  Input input;
  input.Key('F');
  ASSERT_TRUE(input.Arrived());
  ASSERT_TRUE(f.FullscreenMenuItem.Checked());
  input.Click(Centre(f.VideoArea.Handle()));
  ASSERT_TRUE(input.Arrived());
  ASSERT_TRUE(CountReaches("slave pause", 1)) << "the click did not reach the player";
  input.Key(VK_ESCAPE);
  ASSERT_TRUE(input.Arrived());
  ASSERT_FALSE(f.FullscreenMenuItem.Checked());
  agree(L"Play", "paused by the click in full screen, then Escape");
  input.Key('P');
  ASSERT_TRUE(input.Arrived());
  agree(L"Pause", "P after Escape");
  input.Key('S');
  ASSERT_TRUE(input.Arrived());
  EXPECT_EQ(ShownPauseItem(menu), L"&Play") << "after S";
  EXPECT_EQ(TextOf(f.PlayButton.Handle()), L"Play") << "after S";
  Play({"play length 90000"});
  agree(L"Pause", "another open");
}

}  // namespace
}  // namespace lumivo
