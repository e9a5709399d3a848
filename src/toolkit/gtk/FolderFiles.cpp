// The files of a folder and a file's size; apart from Files.cpp, so a
// program that never walks a folder links none of it.
#include "Files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileNameBytes.h"

namespace tk {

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
