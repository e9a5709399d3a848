// Next File and Previous File over a real folder on Windows: what the
// system lists, in natural order, videos only, folders left out.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files.h"
#include "NaturalOrder.h"
#include "RecentMenu.h"
#include "TempDir.h"

namespace lumivo {
namespace {

TEST(FolderWalk, WalksTheFolderAsExplorerSortsIt) {
  winetest::TempDir temp;
  ASSERT_FALSE(temp.Path().empty());
  // Characters outside ASCII, one of them outside Latin-1, so a path narrowed on the way would not
  // find the folder.
  const std::wstring folder = temp.Path() + L"\\Vid\u00e9os \u2603";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  for (const wchar_t* name : {L"clip1.flv", L"clip10.flv", L"clip2.flv", L"Clip3.FLV", L"notes.txt", L"\u00e9t\u00e9.f4v"}) {
    HANDLE file = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD wrote = 0;
    WriteFile(file, "FLV\x01", 4, &wrote, nullptr);
    CloseHandle(file);
  }
  // A folder named like a video: its extension alone would let it into the walk, so the listing
  // itself has to drop it.
  ASSERT_TRUE(CreateDirectoryW((folder + L"\\clip5.flv").c_str(), nullptr));

  const std::wstring current = folder + L"\\clip1.flv";
  EXPECT_EQ(FolderPart(current), folder);
  std::vector<std::wstring> names;
  ASSERT_TRUE(tk::FileNamesInFolder(FolderPart(current), names));
  // Sorted by code unit only to make the comparison independent of the listing order. This puts
  // clip10 before clip2, so the natural order seen below has to come from NextInFolder.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Clip3.FLV", L"clip1.flv", L"clip10.flv", L"clip2.flv", L"notes.txt",
                                               L"\u00e9t\u00e9.f4v"}));
  std::vector<std::wstring> walk;
  std::wstring at = FileNamePart(current), next;
  // Each name found is the start of the next step, and the walk ends when the call returns false
  // after the last video instead of wrapping round. From clip1 it goes to clip2, Clip3 and clip10,
  // passing over notes.txt.
  while (NextInFolder(names, at, true, {}, next)) {
    walk.push_back(next);
    at = next;
  }
  EXPECT_EQ(walk, (std::vector<std::wstring>{L"clip2.flv", L"Clip3.FLV", L"clip10.flv", L"\u00e9t\u00e9.f4v"}));

  uint64_t size = 0;
  EXPECT_TRUE(tk::FileSizeOf(current, size));
  EXPECT_EQ(size, 4u);
  // A folder and a missing file are both failures, not files of size zero.
  EXPECT_FALSE(tk::FileSizeOf(folder + L"\\clip5.flv", size));
  EXPECT_FALSE(tk::FileSizeOf(folder + L"\\gone.flv", size));
  EXPECT_FALSE(tk::FileNamesInFolder(folder + L"\\gone", names));
}

}  // namespace
}  // namespace lumivo
