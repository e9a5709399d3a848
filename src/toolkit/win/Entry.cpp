// Windows' entry point: the rest of the program never sees it.
#include <windows.h>

#include <string>
#include <vector>

#include "Entry.h"
#include "ProgramArguments.h"

namespace {

// A program of the GUI subsystem has no console of its own: the text goes
// where its caller sent that standard handle (a pipe, a file, a console),
// and into a message box when the caller gave none.
void Tell(DWORD which, const std::wstring& text, UINT icon) {
  const HANDLE out = GetStdHandle(which);
  if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) {
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(out, &mode)) {
      WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
      return;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr,
                          nullptr);
    }
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return;
  }
  MessageBoxW(nullptr, text.c_str(), L"Lumivo", MB_OK | icon);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::vector<std::wstring> words = lumivo::SplitCommandLine(GetCommandLineW());
  const std::vector<std::wstring> arguments(words.size() > 1 ? words.begin() + 1 : words.end(), words.end());
  const lumivo::StartRequest request = lumivo::ParseProgramArguments(arguments);
  const std::wstring program = L"lumivo.exe";
  switch (request.action) {
    case lumivo::StartAction::Help:
      Tell(STD_OUTPUT_HANDLE, lumivo::UsageText(program), MB_ICONINFORMATION);
      return 0;
    case lumivo::StartAction::Version:
      Tell(STD_OUTPUT_HANDLE, tk::ProgramVersion() + L"\n", MB_ICONINFORMATION);
      return 0;
    case lumivo::StartAction::BadUsage:
      Tell(STD_ERROR_HANDLE, program + L": unknown option '" + request.option + L"'\n" + lumivo::UsageText(program),
           MB_ICONERROR);
      return lumivo::kExitBadUsage;
    case lumivo::StartAction::Run:
      break;
  }
  return tk::ProgramMain(request.file);
}
