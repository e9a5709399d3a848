/*
 * Enters a file in GTK's default recent list, with the MIME type chosen by its extension; a name
 * that gives no URI is left out.
 */
#include "SystemRecent.h"

#include <gtk/gtk.h>

#include "FileNameBytes.h"

namespace tk {

namespace {

// Compares the last four characters, folding ASCII capitals alone: "Clip.F4V" ends in ".f4v" and
// matches, "f4v" is too short.
bool IsF4v(const std::wstring& path) {
  if (path.size() < 4) return false;
  std::wstring tail = path.substr(path.size() - 4);
  for (wchar_t& c : tail) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + (L'a' - L'A'));
  }
  return tail == L".f4v";
}

}  // namespace

void AddToSystemRecent(const std::wstring& path) {
  // Any bytes: the URI escapes what is not plain.
  gchar* uri = g_filename_to_uri(lumivo::FileNameToBytes(path).c_str(), nullptr, nullptr);
  if (!uri) return;
  GtkRecentData data = {};
  data.mime_type = const_cast<gchar*>(IsF4v(path) ? "video/mp4" : "video/x-flv");
  data.app_name = const_cast<gchar*>("Lumivo");
  data.app_exec = const_cast<gchar*>("lumivo %f");
  gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri, &data);
  g_free(uri);
}

}  // namespace tk
