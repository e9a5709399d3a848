// Player command lines. Portable: no Windows calls.
#pragma once
#include <cstdint>
#include <string>

namespace lumivo {

inline constexpr wchar_t kPlayerExeName[] = L"mplayer.exe";

// "<appDir>mplayer.exe" -ao null -vo null -frames 0 -identify "<file>"
std::wstring BuildProbeCommandLine(const std::wstring& appDir, const std::wstring& mediaFile);

// "<appDir>mplayer.exe" -wid <hwnd> -vo directx -colorkey 0x<RRGGBB> ... "<file>"
// windowHandle is the handle's 32-bit value written in unsigned decimal.
// " -af scaletempo" always; a volume of 0..100 comes as " -volume <volume>"
// before the file (-1 leaves the player's own), and a start after 0 as
// " -ss <seconds.tenth>".
std::wstring BuildPlayCommandLine(const std::wstring& appDir, uint32_t windowHandle,
                                  const std::wstring& colorKeyHex, const std::wstring& mediaFile,
                                  int volume = -1, uint32_t startTenths = 0);

// Red in the lowest byte, then green, then blue; top byte ignored. "FF0000" for red.
std::wstring ColorToHexRGB(uint32_t color);

// Everything up to and including the last backslash or colon.
std::wstring DirectoryOf(const std::wstring& fullName);

}  // namespace lumivo
