// The strip under the video against the real player: the seek bar and the
// time follow what the player says, a click or a drag on the bar moves the
// player there (seen in the frames it saves), paused or playing, and volume
// and mute show what the player reads back, or are off when it has no sound.
// Clicks and keys go through the system's input queue, as a user makes them.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <ostream>
#include <string>

#include "PlayFormFixture.h"
#include "PlayerState.h"
#include "Pump.h"
#include "RealPlayer.h"
#include "RealPlayerFixture.h"

namespace lumivo {
namespace {
using realplayer::kPatienceMs;
using winetest::PumpMessages;
using winetest::PumpUntil;

// 55 s whose brightness tells the time, a key frame each second; the tone
// clip is the same clock with sound (tests/fixtures/media/make_media.sh).
constexpr wchar_t kClock[] = L"flv1_clock_80x60.flv";
constexpr wchar_t kToneClock[] = L"flv1_clock_tone_80x60.flv";
// Where a seek can land before the point asked: the key frame spacing.
constexpr double kKeyFrameSeconds = 1.0;
// A saved frame tells the time in steps of about 0.2 s.
constexpr double kShotSlack = 0.3;
// Wide enough that a pixel of the seek bar is a fraction of a second.
constexpr int kClientWidth = 900;

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// "m:ss" as the strip shows a time under an hour.
std::wstring Clock(double seconds) {
  const int whole = static_cast<int>(std::floor(seconds));
  wchar_t text[16];
  swprintf(text, 16, L"%d:%02d", whole / 60, whole % 60);
  return text;
}

// --- real input ---

void PointerTo(POINT at) { SetCursorPos(at.x, at.y); }

void MouseButton(DWORD flag) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flag;
  SendInput(1, &input, sizeof input);
}

void Wheel(int delta) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_WHEEL;
  input.mi.mouseData = static_cast<DWORD>(delta);
  SendInput(1, &input, sizeof input);
}

void Key(WORD vk) {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = vk;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof input[0]);
}

POINT CentreOf(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(control, &at);
  return at;
}

// A trackbar's geometry from the control itself, in screen pixels.
struct BarGeometry {
  POINT origin{};       // screen point of the channel's left end, at its middle row
  int thumbCentre = 0;  // thumb centre's offset from origin
  int travel = 0;       // pixels the thumb's centre travels over the range
  int thumbWidth = 0;
  int range = 0;

  // The screen point where the thumb's centre stands for that share of the range.
  POINT At(double share) const {
    return POINT{origin.x + thumbWidth / 2 + static_cast<int>(std::lround(share * travel)), origin.y};
  }
  POINT Thumb() const { return POINT{origin.x + thumbCentre, origin.y}; }
  // The range one pixel stands for.
  double PerPixel() const { return travel > 0 ? static_cast<double>(range) / travel : range; }
};

BarGeometry GeometryOf(HWND bar) {
  RECT channel{}, thumb{};
  SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  BarGeometry g;
  g.origin = POINT{channel.left, (channel.top + channel.bottom) / 2};
  ClientToScreen(bar, &g.origin);
  g.thumbWidth = thumb.right - thumb.left;
  g.thumbCentre = (thumb.left + thumb.right) / 2 - channel.left;
  g.travel = channel.right - channel.left - g.thumbWidth;
  g.range = static_cast<int>(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0) - SendMessageW(bar, TBM_GETRANGEMIN, 0, 0));
  return g;
}

class RealPlayerStripTest : public realplayer::RealPlayerFixture {
 protected:
  const PlayerReport& Report() const { return PlayerSlaveChannel.Report(); }

