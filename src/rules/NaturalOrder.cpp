/*
 * Orders file names so that the numbers in them count by value, and finds a video's neighbour in
 * that order. CompareNatural walks both names side by side and returns at the first real
 * difference; ties fall to leading zeros, then to raw code units. NextInFolder uses it to keep the
 * nearest candidate on the wanted side of current, so names may come in any order.
 */
#include "NaturalOrder.h"

#include <algorithm>
#include <cstdint>

namespace lumivo {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Through uint32_t: wchar_t is signed on Linux.
uint32_t Folded(wchar_t c) {
  const uint32_t code = static_cast<uint32_t>(c);
  return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
}

int Sign(int64_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// suffix must be in lower case, since only the name's side is folded.
bool EndsWithFolded(const std::wstring& name, const wchar_t* suffix) {
  const size_t length = std::char_traits<wchar_t>::length(suffix);
  // With <=, a name that is nothing but the suffix, such as ".flv", does not count.
  if (name.size() <= length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (Folded(name[name.size() - length + i]) != static_cast<uint32_t>(suffix[i])) return false;
  }
  return true;
}

}  // namespace

int CompareNatural(const std::wstring& a, const std::wstring& b) {
  // Digit runs are compared as text of their significant digits, so no
  // length of run can overflow.
  int zeros = 0;  // the first difference in leading zeros, for a tie
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // zi and zj step over the leading zeros, ei and ej end the runs. A run of zeros alone keeps
      // no digits, so it sorts before any other number.
      size_t zi = i, zj = j;
      while (zi < a.size() && a[zi] == L'0') ++zi;
      while (zj < b.size() && b[zj] == L'0') ++zj;
      size_t ei = zi, ej = zj;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      // Without leading zeros the longer run is the larger number: 2 has one digit and 10 has two,
      // so "clip2" comes first. At equal length the first differing digit decides.
      if (ei - zi != ej - zj) return ei - zi < ej - zj ? -1 : 1;
      for (size_t k = 0; k < ei - zi; ++k) {
        if (a[zi + k] != b[zj + k]) return a[zi + k] < b[zj + k] ? -1 : 1;
      }
      // "a01" against "a1" has one zero against none, which gives 1: "a1" comes first unless
      // something later in the names differs.
      if (zeros == 0) zeros = Sign(static_cast<int64_t>(zi - i) - static_cast<int64_t>(zj - j));
      i = ei;
      j = ej;
      continue;
    }
    const uint32_t x = Folded(a[i]), y = Folded(b[j]);
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  // Text left over outweighs a difference in zeros, so "a1" and "a01" both sort before "a1b".
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  if (zeros != 0) return zeros;
  // Code units, not the signed wchar_t's view.
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
    if (a[k] != b[k]) return static_cast<uint32_t>(a[k]) < static_cast<uint32_t>(b[k]) ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool IsFolderVideo(const std::wstring& name) { return EndsWithFolded(name, L".flv") || EndsWithFolded(name, L".f4v"); }

bool NextInFolder(const std::vector<std::wstring>& names, const std::wstring& current, bool forward,
                  const std::vector<std::wstring>& skip, std::wstring& next) {
  const std::wstring* best = nullptr;
  for (const std::wstring& name : names) {
    // skip is matched exactly, case included, unlike the order itself.
    if (!IsFolderVideo(name) || std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    const int order = CompareNatural(name, current);
    // A name that compares equal is passed over both ways, so current is never its own neighbour.
    if (forward ? order <= 0 : order >= 0) continue;
    // Forward keeps the smallest name after current, backward the largest before it: from
    // "clip2.flv", "clip3.flv" wins over "clip10.flv".
    if (!best || (forward ? CompareNatural(name, *best) < 0 : CompareNatural(name, *best) > 0)) best = &name;
  }
  // next keeps its old value when nothing lies on that side.
  if (!best) return false;
  next = *best;
  return true;
}

}  // namespace lumivo
