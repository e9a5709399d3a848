// Ways into the open flow besides the open dialog (the command line, a drop
// from the shell) and the keyboard's media keys.
#include "DroppedFiles.h"
#include "Files.h"
#include "MediaKeys.h"
#include "PlayForms.h"

namespace lumivo {

void TPlayForm::OpenFromCommandLine(const std::wstring& argument) {
  if (argument.empty()) return;
  // The name as the caller meant it: the player runs in our folder, not in
  // the caller's current one.
  const std::wstring fileName = tk::FullFileName(argument);
  Post([this, fileName] {
    if (FOpening) {
      FHandedOver = fileName;
    } else {
      OpenMediaFile(fileName);
    }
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
