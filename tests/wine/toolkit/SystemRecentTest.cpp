// Each opened file in the system's own Recent items: a shortcut in the
// user's Recent folder.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "SystemRecent.h"
#include "TempDir.h"

namespace {

TEST(SystemRecent, OpenedFilesGetAShortcutInTheRecentFolder) {
  winetest::TempDir temp;
  ASSERT_FALSE(temp.Path().empty());
  // A name of our own, so an older run's shortcut cannot answer for it.
  const std::wstring name = L"recent caf\u00e9 " + std::to_wstring(GetCurrentProcessId()) + L" " +
                            std::to_wstring(GetTickCount64()) + L".flv";
  ASSERT_TRUE(temp.Write(name, "FLV\x01"));
  wchar_t recent[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_RECENT, nullptr, SHGFP_TYPE_CURRENT, recent), S_OK);
  const std::wstring shortcut = std::wstring(recent) + L"\\" + name + L".lnk";
  DeleteFileW(shortcut.c_str());

  tk::AddToSystemRecent(temp.File(name));

  const ULONGLONG until = GetTickCount64() + 20000;
  while (GetFileAttributesW(shortcut.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount64() < until) Sleep(10);
  EXPECT_NE(GetFileAttributesW(shortcut.c_str()), INVALID_FILE_ATTRIBUTES) << "no shortcut in the Recent folder";
  DeleteFileW(shortcut.c_str());
}

}  // namespace
