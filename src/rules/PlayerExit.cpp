#include "PlayerExit.h"

#include "DecimalText.h"

namespace lumivo {

const wchar_t* SignalName(uint32_t number) {
  // These numbers are the same on every POSIX system; the others differ.
  switch (number) {
    case 1:
      return L"hangup";
    case 2:
      return L"interrupt";
    case 3:
      return L"quit";
    case 4:
      return L"illegal instruction";
    case 6:
      return L"aborted";
    case 8:
      return L"floating-point exception";
    case 9:
      return L"killed";
    case 11:
      return L"segmentation fault";
    case 13:
      return L"broken pipe";
    case 15:
      return L"terminated";
    default:
      return nullptr;
  }
}

std::wstring PlayerStoppedText(const PlayerExit& exit) {
  std::wstring how;
  if (exit.signal) {
    how = L"signal " + DecimalText(exit.code);
    if (const wchar_t* name = SignalName(exit.code)) how += std::wstring(L", ") + name;
  } else {
    // Small codes are the player's own; large ones are the system's status values.
    how = L"exit code " + (exit.code <= 0xFFFF ? DecimalText(exit.code) : HexText(exit.code));
  }
  return L"The player stopped unexpectedly (" + how + L").";
}

}  // namespace lumivo
