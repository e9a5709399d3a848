// The floor for start-up and memory, and the host for the player's bare
// start: a GTK 3 program that only shows a window of the size it is given.
// With a text, the window shows it in a label in the default font: a window
// that draws text loads a font, as every real one does, and the start-up
// floor must pay for that too.
// Usage: bare_gtk_window <width> <height> [text]
#include <gtk/gtk.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  const int width = atoi(argv[1]);
  const int height = atoi(argv[2]);
  if (width <= 0 || height <= 0) return 2;
  gtk_init(NULL, NULL);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare window");
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  if (argc == 4) gtk_container_add(GTK_CONTAINER(window), gtk_label_new(argv[3]));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
