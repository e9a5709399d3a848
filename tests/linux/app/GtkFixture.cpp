/*
 * Drives the real play form on a real X display, for tests that act as a user would. Nothing in
 * the window moves unless the test runs the GTK main loop, so PumpUntil is the base of the waiting
 * here and of the form's own setup. Keys and clicks come from xdotool in a separate process and
 * reach the form only once the loop runs again. Results are read back from screen pixels, widget
 * positions, the player channel's report and /proc.
 */
#include "GtkFixture.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "FileNameBytes.h"

namespace lumivo {
namespace gtktest {

// Tests the condition before the clock, so a condition that is already true succeeds even with a
// timeout of 0. The deadline is in microseconds: 5000 ms becomes 5,000,000.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(timeoutMs) * 1000;
  while (!done()) {
    if (g_get_monotonic_time() > deadline) return false;
    // Wakes at least every 10 ms: the player works in another process.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
  }
  return true;
}

std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << box.width << "x" << box.height << " at " << box.x << "," << box.y;
}

Box ScreenBoxOf(GtkWidget* widget) {
  Box box;
  GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!window) return box;
  GtkAllocation area;
  gtk_widget_get_allocation(widget, &area);
  gdk_window_get_origin(window, &box.x, &box.y);
  // A widget without its own GdkWindow draws in its parent's, so the origin found is the parent's.
  // With that origin at 100,50 and an allocation at 10,20 the box starts at 110,70.
  if (!gtk_widget_get_has_window(widget)) {
    box.x += area.x;
    box.y += area.y;
  }
  box.width = area.width;
  box.height = area.height;
  return box;
}

// Reads from the root window, so it gives what the screen shows at that point, including another
// window lying on top.
Rgb ScreenPixel(int x, int y) {
  Rgb rgb;
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
  if (!shot) return rgb;
  const guchar* p = gdk_pixbuf_get_pixels(shot);
  rgb = Rgb{p[0], p[1], p[2]};
  g_object_unref(shot);
  return rgb;
}

// The timer also fires inside a modal dialog's nested loop, where the test's own code is stuck
// waiting. It holds a bare pointer to this object, so the destructor must remove it.
MessageCatcher::MessageCatcher() { source_ = g_timeout_add(20, &MessageCatcher::Look, this); }

MessageCatcher::~MessageCatcher() { g_source_remove(source_); }

gboolean MessageCatcher::Look(gpointer self) {
  auto* catcher = static_cast<MessageCatcher*>(self);
  GList* windows = gtk_window_list_toplevels();
  for (GList* at = windows; at; at = at->next) {
    GtkWidget* window = GTK_WIDGET(at->data);
    if (!GTK_IS_MESSAGE_DIALOG(window) || !gtk_widget_get_mapped(window)) continue;
    gchar* text = nullptr;
    g_object_get(window, "text", &text, nullptr);
    // Looked up before the response below, while the box is still open.
    if (PlayerProcess || !ChildrenNamed("mplayer").empty()) catcher->playerWithBox_ = true;
    catcher->texts_.push_back(text ? text : "");
    g_free(text);
    const gchar* title = gtk_window_get_title(GTK_WINDOW(window));
    catcher->titles_.push_back(title ? title : "");
    gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
  }
  g_list_free(windows);
  return G_SOURCE_CONTINUE;
}

bool TypeKey(const std::string& keysym) {
  const std::string command = "xdotool key " + keysym;
  // Runs while our loop waits: nothing here answers the X server meanwhile,
  // and xdotool needs no answer from us.
  return system(command.c_str()) == 0;
}

void HandleSentInput() {
  // The round trip to the X server brings in the events it had already sent, and the loop below
  // then handles them without waiting for more.
  gdk_display_sync(gdk_display_get_default());
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

bool AnsweredAfterNow(int rounds) {
  HandleSentInput();
  const lumivo::PlayerReport& report = lumivo::PlayerSlaveChannel.Report();
  for (int i = 0; i < rounds; ++i) {
    const lumivo::PlayerQuestion round[] = {lumivo::PlayerQuestion::kPaused, lumivo::PlayerQuestion::kPosition};
    if (!PumpUntil([&] { return lumivo::PlayerSlaveChannel.Ask(round, 2); })) return false;
    // The report is a reference, so its count moves on while pumping. With 10 answers in and 3
    // questions waiting, the round ends at 13, which covers questions asked earlier too.
    const uint32_t due = report.answers + lumivo::PlayerSlaveChannel.Unanswered();
    if (!PumpUntil([&] { return report.answers >= due && !lumivo::PlayerSlaveChannel.SeekPending(); })) return false;
  }
  return true;
}

bool ClickAt(int x, int y, int clicks) {
  // The clicks come 80 ms apart, close enough for GTK's default settings to take two as a double
  // click.
  const std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                              " click --repeat " + std::to_string(clicks) + " --delay 80 1";
  return system(command.c_str()) == 0;
}

std::vector<int> ChildrenNamed(const std::string& name) {
  std::vector<int> found;
  const int self = getpid();
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = readdir(proc)) {
    const int pid = atoi(entry->d_name);
    // Entries such as "self" or "." turn into 0 and are skipped.
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    // A process may end between the listing and this read; it is then passed over.
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the name may hold spaces, so read from the last ')'.
    const size_t open = line.find('(');
    // For "42 (a) b) S 7" the last parenthesis gives the name "a) b" and leaves "S 7" to read. The
    // kernel cuts this name to 15 characters, so a longer one never matches.
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string comm = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == self && comm == name) found.push_back(pid);
  }
  closedir(proc);
  return found;
}

std::wstring Media(const std::string& name) {
  return FileNameFromBytes(std::string(LUMIVO_MEDIA_DIR) + "/" + name);
}

}  // namespace gtktest

void PlayFormTest::SetUp() {
  tk::TheApplication().SetTitle(L"Lumivo");
  form_ = std::make_unique<TPlayForm>();
  PlayForm = form_.get();
  ASSERT_TRUE(form_->CreateWindowHandle());
  form_->Show();
  // Shown, painted, and the strip's controls made after the first picture.
  ASSERT_TRUE(gtktest::PumpUntil([this] {
    return gtk_widget_get_mapped(form_->Handle()) && form_->PlayButton.Handle() != nullptr &&
           VideoBox().width == 640;
  }));
}

// Runs even when an assertion in SetUp failed, which is fine for form_ since it is made before the
// first one. The global pointer is cleared before the form is freed, so it never dangles.
void PlayFormTest::TearDown() {
  form_->Destroy();
  PlayForm = nullptr;
  form_.reset();
  // Whatever the window left to the loop runs now, not in the next test.
  gtktest::PumpUntil([] { return !g_main_context_pending(nullptr); }, 5000);
}

}  // namespace lumivo
