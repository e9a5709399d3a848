// A list of text lines held as one block of characters and where each line
// ends: one allocation for all of them, where a list of strings takes one a
// line (a 50 MB output has 800,000 lines). Portable: no Windows calls.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumivo {

class TextLines {
 public:
  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::wstring_view operator[](size_t index) const {
    const size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::wstring_view(text_).substr(begin, ends_[index] - begin);
  }
  // Room for this many lines and characters, so that nothing moves later.
  void reserve(size_t lines, size_t characters);
  // Ends with an empty line; Extend then lengthens the last line.
  void AddLine() { ends_.push_back(text_.size()); }
  // Room for count more characters at the end of the last line.
  wchar_t* Extend(size_t count);
  void push_back(std::wstring_view line);
  // Gives the memory back too.
  void clear();
  std::vector<std::wstring> ToVector() const;

 private:
  std::wstring text_;
  std::vector<size_t> ends_;
};

}  // namespace lumivo
