// A file dragged from another window and dropped on Lumivo's, through the X
// server's drag-and-drop protocol with a real pointer.
#include <gtk/gtk.h>

#include <string>

#include "GtkFixture.h"

namespace lumivo {
namespace {

using gtktest::PumpUntil;

// A small window at the screen's corner that drags the URI it is given.
class DragSource {
 public:
  explicit DragSource(const std::string& uri) : uri_(uri) {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window_), 80, 80);
    gtk_window_move(GTK_WINDOW(window_), 0, 0);
    GtkWidget* area = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window_), area);
    static const GtkTargetEntry kUriList[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, kUriList, 1, GDK_ACTION_COPY);
    g_signal_connect(area, "drag-data-get", G_CALLBACK(&DragSource::Give), this);
    gtk_widget_show_all(window_);
  }
  ~DragSource() { gtk_widget_destroy(window_); }
  bool Shown() const { return gtk_widget_get_mapped(window_); }

 private:
  static void Give(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer self) {
    const gchar* uris[] = {static_cast<DragSource*>(self)->uri_.c_str(), nullptr};
    gtk_selection_data_set_uris(data, const_cast<gchar**>(uris));
  }
  std::string uri_;
  GtkWidget* window_ = nullptr;
};

class DropTest : public PlayFormTest {};

TEST_F(DropTest, AVideoDroppedFromAnotherWindowOpens) {
  const std::string path = std::string(LUMIVO_MEDIA_DIR) + "/flv1_320x240.flv";
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  DragSource source(uri);
  g_free(uri);
  ASSERT_TRUE(PumpUntil([&] { return source.Shown(); }));
  const gtktest::Box target = VideoBox();
  // A hand's drag: press in the source, move past the drag threshold, move
  // over Lumivo's video area, let go. xdotool runs beside our event loop.
  const std::string drag = "xdotool mousemove 40 40 mousedown 1 sleep 0.2 mousemove 60 60 sleep 0.2 mousemove " +
                           std::to_string(target.x + 100) + " " + std::to_string(target.y + 100) +
                           " sleep 0.2 mousemove " + std::to_string(target.x + 120) + " " +
                           std::to_string(target.y + 120) + " sleep 0.3 mouseup 1 &";
  ASSERT_EQ(system(drag.c_str()), 0);
  EXPECT_TRUE(PumpUntil([] { return static_cast<bool>(PlayerProcess); })) << "nothing opened";
  EXPECT_EQ(Form().CurrentFile(), gtktest::Media("flv1_320x240.flv"));
  EXPECT_EQ(Form().VideoWidth(), 320);
}

}  // namespace
}  // namespace lumivo
