#include "Application.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>

#include "Form.h"
#include "RunningDialogs.h"
#include "SystemAwakeGtk.h"

namespace tk {

namespace {

// A session that ends, or Ctrl+C in a terminal: closed as the close button
// does, so the player stops on the way out. A dialog's own loop would hold
// the end back until someone answered it: the dialogs go first, and none
// opens after.
gboolean CloseOnSignal(gpointer) {
  Application& app = TheApplication();
  app.Terminate();
  EndRunningDialogs();
  if (app.MainForm() && app.MainForm()->Handle()) app.MainForm()->Close();
  return G_SOURCE_CONTINUE;
}

}  // namespace

void Application::Initialize() {
  RegisterAwakeApplicationSoon();
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, &CloseOnSignal, nullptr);
}

void Application::Run() {
  if (!main_form_) return;
  main_form_->Show();
  while (!terminated_) g_main_context_iteration(nullptr, TRUE);
}

void Application::ProcessMessages() {
  while (!terminated_ && g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

namespace {

gboolean SetFlag(gint, GIOCondition, gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

bool Application::ProcessMessagesUntil(void* handle, const std::function<bool()>& stop) {
  bool signalled = false;
  const int fd = handle ? *static_cast<const int*>(handle) : -1;
  const guint watch = fd >= 0 ? g_unix_fd_add(fd, G_IO_IN, &SetFlag, &signalled) : 0;
  while (!signalled && !terminated_ && !(stop && stop())) g_main_context_iteration(nullptr, TRUE);
  if (!signalled && watch != 0) g_source_remove(watch);
  return signalled;
}

void Application::Terminate() {
  terminated_ = true;
  g_main_context_wakeup(nullptr);
}

}  // namespace tk
