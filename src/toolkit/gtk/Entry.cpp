// The system's entry point: the rest of the program never sees it.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Entry.h"
#include "FileNameBytes.h"
#include "ProgramArguments.h"
#include "SessionBus.h"

namespace {

// The name we were started by, for the usage.
std::wstring ProgramName(const char* argv0) {
  if (!argv0 || !*argv0) return L"lumivo";
  gchar* base = g_path_get_basename(argv0);
  const std::wstring name = lumivo::FileNameFromBytes(base);
  g_free(base);
  return name;
}

void Write(FILE* to, const std::wstring& text) {
  const std::string bytes = lumivo::DisplayUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), to);
  std::fflush(to);
}

}  // namespace

int main(int argc, char** argv) {
  // Options are answered before anything needs a display.
  std::vector<std::wstring> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(lumivo::FileNameFromBytes(argv[i]));
  const lumivo::StartRequest request = lumivo::ParseProgramArguments(arguments);
  switch (request.action) {
    case lumivo::StartAction::Help:
      Write(stdout, lumivo::UsageText(ProgramName(argv[0])));
      return 0;
    case lumivo::StartAction::Version:
      Write(stdout, tk::ProgramVersion() + L"\n");
      return 0;
    case lumivo::StartAction::BadUsage:
      Write(stderr, ProgramName(argv[0]) + L": unknown option '" + request.option + L"'\n" +
                        lumivo::UsageText(ProgramName(argv[0])));
      return lumivo::kExitBadUsage;
    case lumivo::StartAction::Run:
      break;
  }
  tk::ConnectSessionBusSoon();
  // The player draws into an X window: under Wayland, GTK goes through XWayland.
  gdk_set_allowed_backends("x11");
  // The desktop matches our windows to the launcher and its icon by this name.
  g_set_prgname("org.example.lumivo");
  // Our arguments are not GTK's: a file may be named like one of its options.
  if (!gtk_init_check(nullptr, nullptr)) {
    g_printerr("lumivo: cannot open the display\n");
    return 1;
  }
  return tk::ProgramMain(request.file);
}
