// One Lumivo per session on Linux: GApplication's uniqueness on the session
// bus. A later start hands its file to the first over the bus and ends.
#include <gio/gio.h>

#include <string>

#include "Application.h"
#include "FileNameBytes.h"
#include "SessionBus.h"

namespace tk {

namespace {

// The first start's registration, kept for the whole run.
GApplication* first = nullptr;

// Only a bus that is already there: without one GIO would start a bus of
// its own through dbus-launch, a wait at every start for nothing to find.
bool SessionBusExists() {
  const gchar* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const gchar* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  gchar* socket = g_build_filename(runtime, "bus", nullptr);
  const bool exists = g_file_test(socket, G_FILE_TEST_EXISTS);
  g_free(socket);
  return exists;
}

void Connected(GObject*, GAsyncResult* result, gpointer) {
  // GIO keeps the shared connection; the registration takes it from there.
  if (GDBusConnection* bus = g_bus_get_finish(result, nullptr)) g_object_unref(bus);
}

void Opened(GApplication*, GFile** files, gint count, gchar*, gpointer) {
  // The file's own bytes: the bus carries it as a URI, escaped as needed.
  gchar* path = count > 0 ? g_file_get_path(files[0]) : nullptr;
  TheApplication().HandOverReached(path ? lumivo::FileNameFromBytes(path) : std::wstring());
  g_free(path);
}

void Activated(GApplication*, gpointer) { TheApplication().HandOverReached(std::wstring()); }

}  // namespace

void ConnectSessionBusSoon() {
  if (SessionBusExists()) g_bus_get(G_BUS_TYPE_SESSION, nullptr, &Connected, nullptr);
}

bool Application::HandOverToFirst(const std::wstring& name, const std::wstring& file) {
  if (first || !SessionBusExists()) return false;
  const std::string id = lumivo::DisplayUtf8(name);
  if (!g_application_id_is_valid(id.c_str())) return false;
  GApplication* app = g_application_new(id.c_str(), G_APPLICATION_HANDLES_OPEN);
  g_signal_connect(app, "open", G_CALLBACK(&Opened), nullptr);
  g_signal_connect(app, "activate", G_CALLBACK(&Activated), nullptr);
  GError* error = nullptr;
  if (!g_application_register(app, nullptr, &error)) {
    // The bus would not have us: a window of our own, as without one.
    g_printerr("lumivo: single instance: %s\n", error ? error->message : "not registered");
    g_clear_error(&error);
    g_object_unref(app);
    return false;
  }
  if (!g_application_get_is_remote(app)) {
    first = app;
    return false;
  }
  if (file.empty()) {
    g_application_activate(app);
  } else {
    GFile* handed = g_file_new_for_path(lumivo::FileNameToBytes(file).c_str());
    g_application_open(app, &handed, 1, "");
    g_object_unref(handed);
  }
  // The call is only queued: it must be out before we end.
  if (GDBusConnection* bus = g_application_get_dbus_connection(app)) {
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  }
  g_object_unref(app);
  return true;
}

}  // namespace tk
