// The floor for start-up and memory, and the host for the player's bare
// start: a GTK 3 program that only shows a window of the size it is given.
// Usage: bare_gtk_window <width> <height>
#include <gtk/gtk.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int width = atoi(argv[1]);
  const int height = atoi(argv[2]);
  if (width <= 0 || height <= 0) return 2;
  gtk_init(NULL, NULL);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare window");
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show(window);
  gtk_main();
  return 0;
}