  // Opens the clip on a window wide enough for a fine seek bar, and waits
  // until the player plays and has said its length and where it is.
  HWND Play(const wchar_t* clip) {
    Open(clip);
    EXPECT_TRUE(PlayerProcess) << "the play run did not start";
    if (!PlayerProcess) return nullptr;
    const HWND video = WaitForPlayerWindow();
    EXPECT_NE(video, nullptr) << "the player's window never came";
    Form().SetClientWidth(kClientWidth);
    RECT strip{};
    GetWindowRect(Form().Strip.Handle(), &strip);
    EXPECT_LE(strip.right, GetSystemMetrics(SM_CXSCREEN)) << "the strip runs off the screen";
    EXPECT_LE(strip.bottom, GetSystemMetrics(SM_CYSCREEN)) << "the strip runs off the screen";
    const bool told = PumpUntil(
        [&] {
          return Report().lengthKnown && Report().positionKnown && Report().position > 0.5 && Report().pauseKnown &&
                 !Report().paused;
        },
        kPatienceMs);
    EXPECT_TRUE(told) << "the player never said it plays";
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == Hwnd(); }, kPatienceMs)) << "the window has no focus";
    return told ? video : nullptr;
  }

  // At least `count` answers more than now; the report and the strip then
  // show an answer given after this call (the strip is updated as each
  // batch of answers is read).
  bool FreshAnswers(uint32_t count = 10) {
    // A round asked here too: a paused player is asked nothing, and this
    // round's answer comes after all asked before it.
    const uint32_t seen = Report().answers;
    const PlayerQuestion round[] = {PlayerQuestion::kPaused, PlayerQuestion::kPosition};
    if (!PumpUntil([&] { return PlayerSlaveChannel.Ask(round, 2); }, kPatienceMs)) return false;
    const uint32_t due = Report().answers + PlayerSlaveChannel.Unanswered();
    return PumpUntil([&] { return Report().answers >= due && (Report().answers >= seen + count || Report().paused); },
                     kPatienceMs);
  }

  // The strip shows the player's latest answer: the bar at its position and
  // the time as "m:ss / m:ss" of its position and length.
  void ExpectStripShowsReport(const char* when) {
    SCOPED_TRACE(when);
    const double position = Report().position;
    EXPECT_EQ(Form().SeekBar.Position(), std::lround(position * 10)) << "player at " << position;
    EXPECT_EQ(Form().TimeLabel.Text(), Clock(position) + L" / " + Clock(Report().length));
  }

  // A press and a release at `at`; true once the bar has let go. The seek
  // goes as the button comes up, and the bar shows the point clicked until
  // the player answers where it went.
  bool ClickBar(POINT at) {
    PointerTo(at);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    if (!PumpUntil([&] { return Form().SeekBar.Tracking(); }, kPatienceMs)) return false;
    MouseButton(MOUSEEVENTF_LEFTUP);
    return PumpUntil([&] { return !Form().SeekBar.Tracking(); }, kPatienceMs);
  }

  // Far enough into the clip that a seek taken as relative would miss.
  bool WellUnderWay() {
    return PumpUntil([&] { return Report().position > 2.0; }, kPatienceMs);
  }

  void ClickOn(HWND control) {
    PointerTo(CentreOf(control));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
  }

  bool Pause() {
    ClickOn(Form().PlayButton.Handle());
    return PumpUntil([&] { return Report().pauseKnown && Report().paused; }, kPatienceMs) &&
           PumpUntil([&] { return Form().PlayButton.Caption() == L"Play"; }, kPatienceMs);
  }
};

// --- the bar and the time follow playback ---

