// The strip read as a screen reader reads it, against the real player: at
// rest, playing, paused by P, muted by M and louder by Up, each control
// says what it is, what it is called and what it holds, and the changes
// are announced.
#include <windows.h>

#include <oleacc.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>

#include "AccessibleReader.h"
#include "PlayerState.h"
#include "Pump.h"
#include "RealPlayerFixture.h"

namespace lumivo {
namespace {
using realplayer::AnsweredAfterNow;
using realplayer::kPatienceMs;
using winetest::AccessibleView;
using winetest::PumpUntil;
using winetest::ReadAccessible;
using winetest::WinEventLog;

constexpr wchar_t kToneClock[] = L"flv1_clock_tone_80x60.flv";  // 55 s with sound

// "m:ss of m:ss" read back as seconds; false when it does not read so.
bool ReadOf(const std::wstring& text, int& at, int& of) {
  int am = 0, as = 0, om = 0, os = 0;
  wchar_t tail = 0;
  if (swscanf(text.c_str(), L"%d:%2d of %d:%2d%lc", &am, &as, &om, &os, &tail) != 4) return false;
  at = am * 60 + as;
  of = om * 60 + os;
  return true;
}

// "55%" read back; -1 when it does not read so.
int Percent(const std::wstring& text) {
  int value = -1;
  wchar_t sign = 0, tail = 0;
  if (swscanf(text.c_str(), L"%d%lc%lc", &value, &sign, &tail) != 2 || sign != L'%') return -1;
  return value;
}

class RealPlayerAccessTest : public realplayer::RealPlayerFixture {
 protected:
  const PlayerReport& Report() { return PlayerSlaveChannel.Report(); }
  // A key as the window gets it from the keyboard.
  void Key(WORD vk) {
    SendMessageW(Hwnd(), WM_KEYDOWN, vk, 1);
    SendMessageW(Hwnd(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
  }
  AccessibleView Read(const tk::Control& control) { return ReadAccessible(control.Handle()); }
  // What the strip says once the answers after now are in.
  bool Shown() {
    if (!AnsweredAfterNow()) return false;
    // The strip shows them at its next tick; one more round makes sure.
    return AnsweredAfterNow();
  }
};

TEST_F(RealPlayerAccessTest, TheStripReadsAsThePlayerSaysAtRestPlayingPausedMutedAndLouder) {
  ASSERT_TRUE(PumpUntil([&] { return Form().VolumeBar.Handle() != nullptr; }, kPatienceMs)) << "no strip";
  const struct {
    const char* what;
    const tk::Control* control;
    long role;
    const wchar_t* name;  // null: the text it shows, checked below
  } fixed[] = {
      {"video", &Form().VideoArea, ROLE_SYSTEM_CLIENT, L"Video"},
      {"play", &Form().PlayButton, ROLE_SYSTEM_PUSHBUTTON, nullptr},
      {"seek", &Form().SeekBar, ROLE_SYSTEM_SLIDER, L"Position"},
      {"time", &Form().TimeLabel, ROLE_SYSTEM_STATICTEXT, nullptr},
      {"mute", &Form().MuteButton, ROLE_SYSTEM_PUSHBUTTON, L"Mute"},
      {"volume", &Form().VolumeBar, ROLE_SYSTEM_SLIDER, L"Volume"},
  };
  auto expectFixed = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const auto& c : fixed) {
      const AccessibleView view = ReadAccessible(c.control->Handle());
      ASSERT_TRUE(view.read) << c.what << ": " << view;
      EXPECT_EQ(view.role, c.role) << c.what << ": " << view;
      EXPECT_TRUE(view.named) << c.what << ": " << view;
      if (c.name) {
        EXPECT_EQ(view.name, c.name) << c.what << ": " << view;
      }
    }
    EXPECT_EQ(Read(Form().PlayButton).name, Form().PlayButton.Caption());
    EXPECT_EQ(Read(Form().TimeLabel).name, Form().TimeLabel.Text());
  };

  // At rest: greyed out, nothing playing.
  expectFixed("at rest");
  EXPECT_NE(Read(Form().SeekBar).state & STATE_SYSTEM_UNAVAILABLE, 0) << Read(Form().SeekBar);
  EXPECT_EQ(Read(Form().TimeLabel).name, L"0:00 / 0:00");
  EXPECT_EQ(Read(Form().MuteButton).state & STATE_SYSTEM_PRESSED, 0);

