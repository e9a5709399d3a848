// GoogleTest's main inside a GTK program: the display opened first.
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  gdk_set_allowed_backends("x11");
  // No session bus here: the file chooser keeps its settings in memory
  // instead of trying to start one.
  g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
  // Its own history: no case resumes a clip where an earlier one left it.
  char stateFolder[] = "/tmp/lumivo-state-XXXXXX";
  if (mkdtemp(stateFolder)) g_setenv("XDG_STATE_HOME", stateFolder, TRUE);
  // Listing the cases needs no display; running them does.
  if (!::testing::GTEST_FLAG(list_tests) && !gtk_init_check(nullptr, nullptr)) {
    fprintf(stderr, "no X display: DISPLAY=%s\n", g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "");
    return 1;
  }
  return RUN_ALL_TESTS();
}
