// File names in the order file managers show them, and the next or previous
// video of a folder in that order. Portable.
#pragma once
#include <string>
#include <vector>

namespace lumivo {

// Negative, 0 or positive as a sorts before, with or after b: runs of digits
// by their value ("clip2" before "clip10", of any length, leading zeros
// aside), letters with ASCII case ignored. Names equal that way are ordered
// by fewer leading zeros, then by their plain code units, so only equal
// names compare equal.
int CompareNatural(const std::wstring& a, const std::wstring& b);
inline bool NaturalLess(const std::wstring& a, const std::wstring& b) { return CompareNatural(a, b) < 0; }

// A name Lumivo plays from a folder: .flv or .f4v, in any case.
bool IsFolderVideo(const std::wstring& name);

// The video after (forward) or before current among names, in natural
// order, leaving out the names in skip (files that failed to open). current
// need not be among names any more. False at either end.
bool NextInFolder(const std::vector<std::wstring>& names, const std::wstring& current, bool forward,
                  const std::vector<std::wstring>& skip, std::wstring& next);

}  // namespace lumivo
