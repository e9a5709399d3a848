// Names of files as the system gives them.
#pragma once
#include <string>

namespace tk {

// Our executable's folder, with its trailing separator; empty when the system cannot tell.
std::wstring ProgramDirectory();

// The name made absolute against the current folder; as given when the system cannot tell.
std::wstring FullFileName(const std::wstring& name);

// The file, opened by the user, added to the system's list of recent documents.
void AddToRecentDocuments(const std::wstring& file);

}  // namespace tk
