// mplayer.exe test double: answers the front-end's probe and play command
// lines the way the front-end relies on, and logs what it receives.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "Identify.h"
#include "Invocation.h"
#include "Play.h"
#include "StandinLog.h"
#include "WinText.h"

// Parses the command line first, because both the mode and the log path come from it. The result
// of the identify or play run becomes the process exit code.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace standin;
  std::vector<std::wstring> args;
  int count = 0;
  if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
    // Starts at 1 because argv[0] is the program name.
    for (int i = 1; i < count; ++i) args.emplace_back(argv[i]);
    LocalFree(argv);
  }
  const Invocation call = ReadInvocation(args);
  // A busy run leaves before the log is set up, so it writes no log line.
  if (call.mode == Mode::kBusy) {
    Sleep(call.busyMs);
    return 0;
  }

  const StandinLog log(LogPathFor(EnvironmentValue(L"LUMIVO_STANDIN_LOG"), call.media));
  log.Line("cmdline " + Utf8(GetCommandLineW()));
  switch (call.mode) {
    case Mode::kIdentify: return RunIdentify(call.media, log);
    case Mode::kPlay: return RunPlay(call, log);
    default: break;
  }
  static const char kUsage[] = "Lumivo test stand-in: unknown command line\r\n";
  DWORD written = 0;
  // The size leaves out the literal's terminating zero.
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), kUsage, sizeof kUsage - 1, &written, nullptr);
  log.Line("exit 2 unknown command line");
  return 2;
}
