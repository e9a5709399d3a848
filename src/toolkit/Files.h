// Names of files as the system gives them.
#pragma once
#include <string>
#include <vector>

namespace tk {

// Our executable's folder, with its trailing separator; empty when the system cannot tell.
std::wstring ProgramDirectory();

// The name made absolute against the current folder; as given when the system cannot tell.
std::wstring FullFileName(const std::wstring& name);

// The file, opened by the user, added to the system's list of recent documents.
void AddToRecentDocuments(const std::wstring& file);

// The names of the files in folder (a full name, with or without its
// trailing separator), folders left out; false when it cannot be read.
bool FileNamesInFolder(const std::wstring& folder, std::vector<std::wstring>& names);

}  // namespace tk
