// A temporary directory of its own for each test, removed afterwards.
#pragma once
#include <string>

namespace winetest {

class TempDir {
 public:
  // %TEMP%\lumivo-<suite>.<test>-<pid>, made empty.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Without a trailing backslash; empty if it could not be made.
  const std::wstring& Path() const { return path_; }
  // Path() + "\" + name.
  std::wstring File(const std::wstring& name) const;
  // Writes `bytes` to File(name); true on success.
  bool Write(const std::wstring& name, const std::string& bytes) const;

 private:
  std::wstring path_;
};

}  // namespace winetest