TEST_F(RealPlayerStripTest, BarAndTimeFollowWhereThePlayerSaysItIs) {
  const HWND video = Play(kClock);
  ASSERT_NE(video, nullptr);
  const HWND bar = Form().SeekBar.Handle();
  EXPECT_EQ(ClassOf(bar), L"msctls_trackbar32");
  EXPECT_TRUE(IsWindowEnabled(bar));
  EXPECT_NEAR(Report().length, 55.0, 0.2);
  EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0), std::lround(Report().length * 10)) << "tenths of a second";
  EXPECT_EQ(ClassOf(Form().TimeLabel.Handle()), L"Static");

  ASSERT_TRUE(FreshAnswers());
  const double first = Report().position;
  ExpectStripShowsReport("first look");
  EXPECT_EQ(Form().TimeLabel.Text(), Clock(first) + L" / 0:55");

  // Two seconds of the clip on, however slowly a busy machine plays it.
  const ULONGLONG start = GetTickCount64();
  EXPECT_TRUE(PumpUntil([&] { return Report().position >= first + 2.0; }, kPatienceMs))
      << "the player hardly moved: " << Report().position - first << " s";
  ASSERT_TRUE(FreshAnswers());
  const double second = Report().position;
  const double wall = (GetTickCount64() - start) / 1000.0;
  const int barThen = Form().SeekBar.Position();
  ExpectStripShowsReport("two seconds on");
  // Played, not skipped: its clock never runs ahead of the wall's.
  EXPECT_LT(second - first, wall + 1.0);
  EXPECT_GE(barThen - std::lround(first * 10), 20) << "the bar did not follow";

  // The player's own picture agrees with what the strip shows.
  const double shot = Position(video);
  ASSERT_TRUE(FreshAnswers());
  const double third = Report().position;
  ExpectStripShowsReport("after the frame");
  EXPECT_GE(shot, second - kShotSlack);
  EXPECT_LE(shot, third + kShotSlack);
}

// --- a click on the bar ---

