#include "ChildProcess.h"

#include <algorithm>
#include <vector>

namespace lumivo {

bool CreateChildProcess(wchar_t* commandLine, DWORD flags, const wchar_t* currentDirectory,
                        const STARTUPINFOW& startup, PROCESS_INFORMATION& info) {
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

}  // namespace lumivo
