/*
 * Asks the system for the running program's folder and for the absolute form of a name.
 */
#include "Files.h"

#include <windows.h>

#include <iterator>

namespace tk {

std::wstring ProgramDirectory() {
  wchar_t path[MAX_PATH * 8] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  std::wstring name(path, length);
  const size_t last = name.find_last_of(L"\\:");
  // The separator stays: C:\app\x.exe gives C:\app\, ready for a file name.
  return last == std::wstring::npos ? std::wstring() : name.substr(0, last + 1);
}

std::wstring FullFileName(const std::wstring& name) {
  const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), size, &full[0], nullptr);
  // The first call's size counts the null, this length does not; otherwise the result did not fit.
  if (length == 0 || length >= size) return name;
  full.resize(length);
  return full;
}

}  // namespace tk
