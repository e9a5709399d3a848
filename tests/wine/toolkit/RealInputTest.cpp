// Keys and clicks through the system's input queue (SendInput), as a user makes them.
#include <gtest/gtest.h>
#include <windows.h>

#include "FormTestSupport.h"

namespace toolkit_test {
namespace {

void SendKey(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(input));
}

void SendButton(DWORD flag) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flag;
  SendInput(1, &input, sizeof(input));
}

class RealInput : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(winetest::PumpUntil([this] { return GetFocus() == Hwnd(); }, 2000)) << "the form has no focus";
  }
  void CtrlO() {
    SendKey(VK_CONTROL, false);
    SendKey('O', false);
    SendKey('O', true);
    SendKey(VK_CONTROL, true);
    winetest::PumpMessages(200);
  }
};

TEST_F(RealInput, CtrlORunsTheMenuItemWhileAttachedAndReachesTheKeyHandlerWhenDetached) {
  CtrlO();
  EXPECT_EQ(menu.clicks, std::vector<std::wstring>{L"Open..."});
  ASSERT_EQ(keys.size(), 1u);  // the Ctrl key itself
  EXPECT_EQ(keys[0].code, VK_CONTROL);

  form.SetMenu(nullptr);
  keys.clear();
  CtrlO();
  EXPECT_EQ(menu.clicks.size(), 1u);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].code, 'O');
  EXPECT_TRUE(keys[1].shift.ctrl);
}

TEST_F(RealInput, DoubleClickCountsAsOneClick) {
  int clicks = 0;
  form.OnClick = [&](tk::Object*) { ++clicks; };
  POINT centre{form.ClientWidth() / 2, form.ClientHeight() / 2};
  ClientToScreen(Hwnd(), &centre);
  SetCursorPos(centre.x, centre.y);
  winetest::PumpMessages(50);
  for (int i = 0; i < 2; ++i) {
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
  }
  winetest::PumpMessages(200);
  EXPECT_EQ(clicks, 1);

  winetest::PumpMessages(GetDoubleClickTime() + 100);
  SendButton(MOUSEEVENTF_LEFTDOWN);
  SendButton(MOUSEEVENTF_LEFTUP);
  winetest::PumpMessages(200);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace toolkit_test
