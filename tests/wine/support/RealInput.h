// Keys, clicks, drags and the wheel through the system's input queue
// (SendInput), as a user makes them, and a look at what this thread then
// takes from its queue: input comes back through the X server in its own time.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

namespace winetest {

class RealInput {
 public:
  RealInput();
  ~RealInput();
  RealInput(const RealInput&) = delete;
  RealInput& operator=(const RealInput&) = delete;

  void MoveTo(POINT at);
  void Press();
  void Release();
  void Click(POINT at);
  void Wheel(int notches);
  void Key(WORD vk, bool ctrl = false, bool shift = false);
  // Each character as the keyboard's Unicode packet (VK_PACKET).
  void Type(const std::wstring& text);
  // Pumps until all sent so far has been taken and handled.
  bool Arrived(uint32_t timeoutMs = 30000);

 private:
  static void Mouse(DWORD flags, int data);
  static void KeyEvent(WORD vk, DWORD flags);
  static LRESULT CALLBACK Seen(int code, WPARAM removed, LPARAM param);
  static RealInput* current_;

  HHOOK hook_;
  POINT target_{}, last_{-1, -1};
  bool moved_ = false;
  int downs_sent_ = 0, ups_sent_ = 0, key_ups_sent_ = 0, wheels_sent_ = 0;
  int downs_ = 0, ups_ = 0, key_ups_ = 0, wheels_ = 0;
};

}  // namespace winetest
