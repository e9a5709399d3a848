/*
 * Turns UTF-16 text into bytes of a chosen code page and reads environment variables, in each case
 * asking Windows for the size first and then filling a string of that size.
 */
#include "WinText.h"

#include <windows.h>

namespace standin {

namespace {

std::string Narrow(UINT codePage, std::wstring_view text) {
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace

std::string Utf8(std::wstring_view text) { return Narrow(CP_UTF8, text); }

std::string Ansi(std::wstring_view text) { return Narrow(CP_ACP, text); }

std::wstring EnvironmentValue(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return std::wstring();
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  // The first call counts the terminator and the second does not: "abc" gives 4, then 3. A value
  // that grew in between fails the comparison and yields an empty string.
  value.resize(length < size ? length : 0);
  return value;
}

}  // namespace standin
