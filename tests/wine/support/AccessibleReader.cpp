/*
 * Asks a window's accessible object for its properties, and separately collects the accessibility
 * events this process raises. ReadAccessible sends every string through Take, which frees it and
 * tells whether it counts; the role, asked for last, alone decides whether the view counts as
 * read. WinEventLog puts itself in a static pointer because the event callback carries no pointer
 * of its own, and its list fills only while the thread handles messages.
 */
#include "AccessibleReader.h"

#include <oleacc.h>

namespace winetest {

namespace {

// A BSTR handed over by the object, taken into a string and freed.
bool Take(HRESULT got, BSTR text, std::wstring& out) {
  // Freed whatever the result code was, so a failing call that still set the string leaks nothing.
  // An empty BSTR that is not null counts as an answer; a null one leaves out untouched.
  if (text) {
    out.assign(text, SysStringLen(text));
    SysFreeString(text);
  }
  return got == S_OK && text != nullptr;
}

}  // namespace

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

std::ostream& operator<<(std::ostream& out, const AccessibleView& view) {
  if (!view.read) return out << "(unread: " << view.why << ")";
  out << "{name " << (view.named ? "\"" + Narrow(view.name) + "\"" : "none") << ", role " << view.role << ", value "
      << (view.valued ? "\"" + Narrow(view.value) + "\"" : "none") << ", state 0x" << std::hex << view.state
      << std::dec << "}";
  return out;
}

AccessibleView ReadAccessible(HWND window, LONG object) {
  AccessibleView view;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IAccessible* accessible = nullptr;
  const HRESULT found =
      AccessibleObjectFromWindow(window, static_cast<DWORD>(object), __uuidof(IAccessible),
                                 reinterpret_cast<void**>(&accessible));
  if (FAILED(found) || !accessible) {
    view.why = "AccessibleObjectFromWindow failed: " + std::to_string(static_cast<long>(found));
    return view;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  HRESULT got = accessible->get_accName(self, &text);
  view.named = Take(got, text, view.name);
  text = nullptr;
  got = accessible->get_accValue(self, &text);
  view.valued = Take(got, text, view.value);
  text = nullptr;
  got = accessible->get_accDescription(self, &text);
  view.described = Take(got, text, view.description);
  VARIANT answer;
  VariantInit(&answer);
  // A missing state, or one that is not a VT_I4, leaves 0 in the view and does not make it unread.
  if (accessible->get_accState(self, &answer) == S_OK && answer.vt == VT_I4) view.state = answer.lVal;
  // The same VARIANT receives the role next, so whatever the state call left in it is released
  // first.
  VariantClear(&answer);
  if (accessible->get_accRole(self, &answer) == S_OK && answer.vt == VT_I4) {
    view.role = answer.lVal;
    view.read = true;
  } else {
    view.why = "no role";
  }
  VariantClear(&answer);
  accessible->Release();
  return view;
}

WinEventLog* WinEventLog::current_ = nullptr;

WinEventLog::WinEventLog() {
  current_ = this;
  // The process id keeps other programs out, and thread 0 takes in every thread of this one. Out
  // of context, Heard runs on the thread that set the hook, so events_ needs no lock.
  hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Heard, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
}

WinEventLog::~WinEventLog() {
  if (hook_) UnhookWinEvent(hook_);
  current_ = nullptr;
}

int WinEventLog::Count(DWORD event, HWND window) const {
  int n = 0;
  for (const Event& e : events_) n += e.event == event && e.window == window ? 1 : 0;
  return n;
}

void CALLBACK WinEventLog::Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (current_) current_->events_.push_back({event, window, object, child});
}

}  // namespace winetest
