// The child controls read as a screen reader reads them: each says what it
// is (role), what it is called, what it holds and whether it is pressed,
// and a change of any of them is announced to readers.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include "AccessibleReader.h"
#include "Controls.h"
#include "FormTestSupport.h"

namespace toolkit_test {
namespace {

constexpr uint32_t kPatienceMs = 10000;
using winetest::ReadAccessible;
using winetest::WinEventLog;

class AccessibilityTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(video.Create(Hwnd(), L"Video"));
    ASSERT_TRUE(strip.Create(Hwnd(), L"Strip"));
    ASSERT_TRUE(play.Create(strip.Handle(), L"Play"));
    ASSERT_TRUE(bar.Create(strip.Handle()));
    ASSERT_TRUE(label.Create(strip.Handle()));
    ASSERT_TRUE(mute.Create(strip.Handle(), L"Mute", true));
    video.SetBounds(0, 0, 640, 300);
    strip.SetBounds(0, 300, 640, 60);
    play.SetBounds(8, 10, 80, 40);
    bar.SetBounds(100, 10, 300, 40);
    label.SetBounds(410, 10, 110, 40);
    mute.SetBounds(530, 10, 100, 40);
    bar.SetRange(0, 100);
    label.SetText(L"0:00 / 0:00");
  }

  tk::Panel video, strip;
  tk::Button play, mute;
  tk::TrackBar bar;
  tk::Label label;
};

TEST_F(AccessibilityTest, EachControlSaysWhatItIsAndWhatItIsCalled) {
  const struct {
    const char* what;
    tk::Control* control;
    long role;
    const wchar_t* name;
  } cases[] = {
      {"panel", &video, ROLE_SYSTEM_CLIENT, L"Video"},
      {"push button", &play, ROLE_SYSTEM_PUSHBUTTON, L"Play"},
      {"toggle", &mute, ROLE_SYSTEM_PUSHBUTTON, L"Mute"},
      {"trackbar", &bar, ROLE_SYSTEM_SLIDER, nullptr},
      {"label", &label, ROLE_SYSTEM_STATICTEXT, L"0:00 / 0:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const winetest::AccessibleView view = ReadAccessible(c.control->Handle());
    ASSERT_TRUE(view.read) << view;
    EXPECT_EQ(view.role, c.role) << view;
    if (c.name) {
      EXPECT_TRUE(view.named) << view;
      EXPECT_EQ(view.name, c.name) << view;
    }
  }
}

TEST_F(AccessibilityTest, TheToggleSaysWhetherItIsDownAndAGreyedControlThatItIsOff) {
  EXPECT_EQ(ReadAccessible(mute.Handle()).state & STATE_SYSTEM_PRESSED, 0) << ReadAccessible(mute.Handle());
  mute.SetChecked(true);
  EXPECT_NE(ReadAccessible(mute.Handle()).state & STATE_SYSTEM_PRESSED, 0) << ReadAccessible(mute.Handle());
  mute.SetChecked(false);
  EXPECT_EQ(ReadAccessible(mute.Handle()).state & STATE_SYSTEM_PRESSED, 0) << ReadAccessible(mute.Handle());
  // A push button is never "pressed" for being a button.
  EXPECT_EQ(ReadAccessible(play.Handle()).state & STATE_SYSTEM_PRESSED, 0);
  for (tk::Control* control : {static_cast<tk::Control*>(&play), static_cast<tk::Control*>(&bar)}) {
    control->SetEnabled(false);
    EXPECT_NE(ReadAccessible(control->Handle()).state & STATE_SYSTEM_UNAVAILABLE, 0)
        << ReadAccessible(control->Handle());
    control->SetEnabled(true);
    EXPECT_EQ(ReadAccessible(control->Handle()).state & STATE_SYSTEM_UNAVAILABLE, 0);
  }
}

// Each change is heard once; setting what is already there is not heard
// (a later change, heard, shows the moment has passed).
TEST_F(AccessibilityTest, ChangesAreAnnouncedOnceAndOnlyWhenTheyChange) {
  WinEventLog log;
  play.SetCaption(L"Pause");
  play.SetCaption(L"Pause");
  mute.SetChecked(true);
  mute.SetChecked(true);
  label.SetText(L"0:01 / 1:00");
  label.SetText(L"0:01 / 1:00");
  EXPECT_EQ(ReadAccessible(play.Handle()).name, L"Pause");
  // A last change, heard, shows the ones before it have all been delivered.
  play.SetCaption(L"Play");
  ASSERT_TRUE(winetest::PumpUntil([&] { return log.Count(EVENT_OBJECT_NAMECHANGE, play.Handle()) >= 2; },
                                  kPatienceMs))
      << "the changes were not heard";
  EXPECT_EQ(log.Count(EVENT_OBJECT_NAMECHANGE, play.Handle()), 2);
  EXPECT_EQ(log.Count(EVENT_OBJECT_STATECHANGE, mute.Handle()), 1);
  EXPECT_EQ(log.Count(EVENT_OBJECT_NAMECHANGE, label.Handle()), 1);
  EXPECT_EQ(ReadAccessible(label.Handle()).name, L"0:01 / 1:00");
}

// A reader may hold the object after the control has gone: it still
// answers, as the system's own object for a window that is gone.
TEST_F(AccessibilityTest, AnObjectOutlivesItsControlSafely) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* held = nullptr;
  {
    tk::TrackBar gone;
    ASSERT_TRUE(gone.Create(strip.Handle()));
    ASSERT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(gone.Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                                        __uuidof(IAccessible), reinterpret_cast<void**>(&held)));
    ASSERT_NE(held, nullptr);
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  held->get_accValue(self, &text);
  if (text) SysFreeString(text);
  VARIANT role;
  VariantInit(&role);
  held->get_accRole(self, &role);
  EXPECT_EQ(held->Release(), 0u);
}

}  // namespace
}  // namespace toolkit_test
