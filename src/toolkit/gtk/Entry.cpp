// The system's entry point: the rest of the program never sees it.
#include <gtk/gtk.h>

#include <string>

#include "Entry.h"
#include "FileNameBytes.h"

int main(int argc, char** argv) {
  // The player draws into an X window: under Wayland, GTK goes through XWayland.
  gdk_set_allowed_backends("x11");
  // The desktop matches our windows to the launcher and its icon by this name.
  g_set_prgname("org.example.lumivo");
  // Our arguments are not GTK's: a file may be named like one of its options.
  if (!gtk_init_check(nullptr, nullptr)) {
    g_printerr("lumivo: cannot open the display\n");
    return 1;
  }
  // Further arguments are ignored.
  const std::wstring first = argc > 1 ? lumivo::FileNameFromBytes(argv[1]) : std::wstring();
  return tk::ProgramMain(first);
}
