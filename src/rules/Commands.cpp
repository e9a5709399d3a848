#include "Commands.h"

#include "DecimalText.h"

namespace lumivo {

namespace {

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring PlayerExe(const std::wstring& appDir) { return Quoted(appDir + kPlayerExeName); }

}  // namespace

std::wstring BuildProbeCommandLine(const std::wstring& appDir, const std::wstring& mediaFile) {
  return PlayerExe(appDir) + L" -ao null -vo null -frames 0 -identify" + L" " + Quoted(mediaFile);
}

std::wstring BuildPlayCommandLine(const std::wstring& appDir, uint32_t windowHandle,
                                  const std::wstring& colorKeyHex, const std::wstring& mediaFile,
                                  int volume, uint32_t startTenths) {
  // Speed changes keep the pitch; at normal speed the filter takes itself out.
  std::wstring start = L" -af scaletempo";
  // The user's volume from the first frame on.
  if (volume >= 0) start += L" -volume " + DecimalText(static_cast<uint32_t>(volume > 100 ? 100 : volume));
  // Where the file was left: the player seeks before its first frame.
  if (startTenths > 0) start += L" -ss " + TenthsText(startTenths);
  return PlayerExe(appDir) + L" -wid " + DecimalText(windowHandle) + L" -vo directx" +
         L" -colorkey 0x" + colorKeyHex + L" -framedrop -autosync 100 -vf screenshot" +
         L" -slave -quiet -identify -priority abovenormal" + start + L" " + Quoted(mediaFile);
}

std::wstring ColorToHexRGB(uint32_t color) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t byte = (color >> shift) & 0xFFu;
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xFu];
  }
  return text;
}

std::wstring DirectoryOf(const std::wstring& fullName) {
  const size_t last = fullName.find_last_of(L"\\:");
  if (last == std::wstring::npos) return std::wstring();
  return fullName.substr(0, last + 1);
}

}  // namespace lumivo
