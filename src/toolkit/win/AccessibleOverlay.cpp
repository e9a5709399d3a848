/*
 * Answers a screen reader's question for a window's client area with an object that wraps the
 * system's standard one. AnswerGetObject loads the libraries, creates the standard proxy, wraps it
 * in an Overlay and turns that into the message result. From then on the reader's calls reach the
 * Overlay, which asks the describer callback for the control's facts and falls back to the proxy
 * where these say nothing. References decide how long the Overlay lives, not the window.
 */
#include "AccessibleOverlay.h"

#include <oleacc.h>

namespace tk {

namespace {

// oleacc and its kin are loaded at the first question a reader asks: most
// runs have no reader, and each library costs start-up time.
struct AccessLibrary {
  using CreateStdFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  using LresultFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  using AllocFn = BSTR(WINAPI*)(const OLECHAR*, UINT);
  using ComInitFn = HRESULT(WINAPI*)(void*, DWORD);
  CreateStdFn createStd = nullptr;
  LresultFn lresult = nullptr;
  AllocFn alloc = nullptr;
  // True only when the three libraries and the four functions were found; the pointers must not be
  // called otherwise.
  bool ready = false;

  static const AccessLibrary& Get() {
    // Runs once, at the first call. A failed load is remembered too: later questions get the same
    // unready library without another try.
    static const AccessLibrary library = [] {
      AccessLibrary made;
      HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
      HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
      HMODULE ole = LoadLibraryW(L"ole32.dll");
      if (!oleacc || !oleaut || !ole) return made;
      made.createStd = reinterpret_cast<CreateStdFn>(
          reinterpret_cast<void*>(GetProcAddress(oleacc, "CreateStdAccessibleObject")));
      made.lresult = reinterpret_cast<LresultFn>(reinterpret_cast<void*>(GetProcAddress(oleacc, "LresultFromObject")));
      made.alloc = reinterpret_cast<AllocFn>(reinterpret_cast<void*>(GetProcAddress(oleaut, "SysAllocStringLen")));
      auto comInit = reinterpret_cast<ComInitFn>(reinterpret_cast<void*>(GetProcAddress(ole, "CoInitializeEx")));
      // The object is handed to readers in other processes through COM,
      // which this thread (the window's) must have joined; it stays joined.
      if (comInit) comInit(nullptr, COINIT_APARTMENTTHREADED);
      made.ready = made.createStd && made.lresult && made.alloc && comInit;
      return made;
    }();
    return library;
  }
};

// Only questions about the control itself are answered here; those about a child by number go to
// the proxy.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The proxy for everything, but name, role, value and state of the control
// itself, which DescribeAccessible gives. It keeps the window's handle, not
// the control: a reader may hold it after the control is gone.
class Overlay final : public IAccessible, public IOleWindow {
 public:
  // Takes over the caller's reference to the proxy without adding one; the destructor gives it
  // back.
  Overlay(HWND window, IAccessible* proxy, Describer describe) : window_(window), proxy_(proxy), describe_(describe) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // IUnknown must come out as the same pointer each time, so it shares the IAccessible base.
    // IOleWindow is a second base at another address and needs its own cast.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (iid == __uuidof(IOleWindow)) {
      *out = static_cast<IOleWindow*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the object may be gone by the time it is returned.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IOleWindow: how readers find the window an object stands for.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = window_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IDispatch: the proxy's type information serves.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return proxy_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return proxy_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return proxy_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* error, UINT* argument) override {
    return proxy_->Invoke(id, iid, locale, flags, params, result, error, argument);
  }

