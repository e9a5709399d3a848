// A menu caption with its access key marked as the native menus take it
// ("&File"). Portable.
#pragma once
#include <string>

namespace lumivo {

// The caption with '&' before the first letter that is key, in either case;
// a '&' of the caption itself is doubled so it shows. Key 0, or a key the
// caption lacks, leaves the caption as it is (its own "&1" marks stand).
std::wstring CaptionWithAccessKey(const std::wstring& caption, wchar_t key);

}  // namespace lumivo