struct ClickCase {
  const char* name;
  bool paused;   // paused before the click
  double share;  // of the bar, where the click goes
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class RealPlayerStripClick : public RealPlayerStripTest, public ::testing::WithParamInterface<ClickCase> {};

// The thumb goes to the point clicked and the player there, give or take
// the key frame spacing; it plays on from there unless it was paused. The
// bar then shows the player's answers, not the point clicked.
TEST_P(RealPlayerStripClick, GoesWhereClickedAndTheBarShowsWhereThePlayerLanded) {
  const ClickCase& c = GetParam();
  const HWND video = Play(kClock);
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(WellUnderWay());
  if (c.paused) {
    ASSERT_TRUE(Pause()) << "the Play/Pause button did not pause the player";
  }
  const BarGeometry bar = GeometryOf(Form().SeekBar.Handle());
  ASSERT_GT(bar.travel, 100) << "the seek bar is too short to click";
  const double pixel = bar.PerPixel() / 10;  // seconds
  const double target = c.share * Report().length;
  ASSERT_GT(std::fabs(target - Report().position), 5.0);

  const ULONGLONG clicked = GetTickCount64();
  ASSERT_TRUE(ClickBar(bar.At(c.share))) << "the click never ended";
  const int clickedTicks = Form().SeekBar.Position();
  const double asked = clickedTicks / 10.0;
  EXPECT_NEAR(asked, target, pixel + 0.1) << "the thumb is not where the click was";
  // The player's answer after the seek.
  ASSERT_TRUE(PumpUntil([&] { return std::fabs(Report().position - asked) < 3; }, kPatienceMs))
      << "the player says " << Report().position << " s, not about " << asked << " s";
  const double landed = Report().position;
  EXPECT_GE(landed, asked - kKeyFrameSeconds);
  EXPECT_LE(landed, asked + 0.1 + (c.paused ? 0 : (GetTickCount64() - clicked) / 1000.0));
  ExpectStripShowsReport("first answer after the seek");

  if (c.paused) {
    // Still paused where it landed: the same position a while later.
    PumpMessages(2000);  // a resumed player would move: the interval measured, not a wait for an event
    ASSERT_TRUE(FreshAnswers());
    EXPECT_TRUE(Report().paused) << "the seek ended the pause";
    EXPECT_NEAR(Report().position, landed, 0.05) << "the player played on after the seek";
    EXPECT_EQ(Form().PlayButton.Caption(), L"Play");
    ExpectStripShowsReport("paused after the seek");
  } else {
    ASSERT_TRUE(PumpUntil([&] { return Report().position > asked + 1.5; }, kPatienceMs))
        << "the player did not play on after the seek";
    ExpectStripShowsReport("playing on after the seek");
    EXPECT_NE(Form().SeekBar.Position(), clickedTicks);
  }

  // The player's own picture (saving a frame ends a pause, so this comes last).
  const double shot = Position(video);
  EXPECT_GE(shot, asked - kKeyFrameSeconds - kShotSlack);
  EXPECT_LE(shot, asked + kShotSlack + (c.paused ? 0.2 : (GetTickCount64() - clicked) / 1000.0));
}

INSTANTIATE_TEST_SUITE_P(Bar, RealPlayerStripClick,
                         ::testing::Values(ClickCase{"Playing", false, 0.75}, ClickCase{"Paused", true, 0.25}));

// --- a drag of the thumb ---

TEST_F(RealPlayerStripTest, DragOfTheThumbSeeksWhereItIsLetGo) {
  const HWND video = Play(kClock);
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(WellUnderWay());
  const BarGeometry bar = GeometryOf(Form().SeekBar.Handle());
  ASSERT_GT(bar.travel, 100) << "the seek bar is too short to drag";
  const double pixel = bar.PerPixel() / 10;

  PointerTo(bar.Thumb());
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return Form().SeekBar.Tracking(); }, kPatienceMs)) << "the thumb was not taken";
  const double share = 0.6;
  const POINT from = bar.Thumb(), to = bar.At(share);
  for (int step = 1; step <= 4; ++step) {
    PointerTo(POINT{from.x + (to.x - from.x) * step / 4, to.y});
    const int expected =
        std::lround((from.x + (to.x - from.x) * step / 4 - bar.origin.x - bar.thumbWidth / 2) * bar.PerPixel());
    ASSERT_TRUE(
        PumpUntil([&] { return std::abs(Form().SeekBar.Position() - expected) <= bar.PerPixel() * 8; }, kPatienceMs))
        << "the thumb did not follow the pointer: at " << Form().SeekBar.Position() << ", not about " << expected;
  }
  const int held = Form().SeekBar.Position();
  EXPECT_NEAR(held / 10.0, share * Report().length, pixel * (bar.thumbWidth / 2 + 1) + 0.1);
  // Held: the player plays on where it was, the thumb stays in the hand, the
  // time tells the point under it.
  ASSERT_TRUE(FreshAnswers());
  EXPECT_LT(Report().position, 15.0) << "the player went there before the thumb was let go";
  EXPECT_EQ(Form().SeekBar.Position(), held) << "the player's answers moved the held thumb";
  EXPECT_EQ(Form().TimeLabel.Text(), Clock(held / 10.0) + L" / 0:55");

  const ULONGLONG released = GetTickCount64();
  MouseButton(MOUSEEVENTF_LEFTUP);
  const double target = held / 10.0;
  ASSERT_TRUE(
      PumpUntil([&] { return !Form().SeekBar.Tracking() && std::fabs(Report().position - target) < 3; }, kPatienceMs))
      << "the player says " << Report().position << " s, not about " << target << " s";
  const double landed = Report().position;
  EXPECT_GE(landed, target - kKeyFrameSeconds);
  EXPECT_LE(landed, target + 0.1 + (GetTickCount64() - released) / 1000.0);
  ExpectStripShowsReport("after the drag");
  const double shot = Position(video);
  EXPECT_GE(shot, target - kKeyFrameSeconds - kShotSlack);
  EXPECT_LE(shot, target + kShotSlack + (GetTickCount64() - released) / 1000.0);
}

// --- volume and mute ---

// Without sound the player says volume and mute are unavailable, and the
// strip turns them off. Not for want of a sound card: MPlayer then falls
// back to its null output, which has a volume of its own.
struct SilentCase {
  const char* name;
  const wchar_t* clip;
  const char* config;  // the player's config file
};

