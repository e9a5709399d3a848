/*
 * Builds a directory name from the running test and the process id, has the directory made empty,
 * and deletes it with its contents when the object goes.
 */
#include "TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "StandInFiles.h"

namespace winetest {

namespace {

std::wstring Widen(const std::string& text) {
  std::wstring out;
  for (char c : text) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

}  // namespace

TempDir::TempDir() {
  std::wstring name = L"lumivo";
  // Null when no test is running; the name is then just the prefix and the process id.
  if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info()) {
    name += L"-" + Widen(test->test_suite_name()) + L"." + Widen(test->name());
  }
  for (wchar_t& c : name) {
    // Parameterised tests have slashes in their names: "Icons/MessageBoxIcon" becomes
    // "Icons_MessageBoxIcon".
    if (c == L'/' || c == L'\\' || c == L':') c = L'_';
  }
  name += L"-" + std::to_wstring(GetCurrentProcessId());
  path_ = MakeEmptyTempDir(name);
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code error;
  // With an error code, a file still held open does not make the destructor throw.
  std::filesystem::remove_all(path_, error);
}

std::wstring TempDir::File(const std::wstring& name) const { return path_ + L"\\" + name; }

bool TempDir::Write(const std::wstring& name, const std::string& bytes) const {
  std::ofstream out(std::filesystem::path(File(name)), std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace winetest
