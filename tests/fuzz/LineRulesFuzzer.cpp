// Trim and line rules: structural properties that any text must keep.
#include <string>
#include <vector>

#include "FuzzText.h"
#include "ProbeText.h"

using lumivo::fuzz::IsBlank;
using lumivo::fuzz::IsBreakOrEnd;
using lumivo::fuzz::WideFromFuzz;

namespace {

void CheckTrim(const std::wstring& text) {
  const std::wstring trimmed = lumivo::TrimText(text);
  FUZZ_CHECK(trimmed.size() <= text.size());
  // An empty result is right only when the whole text was blank, so "" and "  \t" both pass here.
  if (trimmed.empty()) {
    for (wchar_t c : text) FUZZ_CHECK(IsBlank(c));
    return;
  }
  FUZZ_CHECK(!IsBlank(trimmed.front()) && !IsBlank(trimmed.back()));
  // What was cut off was blank, and what is left is the untouched middle.
  const size_t at = text.find(trimmed);
  FUZZ_CHECK(at != std::wstring::npos);
  for (size_t i = 0; i < at; ++i) FUZZ_CHECK(IsBlank(text[i]));
  for (size_t i = at + trimmed.size(); i < text.size(); ++i) FUZZ_CHECK(IsBlank(text[i]));
  // A second trim finds nothing left to cut.
  FUZZ_CHECK(lumivo::TrimText(trimmed) == trimmed);
}

// Compares SplitLines with a model kept as one string: every break becomes a single LF, then the
// count and the joined text must both agree.
void CheckSplit(const std::wstring& text) {
  const std::vector<std::wstring> lines = lumivo::SplitLines(text);
  for (const std::wstring& line : lines) {
    for (wchar_t c : line) FUZZ_CHECK(!IsBreakOrEnd(c));
  }

  // Model: up to the first zero, CR LF and lone CR become LF; one final LF drops.
  const std::wstring live = text.substr(0, text.find(L'\0'));
  std::wstring normal;
  size_t breaks = 0;
  for (size_t i = 0; i < live.size(); ++i) {
    if (live[i] == L'\r' || live[i] == L'\n') {
      // Steps over the LF of a CR LF pair so that the pair counts as one break; LF CR still counts
      // as two.
      if (live[i] == L'\r' && i + 1 < live.size() && live[i + 1] == L'\n') ++i;
      normal += L'\n';
      ++breaks;
    } else {
      normal += live[i];
    }
  }
  const bool endsWithBreak = !normal.empty() && normal.back() == L'\n';
  if (endsWithBreak) normal.pop_back();
  // Each break ends one line, and text after the last break adds one more. "a\r\n\nb" has 2 breaks
  // and gives 3 lines, "a\n" gives 1, and empty text gives 0.
  const size_t expectedCount = breaks + ((live.empty() || endsWithBreak) ? 0 : 1);
  FUZZ_CHECK(lines.size() == expectedCount);

  // The count has to be checked as well, since no lines and one empty line both join to an empty
  // string.
  std::wstring joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += L'\n';
    joined += lines[i];
  }
  FUZZ_CHECK(joined == normal);
}

void CheckProbeLines(const std::wstring& text) {
  const std::vector<std::wstring> lines = lumivo::ProbeLinesFromText(text);
  FUZZ_CHECK(lines == lumivo::SplitLines(lumivo::TrimText(text)));
  // Trimming comes before splitting, so a leading break or zero is already gone and the first line
  // must start with a visible character.
  if (!lines.empty()) {
    FUZZ_CHECK(!lines.front().empty() && !IsBlank(lines.front().front()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring text = WideFromFuzz(data, size);
  CheckTrim(text);
  CheckSplit(text);
  CheckProbeLines(text);
  return 0;
}
