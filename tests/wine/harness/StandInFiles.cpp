/*
 * Finds the program's own folder, makes fresh temp folders and writes scripts; a folder or write
 * that fails comes back as an empty string or false.
 */
#include "StandInFiles.h"

#include <windows.h>

#include <filesystem>

namespace winetest {

std::wstring BinDir() {
  wchar_t self[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  std::wstring dir(self, n);
  // Cuts after the last backslash: in C:\t\a.exe it is at 4, so five characters stay. With none,
  // npos + 1 wraps to 0 and the result is empty.
  dir.resize(dir.find_last_of(L'\\') + 1);
  return dir;
}

std::wstring MakeEmptyTempDir(const std::wstring& name) {
  wchar_t base[MAX_PATH + 1] = {};
  if (!GetTempPathW(MAX_PATH + 1, base)) return std::wstring();
  const std::filesystem::path dir = std::filesystem::path(base) / name;
  std::error_code error;
  std::filesystem::remove_all(dir, error);
  // create_directories returns false for a folder that already exists, so one that remove_all
  // could not delete gives an empty string too.
  return std::filesystem::create_directories(dir, error) ? dir.wstring() : std::wstring();
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

bool WriteScript(const std::wstring& path, const std::vector<std::string>& directives) {
  std::string text = "#lumivo-standin-script\n";
  for (const std::string& line : directives) text += line + "\n";
  return WriteFileBytes(path, text);
}

}  // namespace winetest
