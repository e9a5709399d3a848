// A window read as a screen reader reads it (AccessibleObjectFromWindow),
// and the events a reader hears from this process.
#pragma once
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

namespace winetest {

struct AccessibleView {
  bool read = false;  // the object was there and answered its role
  bool named = false;
  std::wstring name;
  long role = 0;  // ROLE_SYSTEM_...
  bool valued = false;
  std::wstring value;
  bool described = false;
  std::wstring description;
  long state = 0;  // STATE_SYSTEM_...
  std::string why;  // what failed, when not read
};
std::ostream& operator<<(std::ostream& out, const AccessibleView& view);

// The window's client object (OBJID_CLIENT), or its frame (OBJID_WINDOW).
AccessibleView ReadAccessible(HWND window, LONG object = -4 /* OBJID_CLIENT */);

// Names, roles and states in words, for failure messages.
std::string Narrow(const std::wstring& text);

// Every object event (EVENT_OBJECT_... and EVENT_SYSTEM_...) raised in this
// process while it lives, heard out of context as a reader in another
// process hears it: delivered through this thread's messages.
class WinEventLog {
 public:
  struct Event {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
  };
  WinEventLog();
  ~WinEventLog();
  WinEventLog(const WinEventLog&) = delete;
  WinEventLog& operator=(const WinEventLog&) = delete;

  void Clear() { events_.clear(); }
  int Count(DWORD event, HWND window) const;
  const std::vector<Event>& Events() const { return events_; }

 private:
  static void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD);
  static WinEventLog* current_;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<Event> events_;
};

}  // namespace winetest
