#include "StateStore.h"

#include <windows.h>

#include "DecimalText.h"
#include "KernelHandle.h"

namespace tk {

namespace {

constexpr ULONGLONG kMaxStateBytes = ULONGLONG{64} << 20;

std::wstring FolderPath() {
  wchar_t base[MAX_PATH * 4];
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", base, MAX_PATH * 4);
  if (length == 0 || length >= MAX_PATH * 4) return std::wstring();
  std::wstring folder(base, length);
  if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder + L"Lumivo\\";
}

bool MakeFolder(const std::wstring& folder) {
  if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring StateFolder() { return FolderPath(); }

StateRead ReadStateFile(const wchar_t* name, std::string& bytes) {
  bytes.clear();
  const std::wstring folder = FolderPath();
  if (folder.empty()) return StateRead::kFailed;
  // Sharing delete too, so a writer's rename over the file never waits on us.
  KernelHandle file(CreateFileW((folder + name).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? StateRead::kMissing : StateRead::kFailed;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) return StateRead::kFailed;
  if (static_cast<ULONGLONG>(size.QuadPart) > kMaxStateBytes) return StateRead::kRead;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t have = 0;
  for (;;) {
    // Up to the size, then one small read that should find the end: a
    // string grown for that read would copy the whole file.
    char more[512];
    const bool full = have == bytes.size();
    DWORD got = 0;
    if (!ReadFile(file.Get(), full ? more : &bytes[have], full ? sizeof more : static_cast<DWORD>(bytes.size() - have),
                  &got, nullptr)) {
      bytes.clear();
      return StateRead::kFailed;
    }
    if (got == 0) break;
    if (full) bytes.append(more, got);  // it grew since
    have += got;
    if (have > kMaxStateBytes) {
      have = 0;
      break;
    }
  }
  bytes.resize(have);
  return StateRead::kRead;
}

bool WriteStateFileWhole(const wchar_t* name, const std::string& bytes) {
  const std::wstring folder = FolderPath();
  if (folder.empty() || !MakeFolder(folder)) return false;
  const std::wstring path = folder + name;
  // One temporary name per process: two processes never write into one.
  const std::wstring temp = path + L"." + lumivo::DecimalText(GetCurrentProcessId()) + L".tmp";
  {
    KernelHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (!file) return false;
    bool written = true;
    for (size_t at = 0; written && at < bytes.size();) {
      DWORD wrote = 0;
      const DWORD chunk = static_cast<DWORD>(bytes.size() - at > (1u << 20) ? (1u << 20) : bytes.size() - at);
      written = WriteFile(file.Get(), bytes.data() + at, chunk, &wrote, nullptr) && wrote > 0;
      at += wrote;
    }
    // The bytes must be on the disk before the name points at them.
    if (!written || !FlushFileBuffers(file.Get())) {
      file.Close();
      DeleteFileW(temp.c_str());
      return false;
    }
  }
  // A reader or a virus scanner may hold the old file for a moment.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    Sleep(20);
  }
  DeleteFileW(temp.c_str());
  return false;
}

bool SetStateFileAside(const wchar_t* name) {
  const std::wstring folder = FolderPath();
  if (folder.empty()) return false;
  const std::wstring path = folder + name;
  return MoveFileExW(path.c_str(), (path + L".bad").c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

StateLock::StateLock(const wchar_t* name, uint32_t timeoutMs) {
  const std::wstring folder = FolderPath();
  if (folder.empty() || !MakeFolder(folder)) return;
  const std::wstring path = folder + name + L".lock";
  const ULONGLONG until = GetTickCount64() + timeoutMs;
  for (;;) {
    // Shared with no one: the open itself is the lock, and the system
    // closes it when the process ends, however it ends.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<intptr_t>(file);
      return;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION || GetTickCount64() >= until) return;
    Sleep(5);
  }
}

StateLock::~StateLock() {
  if (Held()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

uint64_t StateClockMs() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const uint64_t ticks = (uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
  // From 1601 in 100 ns steps to 1970 in milliseconds.
  constexpr uint64_t kFrom1601 = 116444736000000000ull;
  return ticks < kFrom1601 ? 0 : (ticks - kFrom1601) / 10000;
}

}  // namespace tk