void PrintTo(const SilentCase& c, std::ostream* out) { *out << c.name; }

const SilentCase kSilent[] = {
    {"NoSoundTrack", kClock, ""},
    // A WAVE file writer into a folder that does not exist: an output that
    // cannot open, on any machine.
    {"OutputThatCannotOpen", kToneClock, "ao=pcm:file=missing/sound.wav\n"},
};

class RealPlayerStripSilent : public RealPlayerStripTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(RealPlayerStripSilent, VolumeAndMuteAreOff) {
  const SilentCase& c = GetParam();
  if (*c.config) {
    ASSERT_TRUE(folder_.WriteConfig(c.config));
  }
  ASSERT_NE(Play(c.clip), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Report().audio != AudioState::kUnknown; }, kPatienceMs));
  ASSERT_EQ(Report().audio, AudioState::kAbsent) << "the player answered volume and mute";
  ASSERT_TRUE(FreshAnswers());
  EXPECT_FALSE(Form().MuteButton.Enabled());
  EXPECT_FALSE(Form().VolumeBar.Enabled());

  // The keys, the wheel and a click change nothing, and no box comes up.
  const int volume = Form().VolumeBar.Position();
  PointerTo(CentreOf(Form().VolumeBar.Handle()));
  Key(VK_UP);
  Key('M');
  Wheel(-WHEEL_DELTA);
  ClickOn(Form().MuteButton.Handle());
  ASSERT_TRUE(FreshAnswers());
  EXPECT_EQ(Form().VolumeBar.Position(), volume);
  EXPECT_FALSE(Form().MuteButton.Checked());
  EXPECT_FALSE(Form().MuteButton.Enabled());
  EXPECT_FALSE(Form().VolumeBar.Enabled());
  EXPECT_EQ(Report().audio, AudioState::kAbsent);
  EXPECT_TRUE(PlayerProcess);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Silent, RealPlayerStripSilent, ::testing::ValuesIn(kSilent));

enum class Input { kUp, kDown, kWheelDown, kSlider, kMuteKey, kMuteButton };

struct VolumeStep {
  const char* what;
  Input input;
};

// From the player's first volume: up twice reaches the top.
const VolumeStep kVolumeSteps[] = {
    {"Up", Input::kUp},
    {"Up", Input::kUp},
    {"Down", Input::kDown},
    {"wheel", Input::kWheelDown},
    {"slider at 30 %", Input::kSlider},
    {"M", Input::kMuteKey},
    {"Mute button", Input::kMuteButton},
    {"M", Input::kMuteKey},
    {"M", Input::kMuteKey},
};

class RealPlayerStripVolume : public RealPlayerStripTest, public ::testing::WithParamInterface<bool> {};

