// Keyboard values shared by the menu, the key handler and key forwarding.
#pragma once
#include <cstdint>
#include <string>

namespace lumivo {

using ShortCut = uint16_t;
inline constexpr ShortCut kShiftBit = 0x2000;
inline constexpr ShortCut kCtrlBit = 0x4000;
inline constexpr ShortCut kAltBit = 0x8000;

// Virtual-key code in the low byte plus the modifier bits; a key code above
// 255 gives 0 (no shortcut).
ShortCut MakeShortCut(uint16_t keyCode, bool shift, bool ctrl, bool alt);

// The usual menu text: "Ctrl+O", "P", "Right", "Shift+F5"; empty for 0.
std::wstring ShortCutText(ShortCut value);

// Windows gives every GUI thread a hidden input-method window ("IME", or
// "MSCTFIME UI" with the text services); it never handles the player's keys.
bool IsImeWindowClass(const std::wstring& className);

}  // namespace lumivo
