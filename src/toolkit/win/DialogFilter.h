// The open dialog's filter in the native form (toolkit-internal, testable).
#pragma once
#include <string>

namespace tk {

// "Desc|pat;pat|Desc2|pat2" -> "Desc\0pat;pat\0Desc2\0pat2\0\0"; empty
// patterns (a trailing ';') are dropped. Empty for an empty filter.
std::wstring NativeFilter(const std::wstring& filter);

}  // namespace tk