  // IAccessible: what the control knows better.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    AccessibleFacts facts;
    // The tests run from cheap to costly, and the first that fails hands the question to the
    // proxy, a null output included. The flag named tells a control that has an empty name from
    // one that gives none.
    if (!name || !IsSelf(child) || !Describe(facts) || !facts.named) return proxy_->get_accName(child, name);
    return Text(facts.name, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    AccessibleFacts facts;
    if (!value || !IsSelf(child) || !Describe(facts) || !facts.valued) return proxy_->get_accValue(child, value);
    return Text(facts.value, value);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    AccessibleFacts facts;
    // Role 0 stands for no role given, so the proxy's answer is used.
    if (!role || !IsSelf(child) || !Describe(facts) || facts.role == 0) return proxy_->get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = facts.role;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    // Unlike the name or the role, the state is a correction of the proxy's answer, so the proxy
    // is asked first and its failure is returned as it is.
    const HRESULT got = proxy_->get_accState(child, state);
    AccessibleFacts facts;
    if (FAILED(got) || !state || !IsSelf(child) || !Describe(facts)) return got;
    // An answer that is not a number has no bits to keep; it starts again from 0.
    if (state->vt != VT_I4) {
      state->vt = VT_I4;
      state->lVal = 0;
    }
    // Bits are cleared before others are set, so a bit in both masks ends up set: 6 with stateOff
    // 2 and stateOn 8 becomes 12.
    state->lVal = (state->lVal & ~facts.stateOff) | facts.stateOn;
    return S_OK;
  }

  // IAccessible: the proxy's own answers.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return proxy_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return proxy_->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return proxy_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    AccessibleFacts facts;
    if (!text || !IsSelf(child) || !Describe(facts) || !facts.described) return proxy_->get_accDescription(child, text);
    return Text(facts.description, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return proxy_->get_accHelp(child, text); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return proxy_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return proxy_->get_accKeyboardShortcut(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return proxy_->get_accFocus(focus); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return proxy_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override {
    return proxy_->get_accDefaultAction(child, text);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return proxy_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    return proxy_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return proxy_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return proxy_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return proxy_->accDoDefaultAction(child); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return proxy_->put_accName(child, name); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return proxy_->put_accValue(child, value);
  }

 private:
  // Private, so that an Overlay can't live on the stack or be deleted from outside: Release is the
  // way to end it.
  ~Overlay() { proxy_->Release(); }

  // The window is checked at each question, since a reader may ask after it was destroyed; the
  // describer is then not called and the proxy answers.
  bool Describe(AccessibleFacts& facts) const { return IsWindow(window_) && describe_(window_, facts); }

  // The length is passed along, so a text with a null character inside is not cut. An empty text
  // still gives a string, not null; the caller frees it.
  static HRESULT Text(const std::wstring& text, BSTR* out) {
    *out = AccessLibrary::Get().alloc(text.c_str(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  // Starts at 1 for the creator, which AnswerGetObject releases once the result is made.
  LONG refs_ = 1;
  HWND window_;
  IAccessible* proxy_;  // owned: one reference
  Describer describe_;
};

}  // namespace

bool AnswerGetObject(HWND window, WPARAM wparam, LPARAM lparam, LRESULT& result, Describer describe) {
  // The id is a negative 32-bit number that may arrive in a 64-bit lparam with its upper half
  // zero; cutting to 32 bits first makes both forms equal. Other ids return before any library is
  // loaded.
  if (static_cast<LONG>(static_cast<DWORD>(lparam)) != OBJID_CLIENT) return false;
  const AccessLibrary& library = AccessLibrary::Get();
  if (!library.ready) return false;
  IAccessible* proxy = nullptr;
  if (FAILED(library.createStd(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&proxy))) ||
      !proxy) {
    return false;
  }
  // The proxy's reference moves into the overlay here and must not be released in this function
  // afterwards.
  auto* overlay = new Overlay(window, proxy, describe);
  result = library.lresult(__uuidof(IAccessible), wparam, static_cast<IAccessible*>(overlay));
  overlay->Release();  // the answer holds its own reference
  return true;
}

// Tells listening readers that something about the control changed. It does without AccessLibrary,
// so raising an event doesn't load the libraries; a null window is ignored.
void RaiseAccessibleEvent(HWND window, DWORD event) {
  if (window) NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace tk