// With an audio output (MPlayer's own null output, set in its config file as
// on a machine with a sound card) the player keeps a volume and a mute of
// its own; the strip shows them as the player reads them back.
TEST_P(RealPlayerStripVolume, KeysWheelSliderAndMuteChangeThePlayersOwnVolume) {
  const bool paused = GetParam();
  ASSERT_TRUE(folder_.WriteConfig("ao=null\n"));
  const HWND video = Play(kToneClock);
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Report().volumeKnown && Report().muteKnown; }, kPatienceMs))
      << "the player never said its volume";
  ASSERT_EQ(Report().audio, AudioState::kPresent);
  ASSERT_TRUE(FreshAnswers());
  EXPECT_TRUE(Form().MuteButton.Enabled());
  EXPECT_TRUE(Form().VolumeBar.Enabled());
  EXPECT_FALSE(Report().muted);
  EXPECT_FALSE(Form().MuteButton.Checked());
  EXPECT_GT(Report().volume, 0.0);
  EXPECT_EQ(Form().VolumeBar.Position(), std::lround(Report().volume)) << "the slider is not the player's volume";
  if (paused) {
    ASSERT_TRUE(Pause()) << "the Play/Pause button did not pause the player";
  }
  const double pausedAt = Report().position;

  const HWND slider = Form().VolumeBar.Handle();
  double volume = Report().volume;  // what the player had before it was muted
  bool muted = false;
  for (const VolumeStep& step : kVolumeSteps) {
    SCOPED_TRACE(step.what);
    const bool mutedBefore = Report().muted;
    const long volumeBefore = std::lround(Report().volume);
    long expected = std::lround(volume);
    switch (step.input) {
      case Input::kUp:
        Key(VK_UP);
        expected = std::min(expected + 5, 100L);
        break;
      case Input::kDown:
        Key(VK_DOWN);
        expected = std::max(expected - 5, 0L);
        break;
      case Input::kWheelDown:
        PointerTo(CentreOf(slider));
        Wheel(-WHEEL_DELTA);
        expected = std::max(expected - 5, 0L);
        break;
      case Input::kSlider: {
        const BarGeometry g = GeometryOf(slider);
        PointerTo(g.At(0.3));
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpUntil([&] { return !Form().VolumeBar.Tracking(); }, kPatienceMs));
        expected = Form().VolumeBar.Position();
        EXPECT_NEAR(expected, 30, g.PerPixel() + 1);
        break;
      }
      case Input::kMuteKey:
        Key('M');
        muted = !muted;
        break;
      case Input::kMuteButton:
        ClickOn(Form().MuteButton.Handle());
        muted = !muted;
        break;
    }
    // An answer from before the input must not pass for the player's.
    ASSERT_TRUE(muted != mutedBefore || expected != volumeBefore) << "a step that changes nothing";
    // The player's own answers, then the strip showing them.
    const bool said = PumpUntil(
        [&] {
          return Report().muted == muted && (muted || std::fabs(Report().volume - expected) < 0.5) &&
                 Form().MuteButton.Checked() == muted;
        },
        kPatienceMs);
    ASSERT_TRUE(said) << "the player says volume " << Report().volume << (Report().muted ? ", muted" : "")
                      << "; wanted " << expected << (muted ? ", muted" : "");
    ASSERT_TRUE(FreshAnswers());
    EXPECT_EQ(Form().MuteButton.Checked(), Report().muted);
    // Muted, the player reads 0 and the slider keeps the volume that
    // unmuting brings back.
    EXPECT_EQ(Form().VolumeBar.Position(), std::lround(muted ? volume : Report().volume))
        << "the slider is not the player's volume";
    if (!muted) volume = Report().volume;
    EXPECT_EQ(GetFocus(), Hwnd()) << "a control kept the keyboard";
  }

  if (paused) {
    EXPECT_TRUE(Report().paused) << "a volume or mute command ended the pause";
    EXPECT_NEAR(Report().position, pausedAt, 0.05) << "the player played on while paused";
  } else {
    EXPECT_GT(Report().position, pausedAt + 1.0) << "the player stopped playing";
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Volume, RealPlayerStripVolume, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Paused" : "Playing");
                         });

// --- volume and mute carry over ---

