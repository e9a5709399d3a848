// Windows' entry point: the rest of the program never sees it.
#include <windows.h>

#include "Entry.h"
#include "ProgramArguments.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Further arguments are ignored.
  return tk::ProgramMain(lumivo::FirstArgument(GetCommandLineW()));
}
