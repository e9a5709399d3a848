// Where a key goes while a control of the window may hold the keyboard
// focus: the control, the window's own commands, or the focus itself.
// Portable.
#pragma once
#include <cstdint>

namespace lumivo {

// What kind of control holds the focus; kNone while the window itself does.
enum class FocusKind { kNone, kButton, kSlider };

enum class KeyRoute {
  kWindow,       // the window's shortcuts and keys, as with no control focused
  kControl,      // the focused control's own handling
  kMoveFocus,    // Tab and Shift+Tab: the next or previous control
  kReturnFocus,  // the focus goes back to the window (the video)
  kSystem,       // the system's menu keys: Alt with a key (access keys), F10
};

// key is a Windows virtual-key code. A control takes only the keys that
// are its own (a slider its arrows, a button Space and Return, all without
// Ctrl and Alt); every other key keeps its meaning for the window. Alt
// keys and F10 are the system's, once no menu shortcut has taken them.
KeyRoute RouteKey(FocusKind focused, uint16_t key, bool shift, bool ctrl, bool alt);

}  // namespace lumivo
