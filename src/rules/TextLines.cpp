/*
 * Grows the text and the line ends together: the last end always equals the text's length.
 */
#include "TextLines.h"

namespace lumivo {

void TextLines::reserve(size_t lines, size_t characters) {
  ends_.reserve(lines);
  text_.reserve(characters);
}

wchar_t* TextLines::Extend(size_t count) {
  if (ends_.empty()) AddLine();
  const size_t at = text_.size();
  text_.resize(at + count);
  ends_.back() += count;
  // Valid only until the text next grows beyond its reserved room.
  return &text_[at];
}

void TextLines::push_back(std::wstring_view line) {
  AddLine();
  line.copy(Extend(line.size()), line.size());
}

void TextLines::clear() {
  // Swapped with a temporary because the string's own clear may keep its capacity.
  std::wstring().swap(text_);
  std::vector<size_t>().swap(ends_);
}

std::vector<std::wstring> TextLines::ToVector() const {
  std::vector<std::wstring> lines;
  lines.reserve(size());
  for (size_t i = 0; i < size(); ++i) lines.emplace_back((*this)[i]);
  return lines;
}

}  // namespace lumivo
