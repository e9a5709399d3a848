// Child controls of a form: a plain panel, push buttons, trackbars and a
// text label. Standard system controls, so screen readers and UI
// automation see them for what they are.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Color.h"
#include "NativeTypes.h"
#include "Object.h"

namespace tk {

class Font;

class Control : public Object {
 public:
  Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  // Destroys the native window; its events stay silent from here on.
  ~Control() override;

  NativeWindow Handle() const { return hwnd_; }
  void SetBounds(int left, int top, int width, int height);
  void SetVisible(bool visible);
  bool Visible() const;
  void SetEnabled(bool enabled);
  bool Enabled() const;
  // The font is not owned: it must outlive the control or be replaced first.
  void SetFont(const Font& font);
  // Above its siblings.
  void BringToFront();

  // What screen readers call the control. A button is named by its caption
  // without this; a panel by the name it was made with.
  void SetAccessibleName(const std::wstring& name);
  // Tab and Shift+Tab stop here, in the order the controls were made. Only
  // the keyboard puts the focus on a control: a click still leaves it with
  // the window. A hidden or disabled control is passed over.
  void SetTabStop(bool on);
  bool TabStop() const { return tab_stop_; }
  // The keyboard focus is here, shown as the system shows it.
  bool Focused() const;
  void SetFocus();

  // The control whose native window this is, or null.
  static Control* FromHandle(NativeWindow window);
  // A parent's WM_COMMAND or WM_HSCROLL, handed to the control it names.
  static bool Notify(unsigned message, uintptr_t wparam, intptr_t lparam);

 protected:
  // Makes the native child window inside parent. Keys that reach it go to
  // the top-level window, and the focus goes back there after a click, so
  // the window's keyboard works whichever control was last clicked.
  bool CreateChild(NativeWindow parent, const wchar_t* className, uint32_t style, const wchar_t* text);
  // A notification from the parent: WM_COMMAND's code or WM_HSCROLL's request.
  virtual void Notified(unsigned message, unsigned code);
  // Runs before the control's own handling; true when it used the message.
  virtual bool PreHandle(unsigned message, uintptr_t wparam, intptr_t lparam, intptr_t& result);

 private:
  friend struct ControlProc;  // the subclass procedure finds us from the window
  intptr_t HandleMessage(unsigned message, uintptr_t wparam, intptr_t lparam);

 protected:
  // The control's own handling of a message.
  intptr_t CallDefault(unsigned message, uintptr_t wparam, intptr_t lparam);
  // The window's text (a caption, a label's text); set only when it differs.
  std::wstring CurrentText() const;
  void ReplaceText(const std::wstring& text);
  // Gives the focus back to the top-level window once no press holds it here.
  void ReturnFocus();

 private:
  void Forget();

  NativeWindow hwnd_ = nullptr;
  void* default_proc_ = nullptr;
  bool tab_stop_ = false;
};

// A plain area of one colour that takes clicks; may hold controls of its own.
class Panel : public Control {
 public:
  // The name is not shown; screen readers and automation find it by it.
  bool Create(NativeWindow parent, const wchar_t* name);
  // The colour painted; with ParentColor the top-level window's instead.
  void SetColor(Color color);
  void SetParentColor(bool on);

  std::function<void(Object* sender)> OnClick;

 protected:
  bool PreHandle(unsigned message, uintptr_t wparam, intptr_t lparam, intptr_t& result) override;

 private:
  friend struct ControlProc;
  void PaintBackground(uintptr_t dc);

  Color color_ = clBtnFace;
  bool parent_color_ = false;
  bool pressed_ = false;
};

class Button : public Control {
 public:
  // pushLike: a button that stays down while checked (a toggle).
  bool Create(NativeWindow parent, const std::wstring& caption, bool pushLike = false);
  std::wstring Caption() const;
  void SetCaption(const std::wstring& caption);
  bool Checked() const;
  void SetChecked(bool checked);

  std::function<void(Object* sender)> OnClick;

 protected:
  void Notified(unsigned message, unsigned code) override;
};

// A horizontal trackbar. A click on its channel moves the thumb to the
// point and starts a drag there, rather than paging toward it.
class TrackBar : public Control {
 public:
  bool Create(NativeWindow parent);
  void SetRange(int minimum, int maximum);
  int Min() const;
  int Max() const;
  int Position() const;
  // Moves the thumb; raises no event.
  void SetPosition(int position);
  // The user holds the thumb.
  bool Tracking() const { return tracking_; }
  // How far an arrow key moves the thumb while the bar has the focus.
  void SetLineSize(int size);
  // What a screen reader says for the position ("0:23 of 1:00"); the bare
  // number while empty. Set only when it differs.
  void SetValueText(const std::wstring& text);
  const std::wstring& ValueText() const { return value_text_; }
  // Positions per unit of the value screen readers get: the seek bar's
  // tenths are told as seconds. 1 unless set.
  void SetValueUnit(int positions);

  // Raised as the position changes by the user's hand; finished once the
  // drag, click, key or wheel that moved it is over.
  std::function<void(Object* sender, bool finished)> OnChange;

 protected:
  void Notified(unsigned message, unsigned code) override;
  bool PreHandle(unsigned message, uintptr_t wparam, intptr_t lparam, intptr_t& result) override;

 private:
  friend struct ControlProc;
  bool tracking_ = false;
  bool changed_ = false;
  std::wstring value_text_;
  // Where a press found the thumb: a click that leaves it there changes nothing.
  int pressed_at_ = 0;
  // Where SetPosition last had the thumb drawn; -1 when the control drew it.
  int painted_pixel_ = -1;
  int ThumbPixel(int position) const;
};

class Label : public Control {
 public:
  bool Create(NativeWindow parent);
  std::wstring Text() const;
  void SetText(const std::wstring& text);
  // Width of text in the label's font, in pixels.
  int TextWidth(const std::wstring& text) const;
};

// The system's message font at a given DPI; one owner of the font handle.
class Font {
 public:
  Font() = default;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool CreateForDpi(int dpi);
  void* Handle() const { return handle_; }

 private:
  void* handle_ = nullptr;
};

}  // namespace tk
