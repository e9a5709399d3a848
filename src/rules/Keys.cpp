/*
 * Packs a virtual-key code and its modifiers into one 16-bit value, and turns such a value back
 * into menu text. The key sits in the low byte with the modifier bits above it, so ShortCutText
 * masks the key out before it asks KeyName for a name. An empty name from KeyName means the whole
 * shortcut has no text. The input-method window test stands apart and shares nothing with these.
 */
#include "Keys.h"

#include <cwctype>

#include "DecimalText.h"

namespace lumivo {

namespace {

// Virtual-key codes, kept numeric so the rules need no Windows header.
constexpr uint16_t kVkBack = 0x08;
constexpr uint16_t kVkTab = 0x09;
constexpr uint16_t kVkReturn = 0x0D;
constexpr uint16_t kVkEscape = 0x1B;
constexpr uint16_t kVkSpace = 0x20;
constexpr uint16_t kVkPrior = 0x21;
constexpr uint16_t kVkNext = 0x22;
constexpr uint16_t kVkEnd = 0x23;
constexpr uint16_t kVkHome = 0x24;
constexpr uint16_t kVkLeft = 0x25;
constexpr uint16_t kVkUp = 0x26;
constexpr uint16_t kVkRight = 0x27;
constexpr uint16_t kVkDown = 0x28;
constexpr uint16_t kVkInsert = 0x2D;
constexpr uint16_t kVkDelete = 0x2E;
constexpr uint16_t kVkF1 = 0x70;
constexpr uint16_t kVkF24 = 0x87;
// The US keyboard's punctuation keys.
constexpr uint16_t kVkOemPeriod = 0xBE;
constexpr uint16_t kVkOem4 = 0xDB;  // [
constexpr uint16_t kVkOem6 = 0xDD;  // ]

std::wstring KeyName(uint16_t key) {
  // These virtual-key codes equal the ASCII digits and capitals, so the code is the character
  // itself.
  if ((key >= L'0' && key <= L'9') || (key >= L'A' && key <= L'Z')) {
    return std::wstring(1, static_cast<wchar_t>(key));
  }
  // 0x74 gives 0x74 - 0x70 + 1 = 5, hence "F5".
  if (key >= kVkF1 && key <= kVkF24) return L"F" + DecimalText(key - kVkF1 + 1u);
  switch (key) {
    case kVkBack: return L"BkSp";
    case kVkTab: return L"Tab";
    case kVkReturn: return L"Enter";
    case kVkEscape: return L"Esc";
    case kVkSpace: return L"Space";
    case kVkPrior: return L"PgUp";
    case kVkNext: return L"PgDn";
    case kVkEnd: return L"End";
    case kVkHome: return L"Home";
    case kVkLeft: return L"Left";
    case kVkUp: return L"Up";
    case kVkRight: return L"Right";
    case kVkDown: return L"Down";
    case kVkInsert: return L"Ins";
    case kVkDelete: return L"Del";
    case kVkOemPeriod: return L".";
    case kVkOem4: return L"[";
    case kVkOem6: return L"]";
    default: return std::wstring();
  }
}

}  // namespace

ShortCut MakeShortCut(uint16_t keyCode, bool shift, bool ctrl, bool alt) {
  // Text is made from the low byte alone, so 0x141 let through would show as "A" (0x41).
  if (keyCode > 255) return 0;
  ShortCut value = keyCode;
  if (shift) value |= kShiftBit;
  if (ctrl) value |= kCtrlBit;
  if (alt) value |= kAltBit;
  return value;
}

std::wstring ShortCutText(ShortCut value) {
  const std::wstring name = KeyName(value & 0xFFu);
  // Tested before the modifiers, so modifier bits without a named key give no text rather than a
  // bare "Ctrl+".
  if (name.empty()) return name;
  std::wstring text;
  if (value & kShiftBit) text += L"Shift+";
  if (value & kCtrlBit) text += L"Ctrl+";
  if (value & kAltBit) text += L"Alt+";
  return text + name;
}

bool IsImeWindowClass(const std::wstring& className) {
  // Class names compare without regard to case, as Windows compares them.
  const auto same = [&](const wchar_t* name) {
    size_t i = 0;
    for (; name[i] != L'\0'; ++i) {
      // The size test comes first, so a shorter class name such as "IM" fails here without being
      // read past its end.
      if (i == className.size() || std::towupper(className[i]) != std::towupper(name[i])) return false;
    }
    // A longer class name such as "IMEX" matches every letter of "IME" and fails only here.
    return i == className.size();
  };
  return same(L"IME") || same(L"MSCTFIME UI");
}

}  // namespace lumivo