class RealPlayerSoundCarry : public RealPlayerStripTest {
 protected:
  // Opens the file and waits for the new player's own answers on its sound
  // (the report starts afresh with each player).
  bool PlayAndHear(const std::wstring& file) {
    TPlayFormTestAccess::Open(Form(), file);
    if (!PlayerProcess) return false;
    return PumpUntil([&] { return Report().audio != AudioState::kUnknown; }, kPatienceMs);
  }
  // True once the player's answers say this volume and mute.
  bool Heard(long volume, bool muted) {
    return PumpUntil(
        [&] {
          return Report().volumeKnown && Report().muteKnown && Report().muted == muted &&
                 std::lround(Report().volume) == volume && Form().MuteButton.Checked() == muted;
        },
        kPatienceMs);
  }
  bool Press(WORD key, long volume, bool muted) {
    Key(key);
    return Heard(volume, muted);
  }
  void ExpectPlayerSays(long volume, bool muted, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(Report().audio, AudioState::kPresent) << "the player has no audio output";
    EXPECT_TRUE(Heard(volume, muted)) << "the player says volume " << Report().volume
                                      << (Report().muted ? ", muted" : "") << "; wanted " << volume
                                      << (muted ? ", muted" : "");
    // Muted, the slider keeps the volume that unmuting brings back.
    EXPECT_EQ(Form().VolumeBar.Position(), 80);
  }
  // Played to its end by itself; then P plays it again.
  bool Replay() {
    if (!PlayerSlaveChannel.Seek(54.0)) return false;
    if (!PumpUntil([] { return !PlayerProcess; }, kPatienceMs)) return false;
    EXPECT_TRUE(boxes_.Boxes().empty()) << "the clip's end was taken for a fault";
    Key('P');
    return PumpUntil([] { return static_cast<bool>(PlayerProcess); }, kPatienceMs) &&
           PumpUntil([&] { return Report().audio != AudioState::kUnknown; }, kPatienceMs);
  }
};

// Set to 80 and muted, the next file, a file without sound and a replay
// start so, as each new player reads them back (get_property volume, mute).
TEST_F(RealPlayerSoundCarry, VolumeAndMuteSurviveTheNextFileAFileWithoutSoundAndAReplay) {
  ASSERT_TRUE(folder_.WriteConfig("ao=null\n"));
  // Another file with sound: the tone clip under another name.
  const std::wstring other = folder_.Dir() + L"other tone.flv";
  ASSERT_TRUE(CopyFileW(realplayer::Fixture(kToneClock).c_str(), other.c_str(), FALSE));

  ASSERT_NE(Play(kToneClock), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Report().volumeKnown && Report().muteKnown; }, kPatienceMs));
  ASSERT_EQ(Report().audio, AudioState::kPresent);
  ASSERT_FALSE(Report().muted);
  // To 80 with Down to the bottom, then Up in steps of 5, each step read
  // back from the player (its first volume need not be on a step).
  for (int step = 0; step < 25 && std::lround(Report().volume) != 0; ++step) {
    ASSERT_TRUE(Press(VK_DOWN, std::max(0L, std::lround(Report().volume) - 5), false))
        << "the player says " << Report().volume;
  }
  for (long want = 5; want <= 80; want += 5) {
    ASSERT_TRUE(Press(VK_UP, want, false)) << "the player says " << Report().volume;
  }
  ASSERT_TRUE(Press('M', 0, true)) << "not muted";

  ASSERT_TRUE(PlayAndHear(other));
  ExpectPlayerSays(0, true, "the next file, muted");
  ASSERT_TRUE(Press('M', 80, false)) << "unmuting did not bring 80 back: " << Report().volume;
  ASSERT_TRUE(Press('M', 0, true)) << "not muted";

  // Without sound the player has nothing to say, and nothing is forgotten.
  ASSERT_TRUE(PlayAndHear(realplayer::Fixture(kClock)));
  EXPECT_EQ(Report().audio, AudioState::kAbsent);
  ASSERT_TRUE(PlayAndHear(other));
  ExpectPlayerSays(0, true, "after a file without sound");
  ASSERT_TRUE(Press('M', 80, false)) << "unmuting did not bring 80 back: " << Report().volume;

  ASSERT_TRUE(Replay()) << "no replay";
  ExpectPlayerSays(80, false, "the replay");
  EXPECT_EQ(Form().CurrentFile(), other);
  ASSERT_TRUE(Press('M', 0, true)) << "not muted";
  ASSERT_TRUE(Replay()) << "no replay";
  ExpectPlayerSays(0, true, "the muted replay");
  ASSERT_TRUE(Press('M', 80, false)) << "unmuting did not bring 80 back: " << Report().volume;
  EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
}  // namespace lumivo
