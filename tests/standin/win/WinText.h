// Text conversions at the Win32 border.
#pragma once
#include <string>
#include <string_view>

namespace standin {

std::string Utf8(std::wstring_view text);
// The system's ANSI code page: what a probe reading the pipe decodes.
std::string Ansi(std::wstring_view text);
std::wstring EnvironmentValue(const wchar_t* name);

}  // namespace standin