  Open(kToneClock);
  ASSERT_TRUE(PlayerProcess);
  ASSERT_TRUE(PumpUntil([&] { return Report().lengthKnown && Report().volumeKnown && Report().pauseKnown; },
                        kPatienceMs));
  ASSERT_TRUE(PlayerSlaveChannel.Seek(23.0));
  ASSERT_TRUE(Shown());
  expectFixed("playing");
  EXPECT_EQ(Read(Form().PlayButton).name, L"Pause");
  EXPECT_EQ(Read(Form().SeekBar).state & STATE_SYSTEM_UNAVAILABLE, 0) << Read(Form().SeekBar);
  {
    const AccessibleView seek = Read(Form().SeekBar);
    int at = -1, of = -1;
    ASSERT_TRUE(seek.valued && ReadOf(seek.value, at, of)) << seek;
    EXPECT_EQ(of, static_cast<int>(std::floor(Report().length))) << seek;
    EXPECT_NEAR(at, Report().position, 1.5) << seek << " with the player at " << Report().position;
    EXPECT_GE(at, 22) << seek;
    const AccessibleView volume = Read(Form().VolumeBar);
    ASSERT_TRUE(volume.valued) << volume;
    EXPECT_EQ(Percent(volume.value), Form().VolumeBar.Position()) << volume;
  }

  WinEventLog log;
  // P: paused, and the button now offers Play.
  Key('P');
  ASSERT_TRUE(Shown());
  ASSERT_TRUE(Report().paused);
  EXPECT_EQ(Read(Form().PlayButton).name, L"Play");
  EXPECT_TRUE(PumpUntil([&] { return log.Count(EVENT_OBJECT_NAMECHANGE, Form().PlayButton.Handle()) > 0; },
                        kPatienceMs))
      << "the new name was not announced";
  {
    // It stands still: the position read now is the one read a round later.
    const std::wstring before = Read(Form().SeekBar).value;
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Read(Form().SeekBar).value, before);
  }

  // M: the toggle is down.
  Key('M');
  ASSERT_TRUE(Shown());
  ASSERT_TRUE(Report().muteKnown && Report().muted);
  EXPECT_NE(Read(Form().MuteButton).state & STATE_SYSTEM_PRESSED, 0) << Read(Form().MuteButton);
  EXPECT_TRUE(PumpUntil([&] { return log.Count(EVENT_OBJECT_STATECHANGE, Form().MuteButton.Handle()) > 0; },
                        kPatienceMs))
      << "the toggle's change was not announced";
  Key('M');
  ASSERT_TRUE(Shown());
  ASSERT_FALSE(Report().muted);
  EXPECT_EQ(Read(Form().MuteButton).state & STATE_SYSTEM_PRESSED, 0) << Read(Form().MuteButton);

  // Up: five more, in percent.
  const int before = Percent(Read(Form().VolumeBar).value);
  ASSERT_GE(before, 0);
  ASSERT_LE(before, 95) << "no room for a step up";
  log.Clear();
  Key(VK_UP);
  ASSERT_TRUE(Shown());
  EXPECT_NEAR(Report().volume, before + 5, 1.0);
  EXPECT_EQ(Percent(Read(Form().VolumeBar).value), before + 5) << Read(Form().VolumeBar);
  EXPECT_TRUE(PumpUntil([&] { return log.Count(EVENT_OBJECT_VALUECHANGE, Form().VolumeBar.Handle()) > 0; },
                        kPatienceMs))
      << "the new volume was not announced";
}

// The window is read by its caption, which names the file.
TEST_F(RealPlayerAccessTest, TheWindowIsReadByItsCaption) {
  Open(kToneClock);
  ASSERT_TRUE(PlayerProcess);
  const AccessibleView window = ReadAccessible(Hwnd());
  ASSERT_TRUE(window.read) << window;
  EXPECT_EQ(window.name, Form().Caption()) << window;
  EXPECT_NE(window.name.find(kToneClock), std::wstring::npos) << window;
}

}  // namespace
}  // namespace lumivo
