/*
 * Turns a file name into a URI and enters it in GTK's default recent list as an FLV video opened
 * by the lumivo command; a name that yields no URI is dropped without a word.
 */
#include <gtk/gtk.h>

#include "FileNameBytes.h"
#include "Files.h"

namespace tk {

void AddToRecentDocuments(const std::wstring& file) {
  gchar* uri = g_filename_to_uri(lumivo::FileNameToBytes(file).c_str(), nullptr, nullptr);
  if (!uri) return;
  GtkRecentData data{};
  data.display_name = nullptr;
  data.description = nullptr;
  data.mime_type = const_cast<gchar*>("video/x-flv");
  data.app_name = const_cast<gchar*>(g_get_application_name());
  data.app_exec = const_cast<gchar*>("lumivo %u");
  data.groups = nullptr;
  data.is_private = FALSE;
  // The manager writes recently-used.xbel itself, soon after.
  gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri, &data);
  g_free(uri);
}

}  // namespace tk
