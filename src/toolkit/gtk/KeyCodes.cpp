/*
 * Translates between GDK key values and virtual-key codes, in both directions. Letters and digits
 * are computed from their ranges; other keys go through one constant table, scanned from the top.
 * Several key values may share a code, so going there and back can give a different key value.
 */
#include "KeyCodes.h"

#include <gdk/gdkkeysyms.h>

#include <iterator>

namespace tk {

namespace {

struct KeyPair {
  unsigned keyval;
  uint16_t virtualKey;
};

// Keys other than letters and digits; the first of a code is what a menu shows.
constexpr KeyPair kKeys[] = {
    {GDK_KEY_BackSpace, 0x08}, {GDK_KEY_Tab, 0x09},        {GDK_KEY_ISO_Left_Tab, 0x09},        {GDK_KEY_Return, 0x0D},      {GDK_KEY_KP_Enter, 0x0D},
    {GDK_KEY_Escape, 0x1B},    {GDK_KEY_space, 0x20},      {GDK_KEY_Page_Up, 0x21},     {GDK_KEY_Page_Down, 0x22},
    {GDK_KEY_End, 0x23},       {GDK_KEY_Home, 0x24},       {GDK_KEY_Left, 0x25},        {GDK_KEY_KP_Left, 0x25},
    {GDK_KEY_Up, 0x26},        {GDK_KEY_KP_Up, 0x26},      {GDK_KEY_Right, 0x27},       {GDK_KEY_KP_Right, 0x27},
    {GDK_KEY_Down, 0x28},      {GDK_KEY_KP_Down, 0x28},    {GDK_KEY_Insert, 0x2D},      {GDK_KEY_Delete, 0x2E},
    {GDK_KEY_F1, 0x70},        {GDK_KEY_F2, 0x71},         {GDK_KEY_F3, 0x72},          {GDK_KEY_F4, 0x73},
    {GDK_KEY_F5, 0x74},        {GDK_KEY_F6, 0x75},         {GDK_KEY_F7, 0x76},          {GDK_KEY_F8, 0x77},
    {GDK_KEY_F9, 0x78},        {GDK_KEY_F10, 0x79},        {GDK_KEY_F11, 0x7A},         {GDK_KEY_F12, 0x7B},
    // The keyboard's media keys, as Windows names them.
    {GDK_KEY_AudioMute, 0xAD}, {GDK_KEY_AudioLowerVolume, 0xAE}, {GDK_KEY_AudioRaiseVolume, 0xAF},
    {GDK_KEY_AudioNext, 0xB0}, {GDK_KEY_AudioPrev, 0xB1},  {GDK_KEY_AudioStop, 0xB2},   {GDK_KEY_AudioPlay, 0xB3},
    {GDK_KEY_AudioPause, 0xB3},
    // Punctuation, as Windows names the keys of a US keyboard.
    {GDK_KEY_period, 0xBE},    {GDK_KEY_bracketleft, 0xDB}, {GDK_KEY_bracketright, 0xDD},
};

}  // namespace

uint16_t VirtualKeyOf(unsigned keyval) {
  // Both cases of a letter give the capital's code, so Shift or Caps Lock makes no difference:
  // GDK_KEY_q and GDK_KEY_Q both give 0x51.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return static_cast<uint16_t>('A' + (keyval - GDK_KEY_a));
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<uint16_t>('A' + (keyval - GDK_KEY_A));
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<uint16_t>('0' + (keyval - GDK_KEY_0));
  for (const KeyPair& pair : kKeys) {
    if (pair.keyval == keyval) return pair.virtualKey;
  }
  return 0;
}

unsigned KeyvalOf(uint16_t virtualKey) {
  // Only capitals count as letters here: 0x70 is 'p' in ASCII, but as a code it means F1 and must
  // reach the table.
  if (virtualKey >= 'A' && virtualKey <= 'Z') return GDK_KEY_A + (virtualKey - 'A');
  if (virtualKey >= '0' && virtualKey <= '9') return GDK_KEY_0 + (virtualKey - '0');
  // Table order decides between keys sharing a code: 0x0D gives GDK_KEY_Return, since
  // GDK_KEY_KP_Enter comes after it.
  for (const KeyPair& pair : kKeys) {
    if (pair.virtualKey == virtualKey) return pair.keyval;
  }
  return 0;
}

}  // namespace tk
