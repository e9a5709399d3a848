/*
 * Sends mouse and keyboard input through the system and counts what this thread later takes from
 * its queue. The senders add to the sent counters, the message hook Seen adds to the matching
 * received ones, and Arrived pumps messages until the second set has caught up with the first and
 * the pointer is where it was sent. The counters run for the life of the object, so one Arrived
 * can cover several actions.
 */
#include "RealInput.h"

#include "Pump.h"

namespace winetest {

RealInput* RealInput::current_ = nullptr;

// A hook on the calling thread alone needs no module handle. It sees messages as they leave the
// queue, before a window procedure handles them.
RealInput::RealInput() : hook_(SetWindowsHookExW(WH_GETMESSAGE, Seen, nullptr, GetCurrentThreadId())) {
  current_ = this;
}

RealInput::~RealInput() {
  UnhookWindowsHookEx(hook_);
  current_ = nullptr;
}

void RealInput::MoveTo(POINT at) {
  // Already there: no move would come back.
  POINT now{};
  if (GetCursorPos(&now) && now.x == at.x && now.y == at.y) return;
  // Rounded up, so either mapping back (65535 or 65536 steps) lands on the pixel.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // On a screen 1920 wide, x = 1 gives (65536 + 1919) / 1920 = 35, which maps back to 1. Rounding
  // down would give 34, which maps back to 0. The 64-bit product keeps large coordinates from
  // overflowing.
  input.mi.dx = static_cast<LONG>((int64_t{at.x} * 65536 + width - 1) / width);
  input.mi.dy = static_cast<LONG>((int64_t{at.y} * 65536 + height - 1) / height);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
  target_ = at;
  moved_ = true;
}

void RealInput::Press() {
  Mouse(MOUSEEVENTF_LEFTDOWN, 0);
  ++downs_sent_;
}

void RealInput::Release() {
  Mouse(MOUSEEVENTF_LEFTUP, 0);
  ++ups_sent_;
}

void RealInput::Click(POINT at) {
  MoveTo(at);
  Press();
  Release();
}

void RealInput::Wheel(int notches) {
  // Negative notches turn the wheel towards the user: -2 sends -240. It is one event whatever the
  // number, so the counter below goes up by one.
  Mouse(MOUSEEVENTF_WHEEL, notches * WHEEL_DELTA);
  ++wheels_sent_;
}

void RealInput::Key(WORD vk, bool ctrl, bool shift) {
  // Modifiers go down before the key and come up after it in reverse order, so the key is pressed
  // and released while they are held.
  if (ctrl) KeyEvent(VK_CONTROL, 0);
  if (shift) KeyEvent(VK_SHIFT, 0);
  KeyEvent(vk, 0);
  KeyEvent(vk, KEYEVENTF_KEYUP);
  if (shift) KeyEvent(VK_SHIFT, KEYEVENTF_KEYUP);
  if (ctrl) KeyEvent(VK_CONTROL, KEYEVENTF_KEYUP);
  // Ctrl+Shift with a key makes three releases, each of which Arrived waits for.
  key_ups_sent_ += 1 + (ctrl ? 1 : 0) + (shift ? 1 : 0);
}

void RealInput::Type(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    // With the Unicode flag the scan code field carries the UTF-16 unit itself and no virtual key
    // is set. A character outside the basic plane goes out as two such units, each counted.
    input[0].ki.wScan = input[1].ki.wScan = c;
    input[0].ki.dwFlags = KEYEVENTF_UNICODE;
    input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof input[0]);
    ++key_ups_sent_;
  }
}

bool RealInput::Arrived(uint32_t timeoutMs) {
  return PumpUntil(
      [this] {
        // At least as many, not exactly: input from elsewhere may be counted as well. The position
        // matters only once a move has been sent.
        return downs_ >= downs_sent_ && ups_ >= ups_sent_ && key_ups_ >= key_ups_sent_ && wheels_ >= wheels_sent_ &&
               (!moved_ || (last_.x == target_.x && last_.y == target_.y));
      },
      timeoutMs);
}

void RealInput::Mouse(DWORD flags, int data) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.mouseData = static_cast<DWORD>(data);
  SendInput(1, &input, sizeof input);
}

void RealInput::KeyEvent(WORD vk, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

LRESULT CALLBACK RealInput::Seen(int code, WPARAM removed, LPARAM param) {
  const MSG* msg = reinterpret_cast<const MSG*>(param);
  // A message that is only peeked at stays in the queue and comes by again, so counting it here
  // would count it twice.
  if (code == HC_ACTION && removed == PM_REMOVE && current_) {
    RealInput& in = *current_;
    switch (msg->message) {
      case WM_MOUSEMOVE:
        // The message's own point is in screen coordinates, as target_ is; the one in its
        // parameter is relative to a window.
        in.last_ = msg->pt;
        break;
      case WM_LBUTTONDOWN:
      // The second press of a quick pair arrives as a double click in windows that ask for them.
      // Left out, it would keep Arrived waiting until its timeout.
      case WM_LBUTTONDBLCLK:
        ++in.downs_;
        in.last_ = msg->pt;
        break;
      case WM_LBUTTONUP:
        ++in.ups_;
        in.last_ = msg->pt;
        break;
      case WM_MOUSEWHEEL:
        ++in.wheels_;
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        ++in.key_ups_;
        break;
      default:
        break;
    }
  }
  return CallNextHookEx(nullptr, code, removed, param);
}

}  // namespace winetest
