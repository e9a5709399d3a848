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

// Counts the key and button releases this thread takes from its queue: input
// comes back through the X server in its own time, and a release sent last
// tells when all sent before it has arrived.
class Releases {
 public:
  Releases() : hook_(SetWindowsHookExW(WH_GETMESSAGE, Seen, nullptr, GetCurrentThreadId())) { counting_ = this; }
  ~Releases() {
    UnhookWindowsHookEx(hook_);
    counting_ = nullptr;
  }
  Releases(const Releases&) = delete;
  Releases& operator=(const Releases&) = delete;

  // Pumps until `count` releases of this kind have come in all.
  bool Await(UINT message, int count) {
    return winetest::PumpUntil([&] { return (message == WM_KEYUP ? keys_ : buttons_) >= count; }, 10000);
  }

 private:
  static LRESULT CALLBACK Seen(int code, WPARAM removed, LPARAM param) {
    const MSG* msg = reinterpret_cast<const MSG*>(param);
    if (code == HC_ACTION && removed == PM_REMOVE && counting_) {
      if (msg->message == WM_KEYUP) ++counting_->keys_;
      if (msg->message == WM_LBUTTONUP) ++counting_->buttons_;
    }
    return CallNextHookEx(nullptr, code, removed, param);
  }
  static Releases* counting_;
  HHOOK hook_;
  int keys_ = 0;
  int buttons_ = 0;
};
Releases* Releases::counting_ = nullptr;

class RealInput : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(winetest::PumpUntil([this] { return GetFocus() == Hwnd(); }, 10000)) << "the form has no focus";
  }
  void CtrlO() {
    Releases released;
    SendKey(VK_CONTROL, false);
    SendKey('O', false);
    SendKey('O', true);
    SendKey(VK_CONTROL, true);
    ASSERT_TRUE(released.Await(WM_KEYUP, 2)) << "the key presses did not come back";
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
  Releases released;
  for (int i = 0; i < 2; ++i) {
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
  }
  ASSERT_TRUE(released.Await(WM_LBUTTONUP, 2)) << "the clicks did not come back";
  EXPECT_EQ(clicks, 1);

  // Longer than the double-click time on purpose: the next press is a click
  // of its own.
  winetest::PumpMessages(GetDoubleClickTime() + 100);
  SendButton(MOUSEEVENTF_LEFTDOWN);
  SendButton(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(released.Await(WM_LBUTTONUP, 3)) << "the click did not come back";
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace toolkit_test
