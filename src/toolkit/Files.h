// Names of files as the system gives them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tk {

// Our executable's folder, with its trailing separator; empty when the system cannot tell.
std::wstring ProgramDirectory();

// The name made absolute against the current folder; as given when the system cannot tell.
std::wstring FullFileName(const std::wstring& name);

// The names of the files in folder (a full name, with or without its
// trailing separator), folders left out; false when it cannot be read.
bool FileNamesInFolder(const std::wstring& folder, std::vector<std::wstring>& names);

// The size in bytes of the file `path` names; false for a folder or when
// there is no such file.
bool FileSizeOf(const std::wstring& path, uint64_t& size);

}  // namespace tk
