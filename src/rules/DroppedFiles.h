// Which of the files dropped on the window to open.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lumivo {

// True when the name ends in ".flv" or ".f4v", in any mix of case.
bool IsFlashVideoName(std::wstring_view name);

// The first Flash video among the names, in the order they came; empty when
// there is none, and then nothing opens.
std::wstring ChooseDroppedFile(const std::vector<std::wstring>& names);

}  // namespace lumivo
