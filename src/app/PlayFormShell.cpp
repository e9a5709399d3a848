// Ways into the open flow besides the open dialog (the command line, a drop
// from the shell) and the keyboard's media keys.
#include <windows.h>

#include "DroppedFiles.h"
#include "MediaKeys.h"
#include "PlayForms.h"

namespace lumivo {

namespace {

// The name as the caller meant it: the player runs in our folder, not in the
// caller's current one. The name as given when the system cannot tell.
std::wstring FullPathName(const std::wstring& name) {
  const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), size, &full[0], nullptr);
  if (length == 0 || length >= size) return name;
  full.resize(length);
  return full;
}

}  // namespace

void TPlayForm::OpenFromCommandLine(const std::wstring& argument) {
  if (argument.empty()) return;
  const std::wstring fileName = FullPathName(argument);
  Post([this, fileName] {
    if (!FOpening) OpenMediaFile(fileName);
  });
}

void TPlayForm::FormDropFiles(tk::Object*, const std::vector<std::wstring>& files) {
  if (FOpening) return;
  const std::wstring fileName = ChooseDroppedFile(files);
  if (!fileName.empty()) OpenMediaFile(fileName);
}

bool TPlayForm::FormAppCommand(tk::Object*, uint16_t command) {
  // As the P and S shortcuts do, menu bar or not.
  switch (MediaCommandOf(command)) {
    case MediaCommand::PlayPause:
      PauseMenuItem.Click();
      return true;
    case MediaCommand::Stop:
      StopMenuItem.Click();
      return true;
    case MediaCommand::None:
      break;
  }
  return false;
}

}  // namespace lumivo
