// The stand-in's log: one UTF-8 line per event, appended and closed at once
// so a test in another process can read it at any moment.
#pragma once
#include <string>

namespace standin {

class StandinLog {
 public:
  explicit StandinLog(std::wstring path) : path_(std::move(path)) {}
  void Line(const std::string& text) const;

 private:
  std::wstring path_;
};

}  // namespace standin
