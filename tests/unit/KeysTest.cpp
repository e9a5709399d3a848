/*
 * Checks how a key and its modifiers pack into one number, how such a number reads as text, and
 * which window class names count as input method windows. Each test runs a table of cases through
 * a single function. The first two tests meet in the same values: 16463 is made from Ctrl and O in
 * one and must read Ctrl+O in the other.
 */
#include "Keys.h"

#include <gtest/gtest.h>

#include <string>

namespace lumivo {
namespace {

// Shift adds 0x2000, Ctrl 0x4000 and Alt 0x8000 to the key code, so Ctrl+O is 0x4000 + 0x4F =
// 16463. A key above 255 gives 0 and is not cut to its low byte: 0x1050 would otherwise pass for
// P.
TEST(MakeShortCut, KeyInLowByteAndModifierBits) {
  const struct {
    uint16_t key;
    bool shift, ctrl, alt;
    ShortCut value;
  } cases[] = {
      {'O', false, true, false, 16463}, {'P', false, false, false, 80},
      {'S', false, false, false, 83},   {'F', false, false, false, 70},
      {39, false, false, false, 39},    {37, false, false, false, 37},
      {'P', true, false, false, 0x2050}, {'A', true, true, true, 0xE041},
      {27, false, false, true, 0x801B}, {255, true, true, true, 0xE0FF},
      {256, false, false, false, 0},    {0x1050, true, false, false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeShortCut(c.key, c.shift, c.ctrl, c.alt), c.value)
        << c.key << ' ' << c.shift << c.ctrl << c.alt;
  }
}

// The modifiers read in the fixed order Shift, Ctrl, Alt. Without a named key the text is empty,
// so 0x4000 does not give a dangling "Ctrl+", and 0x88, one past F24, gives nothing.
TEST(ShortCutText, ModifiersThenKeyName) {
  const struct {
    ShortCut value;
    const wchar_t* text;
  } cases[] = {
      {16463, L"Ctrl+O"}, {80, L"P"}, {83, L"S"}, {70, L"F"}, {39, L"Right"}, {37, L"Left"},
      {0x2050, L"Shift+P"}, {0x2074, L"Shift+F5"}, {0xE041, L"Shift+Ctrl+Alt+A"},
      {0x8035, L"Alt+5"}, {0x70, L"F1"}, {0x87, L"F24"}, {0x26, L"Up"}, {0x28, L"Down"},
      {0x1B, L"Esc"}, {0x0D, L"Enter"}, {0x20, L"Space"}, {0x09, L"Tab"}, {0x08, L"BkSp"},
      {0x2E, L"Del"}, {0x2D, L"Ins"}, {0x24, L"Home"}, {0x23, L"End"}, {0x21, L"PgUp"},
      {0x22, L"PgDn"}, {0xBE, L"."}, {0xDB, L"["}, {0xDD, L"]"},
      // No text: none, modifiers without a key, keys without a name.
      {0, L""}, {0x4000, L""}, {0x61, L""}, {0x88, L""}, {0x2FF, L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutText(c.value), c.text) << std::hex << c.value;
  }
}

// The whole name has to match, with case ignored: a longer name, a leading space or MSCTFIME
// without its second word is refused.
TEST(IsImeWindowClass, OnlyTheInputMethodClasses) {
  const struct {
    const wchar_t* name;
    bool ime;
  } cases[] = {
      {L"IME", true}, {L"ime", true}, {L"MSCTFIME UI", true}, {L"msctfime ui", true},
      {L"", false}, {L"IM", false}, {L"IMEX", false}, {L" IME", false}, {L"MSCTFIME", false},
      {L"MPlayer - The Movie Player", false}, {L"WineD3D_OpenGL", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsImeWindowClass(c.name), c.ime) << std::wstring(c.name).size();
}

}  // namespace
}  // namespace lumivo
