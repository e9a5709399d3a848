#include "PlayerFile.h"

#include <windows.h>

#include "Commands.h"
#include "DeviceNames.h"
#include "KernelHandle.h"
#include "PlayerFileMarks.h"
#include "PlayerMarks.generated.h"

namespace lumivo {

const PlayerMarks kShippedPlayerMarks = {kPlayerMark1, kPlayerMark2, kPlayerMark3, kPlayerMark4};

bool VerifyPlayerFile(const std::wstring& fileName, uint8_t mark1, uint8_t mark2, uint8_t mark3,
                      uint8_t mark4) {
  uint8_t block[kMarkBlockSize] = {};
  // Others may go on reading and writing the player while we look.
  tk::KernelHandle file(CreateFileW(fileName.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER offset;
  offset.QuadPart = static_cast<LONGLONG>(kMarkBlockOffset);
  if (!SetFilePointerEx(file.Get(), offset, nullptr, FILE_BEGIN)) return false;
  DWORD read = 0;
  if (!ReadFile(file.Get(), block, sizeof block, &read, nullptr) || read != sizeof block) return false;
  return MarkBlockMatches(block, PlayerMarks{mark1, mark2, mark3, mark4});
}

bool IsExistingFile(const std::wstring& fileName) {
  const DWORD attributes = GetFileAttributesW(fileName.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

MediaFileKind KindOfMediaFile(const std::wstring& fileName, uint64_t* size) {
  // A device or pipe is told by its name: opening one could wait or talk to it.
  if (IsDeviceName(fileName)) return MediaFileKind::kOther;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(fileName.c_str(), GetFileExInfoStandard, &data)) return MediaFileKind::kMissing;
  const DWORD attributes = data.dwFileAttributes;
  if (size) *size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return MediaFileKind::kOther;
  // Opened for its attributes only, which reads nothing; a name that still
  // reaches a device (NUL.flv on older systems) shows it in its type.
  tk::KernelHandle file(CreateFileW(fileName.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file && GetFileType(file.Get()) != FILE_TYPE_DISK) return MediaFileKind::kOther;
  // One that cannot be opened now (held by another program) is left to the
  // player, which says what it makes of it.
  return MediaFileKind::kRegular;
}

bool LocatePlayer(const std::wstring& appDir, std::wstring& player) {
  // Only the player we ship, beside us: its marks tell it from any other.
  player = appDir + kPlayerExeName;
  const PlayerMarks& marks = kShippedPlayerMarks;
  return IsExistingFile(player) && VerifyPlayerFile(player, marks[0], marks[1], marks[2], marks[3]);
}

}  // namespace lumivo
