#include "ChildProcess.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lumivo {
namespace {

bool StartOnce(wchar_t* commandLine, DWORD flags, const wchar_t* currentDirectory, const STARTUPINFOW& startup,
               PROCESS_INFORMATION& info) {
  HANDLE handles[3] = {};
  size_t count = 0;
  if (startup.dwFlags & STARTF_USESTDHANDLES) {
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
      // The list may name a handle only once.
      if (handle && handle != INVALID_HANDLE_VALUE && std::find(handles, handles + count, handle) == handles + count) {
        handles[count++] = handle;
      }
    }
  }
  STARTUPINFOEXW extended = {};
  extended.StartupInfo = startup;
  if (count == 0) {
    extended.StartupInfo.cb = sizeof extended.StartupInfo;
    return CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, flags, nullptr, currentDirectory,
                          &extended.StartupInfo, &info) != 0;
  }
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<unsigned char> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (size == 0 || !InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return false;
  extended.StartupInfo.cb = sizeof extended;
  extended.lpAttributeList = attributes;
  // The list narrows what bInheritHandles hands over; it does not replace it.
  const bool started =
      UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles, count * sizeof(HANDLE),
                                nullptr, nullptr) &&
      CreateProcessW(nullptr, commandLine, nullptr, nullptr, TRUE, flags | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                     currentDirectory, &extended.StartupInfo, &info);
  DeleteProcThreadAttributeList(attributes);
  return started;
}

// The program a command line names first: quoted, or up to the first space.
bool ProgramIsThere(const std::wstring& commandLine) {
  const bool quoted = !commandLine.empty() && commandLine[0] == L'"';
  const size_t end = quoted ? commandLine.find(L'"', 1) : commandLine.find(L' ');
  const std::wstring program = quoted ? commandLine.substr(1, end == std::wstring::npos ? end : end - 1)
                                      : commandLine.substr(0, end);
  const DWORD attributes = GetFileAttributesW(program.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool CreateChildProcess(wchar_t* commandLine, DWORD flags, const wchar_t* currentDirectory,
                        const STARTUPINFOW& startup, PROCESS_INFORMATION& info) {
  // Under load Wine now and then fails to start a program that is there (a
  // few starts in a thousand, while other programs start beside it); started
  // again a moment later, it runs. A program that is not there is told at once.
  constexpr DWORD kPausesMs[] = {50, 250};
  const std::wstring original(commandLine);
  for (DWORD pause : kPausesMs) {
    if (StartOnce(commandLine, flags, currentDirectory, startup, info)) return true;
    const DWORD error = GetLastError();
    if (!ProgramIsThere(original)) {
      SetLastError(error);
      return false;
    }
    Sleep(pause);
    // CreateProcessW may have written into it.
    std::copy(original.begin(), original.end(), commandLine);
  }
  return StartOnce(commandLine, flags, currentDirectory, startup, info);
}

}  // namespace lumivo
