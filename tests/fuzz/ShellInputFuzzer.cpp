// Our command line and the names dropped on the window: split, quoted
// back and split again, nothing may change; the chosen file is always one of
// the names and a Flash video.
#include <string>
#include <vector>

#include "DroppedFiles.h"
#include "FuzzText.h"
#include "ProgramArguments.h"

using lumivo::fuzz::WideFromFuzz;

namespace {

// How a caller writes one argument so that the runtime rules give it back.
std::wstring Quote(const std::wstring& word) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

void CheckSplit(const std::wstring& line) {
  const std::vector<std::wstring> words = lumivo::SplitCommandLine(line);
  FUZZ_CHECK(words.empty() == line.empty());
  if (words.empty()) return;
  FUZZ_CHECK(lumivo::FirstArgument(line) == (words.size() > 1 ? words[1] : std::wstring()));
  size_t total = 0;
  for (const std::wstring& word : words) total += word.size();
  FUZZ_CHECK(total <= line.size());

  // The program name cannot hold a quote; the arguments round-trip.
  if (words[0].find(L'"') != std::wstring::npos) return;
  std::wstring again = L"\"" + words[0] + L"\"";
  for (size_t i = 1; i < words.size(); ++i) again += L" " + Quote(words[i]);
  FUZZ_CHECK(lumivo::SplitCommandLine(again) == words);
}

void CheckDrop(const std::wstring& text) {
  // The text split at zeros, as a drop's list of names is.
  std::vector<std::wstring> names;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == L'\0') {
      names.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::wstring chosen = lumivo::ChooseDroppedFile(names);
  bool earlier_video = false;
  bool found = chosen.empty();
  for (const std::wstring& name : names) {
    if (!found && name == chosen) {
      found = true;
      FUZZ_CHECK(!earlier_video);
    }
    earlier_video |= lumivo::IsFlashVideoName(name);
  }
  FUZZ_CHECK(found);
  FUZZ_CHECK(chosen.empty() ? !earlier_video : lumivo::IsFlashVideoName(chosen));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring text = WideFromFuzz(data, size);
  CheckSplit(text);
  CheckDrop(text);
  return 0;
}
