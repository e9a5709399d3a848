#include "SystemRecent.h"

#include <windows.h>

namespace tk {

namespace {

constexpr UINT kShardPathW = 3;  // SHARD_PATHW
using AddToRecentDocsFn = void(WINAPI*)(UINT, const void*);

}  // namespace

void AddToSystemRecent(const std::wstring& path) {
  // Loaded at the first open, as for drops: the shell library costs
  // start-up time and memory that the idle window never needs.
  HMODULE shell = GetModuleHandleW(L"shell32.dll");
  if (!shell) shell = LoadLibraryW(L"shell32.dll");
  if (!shell) return;
  const auto add = reinterpret_cast<AddToRecentDocsFn>(
      reinterpret_cast<void*>(GetProcAddress(shell, "SHAddToRecentDocs")));
  if (add) add(kShardPathW, path.c_str());
}

}  // namespace tk
