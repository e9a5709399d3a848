// The texts of File > Recent Files. Portable.
#pragma once
#include <string>
#include <vector>

namespace lumivo {

// One menu text per full name, in the same order (at most ten are shown):
// "&1 name" .. "&9 name", "1&0 name"; where two names are alike (ASCII case
// ignored) each of those also shows its folder, "name (folder)". An '&' in
// a name is doubled so it shows; control characters, which would break the
// item's text, show as U+FFFD.
std::vector<std::wstring> RecentMenuTexts(const std::vector<std::wstring>& paths);

// The name after the last separator ('/', and '\' too with 16-bit wide
// text, that is on Windows), and the folder before it.
std::wstring FileNamePart(const std::wstring& path);
std::wstring FolderPart(const std::wstring& path);

}  // namespace lumivo
