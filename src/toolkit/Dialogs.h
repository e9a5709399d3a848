// The open-file dialog and the toolkit's error dialog.
#pragma once
#include <string>

#include "NativeTypes.h"

namespace tk {

class OpenDialog {
 public:
  // ".f4v" or "f4v"; added when the user types a name without extension.
  std::wstring DefaultExt;
  // "Description|pattern;pattern|Description2|pattern2".
  std::wstring Filter;
  std::wstring FileName;
  // The dialog itself refuses a name that is not an existing file in an
  // existing folder: Wine's dialog also overflows on a long name otherwise.
  bool FileMustExist = false;
  // The folder the dialog starts in; the system's choice when empty.
  std::wstring InitialDir;
  // Modal; true when the user chose a file (FileName holds its full name).
  bool Execute(NativeWindow owner);
};

enum class MessageIcon { Information, Error };

// A system message box with one OK button, modal to owner (may be null).
void ShowMessageBox(NativeWindow owner, const std::wstring& text, const std::wstring& caption, MessageIcon icon);

// The toolkit's message dialog of error type: error icon, one OK button,
// captioned with the application title. Modal to the active window.
void ShowErrorDialog(const std::wstring& text);

}  // namespace tk
