// Each opened file in the system's recent list: GTK's recently-used.xbel,
// with Lumivo as the application, for names with odd bytes too.
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>

#include "FileNameBytes.h"
#include "SystemRecent.h"

namespace lumivo {
namespace {

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

TEST(SystemRecent, OpenedFilesGoToRecentlyUsedWithLumivoAsTheApplication) {
  char pattern[] = "/tmp/lumivo-recent-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  // Before GLib first asks for it: it keeps the answer.
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
  const std::string names[] = {root + "/clip 1.flv", root + "/caf\xc3\xa9 \xff&.F4V"};
  for (const std::string& name : names) {
    FILE* file = fopen(name.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    tk::AddToSystemRecent(FileNameFromBytes(name));
  }
  // The manager writes its file from the main loop, a moment later.
  const std::string xbel = root + "/recently-used.xbel";
  GtkRecentManager* manager = gtk_recent_manager_get_default();
  const gint64 until = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
  std::string text;
  for (;;) {
    gchar* contents = nullptr;
    if (g_file_get_contents(xbel.c_str(), &contents, nullptr, nullptr)) text = contents;
    g_free(contents);
    if (text.find("F4V") != std::string::npos || g_get_monotonic_time() > until) break;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(5000);
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    gchar* uri = g_filename_to_uri(name.c_str(), nullptr, nullptr);
    ASSERT_NE(uri, nullptr);
    // As the XML writes it.
    std::string written;
    for (const char* c = uri; *c; ++c) written += *c == '&' ? std::string("&amp;") : std::string(1, *c);
    EXPECT_NE(text.find("href=\"" + written + "\""), std::string::npos) << text;
    GtkRecentInfo* info = gtk_recent_manager_lookup_item(manager, uri, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(gtk_recent_info_has_application(info, "Lumivo"));
    EXPECT_STREQ(gtk_recent_info_get_mime_type(info), name.back() == 'V' ? "video/mp4" : "video/x-flv");
    gtk_recent_info_unref(info);
    g_free(uri);
  }
  nftw(root.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace
}  // namespace lumivo
