#include "Files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "FileNameBytes.h"

namespace tk {

std::wstring ProgramDirectory() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return std::wstring();
  path.resize(static_cast<size_t>(length));
  const size_t last = path.rfind('/');
  if (last == std::string::npos) return std::wstring();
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

bool FileNamesInFolder(const std::wstring& folder, std::vector<std::wstring>& names) {
  names.clear();
  std::string path = lumivo::FileNameToBytes(folder);
  if (path.empty()) return false;
  if (path.back() != '/') path += '/';
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // A link to a file counts as the file; some file systems give no type.
    if (entry->d_type != DT_REG) {
      struct stat info;
      if ((entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) || stat((path + name).c_str(), &info) != 0 ||
          !S_ISREG(info.st_mode)) {
        continue;
      }
    }
    names.push_back(lumivo::FileNameFromBytes(name));
  }
  closedir(dir);
  return true;
}

bool FileSizeOf(const std::wstring& path, uint64_t& size) {
  size = 0;
  struct stat info;
  if (stat(lumivo::FileNameToBytes(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  size = static_cast<uint64_t>(info.st_size);
  return true;
}

}  // namespace tk
