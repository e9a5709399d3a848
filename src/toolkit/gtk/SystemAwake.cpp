#include "SystemAwake.h"

#include <gtk/gtk.h>

#include "Application.h"
#include "Form.h"
#include "SystemAwakeGtk.h"

namespace tk {

namespace {

GtkApplication* g_app = nullptr;
guint g_cookie = 0;

}  // namespace

namespace {

bool g_tried = false;

gboolean RegisterLater(gpointer) {
  RegisterAwakeApplication();
  return G_SOURCE_REMOVE;
}

}  // namespace

void RegisterAwakeApplicationSoon() {
  // Not before the first picture: registering asks the session bus, and
  // without one GIO first tries to start it.
  g_idle_add_full(G_PRIORITY_LOW, &RegisterLater, nullptr, nullptr);
}

void RegisterAwakeApplication() {
  if (g_tried) return;
  g_tried = true;
  // Never unique: each Lumivo is a window of its own.
  g_app = gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
  if (!g_application_register(G_APPLICATION(g_app), nullptr, nullptr)) {
    g_object_unref(g_app);
    g_app = nullptr;
  }
}

void KeepSystemAwake(bool on) {
  if (!on) {
    if (g_app && g_cookie != 0) gtk_application_uninhibit(g_app, g_cookie);
    g_cookie = 0;
    return;
  }
  RegisterAwakeApplication();
  if (!g_app || g_cookie != 0) return;
  Form* form = TheApplication().MainForm();
  GtkWindow* window = form && form->Handle() ? GTK_WINDOW(form->Handle()) : nullptr;
  g_cookie = gtk_application_inhibit(
      g_app, window, static_cast<GtkApplicationInhibitFlags>(GTK_APPLICATION_INHIBIT_IDLE | GTK_APPLICATION_INHIBIT_SUSPEND),
      "Playing a video");
}

}  // namespace tk
