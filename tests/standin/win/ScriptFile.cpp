#include "ScriptFile.h"

#include "FileSource.h"

namespace standin {

namespace {
// Scripts are a few lines; a bigger file is media or a mistake.
constexpr size_t kMaxScriptBytes = 16 << 20;
}  // namespace

MediaKind LoadMediaKind(const std::wstring& path, Script& script, std::string& error) {
  std::string start;
  if (!ReadFileStart(path, kScriptHeader.size() + 2, start)) return MediaKind::kUnreadable;
  if (!IsScript(start)) return MediaKind::kMedia;
  if (!ReadFileStart(path, kMaxScriptBytes, start)) return MediaKind::kUnreadable;
  return ParseScript(start, script, error) ? MediaKind::kScript : MediaKind::kBadScript;
}

}  // namespace standin
