/*
 * Finds the program's own folder and makes file names absolute, without checking that the named
 * file exists.
 */
#include "Files.h"

#include <unistd.h>

#include <string>

#include "FileNameBytes.h"

namespace tk {

std::wstring ProgramDirectory() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
  // readlink cuts a long target without an error, so a full buffer counts as failure.
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return std::wstring();
  path.resize(static_cast<size_t>(length));
  const size_t last = path.rfind('/');
  if (last == std::string::npos) return std::wstring();
  // Keeps the slash: "/opt/app/run" gives "/opt/app/".
  return lumivo::FileNameFromBytes(path.substr(0, last + 1));
}

std::wstring FullFileName(const std::wstring& name) {
  if (name.empty() || name[0] == L'/') return name;
  std::string here(4096, '\0');
  if (!getcwd(&here[0], here.size())) return name;
  here.resize(here.find('\0'));
  if (here.empty() || here.back() != '/') here += '/';
  return lumivo::FileNameFromBytes(here) + name;
}

}  // namespace tk
