// The file-mark test on real files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFile.h"
#include "PlayerFileMarks.h"
#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;

// A file of the given size, zero-filled, with the shipped marks in place.
std::vector<uint8_t> MarkedImage(size_t size) {
  std::vector<uint8_t> bytes(size, 0);
  for (size_t i = 0; i < kMarkOffsets.size(); ++i) {
    const size_t at = kMarkBlockOffset + kMarkOffsets[i];
    // Marks past the end are left out, so a size of 0 stays in bounds and simply lacks them.
    if (at < size) bytes[at] = kShippedPlayerMarks[i];
  }
  return bytes;
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  // The iterator pair carries the length, so the zero bytes that fill the image do not end the
  // string early.
  WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

bool Verify(const std::wstring& path) {
  const PlayerMarks& m = kShippedPlayerMarks;
  return VerifyPlayerFile(path, m[0], m[1], m[2], m[3]);
}

TEST(PlayerFile, TheBuiltPlayerPassesItsOwnMarks) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring dir(self);
  dir.resize(dir.find_last_of(L'\\') + 1);
  EXPECT_TRUE(Verify(dir + L"mplayer.exe"));
}

TEST(PlayerFile, LengthAndMarkBytesDecide) {
  TempDir temp;
  struct Case {
    const char* name;
    size_t size;
    size_t flipAt;  // 0: flip nothing
    bool expected;
  };
  // 8192 and 8191 straddle the shortest accepted length. The flipped places all lie below 8191, so
  // the short file still has its marks and fails by length. The four failing flips are 99, 199,
  // 399 and 499 bytes past 4096; the byte at 299 must not matter.
  const Case cases[] = {
      {"exactly 8192 bytes", 8192, 0, true},
      {"one byte short", 8191, 0, false},
      {"long file", 100000, 0, true},
      {"block byte 299 differs", 8192, 4096 + 299, true},
      {"first mark differs", 8192, 4195, false},
      {"second mark differs", 8192, 4295, false},
      {"third mark differs", 8192, 4495, false},
      {"fourth mark differs", 8192, 4595, false},
      {"empty file", 0, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = MarkedImage(c.size);
    // XOR with a non-zero value changes the byte whatever it held, so a flip cannot leave a mark
    // as it was.
    if (c.flipAt) bytes[c.flipAt] ^= 0x5A;
    const std::wstring path = temp.File(L"player.exe");
    WriteBytes(path, bytes);
    EXPECT_EQ(Verify(path), c.expected) << c.name;
  }
}

TEST(PlayerFile, MissingDirectoryAndLockedFilesFailQuietly) {
  TempDir temp;
  EXPECT_FALSE(Verify(temp.File(L"absent.exe")));
  EXPECT_FALSE(IsExistingFile(temp.File(L"absent.exe")));

  const std::wstring dir = temp.File(L"mplayer.exe");
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
  EXPECT_FALSE(Verify(dir));
  EXPECT_FALSE(IsExistingFile(dir));

  // Someone holding the file exclusively: the check fails, nothing throws.
  const std::wstring locked = temp.File(L"locked.exe");
  WriteBytes(locked, MarkedImage(8192));
  // Share mode 0 refuses later opens for reading until this handle closes.
  HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(Verify(locked));
  CloseHandle(holder);
  // The same bytes pass once released, so the failure above came from the lock and not from the
  // content.
  EXPECT_TRUE(Verify(locked));
}

TEST(PlayerFile, OthersMayKeepWritingWhileWeRead) {
  TempDir temp;
  const std::wstring path = temp.File(L"shared.exe");
  WriteBytes(path, MarkedImage(8192));
  // Sharing is checked both ways: with write access already held here, Verify succeeds only if its
  // own open also allows others to write.
  HANDLE writer = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(Verify(path));
  CloseHandle(writer);
}

}  // namespace
}  // namespace lumivo
