/*
 * Lets a test follow a player run from outside, through its log, its environment and the process
 * list. Nothing is cached: the log and the process list are read again on each call, so both can
 * be polled until a condition holds. A ScopedEnv must exist when the player is started, since a
 * child gets its copy of the environment at creation.
 */
#include "StandInSupport.h"

#include <tlhelp32.h>

#include <sstream>

namespace lumivo::testing {

std::vector<std::string> ReadLines(const std::wstring& path) {
  std::vector<std::string> lines;
  // Shared read: the stand-in may be appending right now.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  // A log not yet created reads as an empty one, so polling may begin before the player has
  // written.
  if (file == INVALID_HANDLE_VALUE) return lines;
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> KeyLines(const std::wstring& path) {
  std::vector<std::string> keys;
  for (const std::string& line : ReadLines(path)) {
    // Only "key " is matched as a prefix; the slave commands must match whole, so "slave seek 100
    // 0" is left out.
    if (line.rfind("key ", 0) == 0 || line == "slave pause" || line == "slave seek 10 0" || line == "slave seek -10 0") {
      keys.push_back(line);
    }
  }
  return keys;
}

ScopedEnv::ScopedEnv(const wchar_t* name, const std::wstring& value) : name_(name) {
  wchar_t old[4096];
  const DWORD n = GetEnvironmentVariableW(name, old, 4096);
  if (n > 0 && n < 4096) {
    had_old_ = true;
    old_.assign(old, n);
  }
  SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnv::~ScopedEnv() { SetEnvironmentVariableW(name_.c_str(), had_old_ ? old_.c_str() : nullptr); }

int CountOwnPlayerProcesses() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // Not 0, so a failed snapshot cannot pass for all players being gone.
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  const DWORD self = GetCurrentProcessId();
  for (BOOL ok = Process32FirstW(snapshot, &entry); ok; ok = Process32NextW(snapshot, &entry)) {
    if (entry.th32ParentProcessID == self && _wcsicmp(entry.szExeFile, L"mplayer.exe") == 0) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return std::string();
  // The first call only measures: n counts UTF-8 bytes, not UTF-16 units, so a lone é gives 2.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace lumivo::testing
