#include "Form.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

#include "FileNameBytes.h"
#include "FormParts.h"
#include "Geometry.h"
#include "Controls.h"
#include "FocusKeys.h"
#include "KeyCodes.h"
#include "Keys.h"
#include "MediaKeys.h"
#include "Menu.h"
#include "Screen.h"
#include "X11.h"

namespace tk {

namespace {

constexpr char kFormKey[] = "tk-form";
// The installed theme icon, named after the desktop entry.
constexpr char kIconName[] = "org.example.lumivo";
// A size we asked for and heard nothing about is read back from the X
// server after this long: a window manager may refuse it without a word.
constexpr guint kSizeCheckMs = 1000;
// After an answer that is not ours, the size is read back this much later.
constexpr guint kRecheckMs = 250;

std::vector<GtkWidget*>& LiveWindows() {
  static std::vector<GtkWidget*> windows;
  return windows;
}

}  // namespace

void FillWithColor(cairo_t* cr, Color color) {
  const Color rgb = ColorToRGB(color);
  cairo_set_source_rgb(cr, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0);
  cairo_paint(cr);
}

std::string GtkText(const std::wstring& text) {
  std::wstring plain;
  plain.reserve(text.size());
  for (const wchar_t c : text) {
    if (c != L'\r') plain += c;
  }
  return lumivo::DisplayUtf8(plain);
}

Form* FormOfWidget(GtkWidget* widget) {
  GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
  return top ? static_cast<Form*>(g_object_get_data(G_OBJECT(top), kFormKey)) : nullptr;
}

GtkWidget* LayoutForParent(GtkWidget* parent) {
  if (!parent) return nullptr;
  if (GTK_IS_WINDOW(parent)) {
    Form* form = static_cast<Form*>(g_object_get_data(G_OBJECT(parent), kFormKey));
    return form ? static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(parent), "tk-client")) : nullptr;
  }
  return GTK_IS_LAYOUT(parent) ? parent : nullptr;
}

// The GTK signals, handed to the form they belong to.
struct FormWindowProc {
  static Form* Of(gpointer data) { return static_cast<Form*>(data); }

  static gboolean Delete(GtkWidget*, GdkEvent*, gpointer data) {
    Of(data)->OnCloseRequest();
    return TRUE;
  }

  static void Destroyed(GtkWidget*, gpointer data) {
    // Before GTK takes the children along: the menu bar is the MainMenu's.
    DetachMenuBar(*Of(data));
    Of(data)->ForgetWindow();
  }

  static gboolean Configure(GtkWidget* window, GdkEventConfigure* event, gpointer data) {
    Form* form = Of(data);
    Form::Parts& parts = *form->parts_;
    gtk_window_get_position(GTK_WINDOW(window), &parts.left, &parts.top);
    auto& asked = parts.asked;
    const auto at = std::find(asked.begin(), asked.end(), std::make_pair(event->width, event->height));
    if (at != asked.end() && at + 1 != asked.end()) {
      // The answer to a request we have since replaced.
      asked.erase(asked.begin(), at + 1);
      return FALSE;
    }
    if (at == asked.end() && !asked.empty()) {
      // Another size while ours is on its way: GTK's own repeat of an older
      // request, a manager's word on a move, or the manager refusing ours.
      // The X server tells which once the dust has settled.
      if (parts.checkSource != 0) g_source_remove(parts.checkSource);
      parts.checkSource = g_timeout_add(kRecheckMs, &FormWindowProc::CheckSize, form);
      return FALSE;
    }
    // Our latest request, or the size the user or the window manager gave
    // while we asked for none: either way the size the window has.
    asked.clear();
    Adopt(*form, event->width, event->height);
    return FALSE;
  }

  static void Adopt(Form& form, int width, int height) {
    Form::Parts& parts = *form.parts_;
    parts.width = width;
    parts.height = height;
    form.OnSize();
  }

  static gboolean CheckSize(gpointer data) {
    Form* form = Of(data);
    Form::Parts& parts = *form->parts_;
    parts.checkSource = 0;
    if (parts.asked.empty()) return G_SOURCE_REMOVE;
    parts.asked.clear();
    int width = 0;
    int height = 0;
    if (ServerSize(form->hwnd_, width, height) && (width != parts.width || height != parts.height)) {
      Adopt(*form, width, height);
    }
    return G_SOURCE_REMOVE;
  }

  // The frame around the window now: the manager's while it frames the
  // window, none while it holds it full screen; the last one read while
  // the window returns from there.
  static lumivo::FrameExtents Frame(const Form& form) {
    Form::Parts& parts = *form.parts_;
    if (!form.hwnd_) return {};
    if (parts.managerFullScreen) {
      return form.border_style_ == BorderStyle::None ? lumivo::FrameExtents{} : parts.frame;
    }
    parts.frame = ManagerFrame(form.hwnd_);
    return parts.frame;
  }

  static bool Held(const Form& form) {
    return form.parts_->managerFullScreen && form.border_style_ == BorderStyle::None;
  }

  // The window's size without the manager's frame, asked for now; the
  // getters answer with it until the system says otherwise.
  static void AskSize(Form& form, int width, int height) {
    Form::Parts& parts = *form.parts_;
    width = std::max(1, width);
    height = std::max(1, height);
    parts.asked.emplace_back(width, height);
    if (parts.asked.size() > 16) parts.asked.erase(parts.asked.begin());
    parts.width = width;
    parts.height = height;
    gtk_window_resize(GTK_WINDOW(form.hwnd_), width, height);
    if (parts.checkSource != 0) g_source_remove(parts.checkSource);
    parts.checkSource = g_timeout_add(kSizeCheckMs, &FormWindowProc::CheckSize, &form);
    const bool outerCall = form.program_sizing_;
    form.program_sizing_ = true;
    form.OnSize();
    form.program_sizing_ = outerCall;
  }

  static void AskPlace(Form& form, int left, int top) {
    Form::Parts& parts = *form.parts_;
    if (left == parts.left && top == parts.top) return;
    parts.left = left;
    parts.top = top;
    gtk_window_move(GTK_WINDOW(form.hwnd_), left, top);
  }

  static gboolean WindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    Form* form = Of(data);
    Form::Parts& parts = *form->parts_;
    const bool wasMinimized = parts.minimized;
    parts.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    parts.minimized = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    parts.fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    // Given back by the manager: its frame is read afresh from now on.
    if (!parts.fullscreen && form->border_style_ != BorderStyle::None) parts.managerFullScreen = false;
    // As on Windows, where minimizing sizes the client to nothing and back.
    if (wasMinimized != parts.minimized && !form->events_muted_ && form->OnResize) form->OnResize(form);
    return FALSE;
  }

  static gboolean Key(GtkWidget*, GdkEventKey* event, gpointer data) {
    const uint16_t code = VirtualKeyOf(event->keyval);
    if (code == 0) return FALSE;
    return Of(data)->OnKey(code, static_cast<intptr_t>(event->state), false) ? TRUE : FALSE;
  }

  static gboolean Scroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    int delta = 0;
    if (event->direction == GDK_SCROLL_UP) delta = 120;
    if (event->direction == GDK_SCROLL_DOWN) delta = -120;
    if (event->direction == GDK_SCROLL_SMOOTH) delta = static_cast<int>(-event->delta_y * 120);
    Form* form = Of(data);
    if (delta != 0 && !form->events_muted_ && form->OnMouseWheel) form->OnMouseWheel(form, delta);
    return TRUE;
  }

  static gboolean ClientDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    FillWithColor(cr, Of(data)->GetColor());
    return FALSE;
  }

  static gboolean WindowDrawn(GtkWidget*, cairo_t*, gpointer data) {
    Form* form = Of(data);
    form->parts_->drawn = true;
    form->RunAfterPaint();
    return FALSE;
  }

  // A press on a control or panel inside the client area that GTK hands on
  // to us is that child's, not a click on the window.
  static gboolean ClientPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    Form::Parts& parts = *Of(data)->parts_;
    if (event->button != 1 || event->window != gtk_layout_get_bin_window(GTK_LAYOUT(widget))) return FALSE;
    if (event->type == GDK_2BUTTON_PRESS) parts.doublePress = true;
    if (event->type == GDK_BUTTON_PRESS) parts.pressed = true;
    return FALSE;
  }

  static gboolean ClientRelease(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    Form* form = Of(data);
    Form::Parts& parts = *form->parts_;
    if (event->button != 1 || event->window != gtk_layout_get_bin_window(GTK_LAYOUT(widget))) return FALSE;
    const bool click = parts.pressed && !parts.doublePress;
    parts.pressed = false;
    parts.doublePress = false;
    GtkAllocation area;
    gtk_widget_get_allocation(widget, &area);
    const bool inside = event->x >= 0 && event->y >= 0 && event->x < area.width && event->y < area.height;
    if (click && inside && !form->events_muted_ && form->OnClick) form->OnClick(form);
    return FALSE;
  }

  static void DropReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* selection, guint, guint,
                           gpointer data) {
    Form* form = Of(data);
    gchar** uris = gtk_selection_data_get_uris(selection);
    std::vector<std::wstring> files;
    for (gchar** uri = uris; uri && *uri; ++uri) {
      if (gchar* name = g_filename_from_uri(*uri, nullptr, nullptr)) {
        files.push_back(lumivo::FileNameFromBytes(name));
        g_free(name);
      }
    }
    g_strfreev(uris);
    if (files.empty()) return;
    // Opened from the event loop, not inside the drag's own exchange.
    form->Post([form, files] {
      if (!form->events_muted_ && form->OnDropFiles) form->OnDropFiles(form, files);
    });
  }

  static int MenuBarHeight(const Form& form) {
    const Form::Parts& parts = *form.parts_;
    return parts.menubar ? parts.menuHeight : 0;
  }

  static void AttachMenuBar(Form& form) {
    Form::Parts& parts = *form.parts_;
    parts.menubar = form.menu_->Handle();
    gtk_box_pack_start(GTK_BOX(parts.box), parts.menubar, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(parts.box), parts.menubar, 0);
    gtk_widget_show(parts.menubar);
    int minimum = 0;
    gtk_widget_get_preferred_height(parts.menubar, &minimum, &parts.menuHeight);
  }

  static void DetachMenuBar(Form& form) {
    Form::Parts& parts = *form.parts_;
    if (!parts.menubar) return;
    // The MainMenu holds its own reference: taking it off frees nothing.
    if (form.hwnd_) gtk_container_remove(GTK_CONTAINER(parts.box), parts.menubar);
    parts.menubar = nullptr;
    parts.menuHeight = 0;
  }

  static gboolean SetIcon(gpointer window) {
    gtk_window_set_icon_name(GTK_WINDOW(window), kIconName);
    return G_SOURCE_REMOVE;
  }

  static gboolean RunPosted(gpointer data) {
    Form* form = Of(data);
    form->parts_->postedSource = 0;
    form->RunPosted();
    return G_SOURCE_REMOVE;
  }

  static gboolean RunAfterPaint(gpointer data) {
    Form* form = Of(data);
    form->parts_->afterPaintSource = 0;
    std::deque<std::function<void()>> batch;
    batch.swap(form->after_paint_);
    for (auto& work : batch) work();
    return G_SOURCE_REMOVE;
  }
};

Form::Form() : parts_(new Parts) {}

Form::~Form() {
  // The derived form is gone by now: none of its handlers may run.
  ClearHandlers();
  events_muted_ = true;
  if (hwnd_) gtk_widget_destroy(hwnd_);
  ForgetWindow();
  if (menu_ && menu_->owner_ == this) menu_->owner_ = nullptr;
  delete parts_;
}

bool Form::CreateWindowHandle() {
  if (hwnd_) return true;
  events_muted_ = true;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  hwnd_ = window;
  LiveWindows().push_back(window);
  g_object_set_data(G_OBJECT(window), kFormKey, this);
  gtk_window_set_title(GTK_WINDOW(window), GtkText(caption_).c_str());
  gtk_window_set_decorated(GTK_WINDOW(window), border_style_ != BorderStyle::None);
  // The icon theme is read only once the first picture is out.
  g_idle_add_full(G_PRIORITY_LOW, &FormWindowProc::SetIcon, g_object_ref(window), g_object_unref);
  gtk_widget_add_events(window, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_STRUCTURE_MASK);

  parts_->box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window), parts_->box);
  parts_->client = gtk_layout_new(nullptr, nullptr);
  gtk_widget_set_app_paintable(parts_->client, TRUE);
  gtk_widget_add_events(parts_->client, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  gtk_box_pack_end(GTK_BOX(parts_->box), parts_->client, TRUE, TRUE, 0);
  g_object_set_data(G_OBJECT(window), "tk-client", parts_->client);
  gtk_widget_show(parts_->client);
  gtk_widget_show(parts_->box);
  if (menu_) FormWindowProc::AttachMenuBar(*this);

  g_signal_connect(window, "delete-event", G_CALLBACK(&FormWindowProc::Delete), this);
  g_signal_connect(window, "destroy", G_CALLBACK(&FormWindowProc::Destroyed), this);
  g_signal_connect(window, "configure-event", G_CALLBACK(&FormWindowProc::Configure), this);
  g_signal_connect(window, "window-state-event", G_CALLBACK(&FormWindowProc::WindowState), this);
  g_signal_connect(window, "key-press-event", G_CALLBACK(&FormWindowProc::Key), this);
  g_signal_connect(window, "scroll-event", G_CALLBACK(&FormWindowProc::Scroll), this);
  g_signal_connect_after(window, "draw", G_CALLBACK(&FormWindowProc::WindowDrawn), this);
  g_signal_connect(parts_->client, "draw", G_CALLBACK(&FormWindowProc::ClientDraw), this);
  g_signal_connect(parts_->client, "button-press-event", G_CALLBACK(&FormWindowProc::ClientPress), this);
  g_signal_connect(parts_->client, "button-release-event", G_CALLBACK(&FormWindowProc::ClientRelease), this);
  g_signal_connect(window, "drag-data-received", G_CALLBACK(&FormWindowProc::DropReceived), this);
  ApplyAcceptFiles();

  int width = initial_width_;
  int height = initial_height_;
  if (initial_client_width_ >= 0) width = initial_client_width_;
  if (initial_client_height_ >= 0) height = initial_client_height_ + FormWindowProc::MenuBarHeight(*this);
  parts_->left = initial_left_;
  parts_->top = initial_top_;
  gtk_window_move(GTK_WINDOW(window), initial_left_, initial_top_);
  ResizeWindow(0, 0, width, height, 0);
  last_client_width_ = ClientWidth();
  last_client_height_ = ClientHeight();
  events_muted_ = false;
  if (OnCreate) OnCreate(this);
  return true;
}

void Form::ShowNative() {
  gtk_widget_show(hwnd_);
  gtk_window_present(GTK_WINDOW(hwnd_));
}

void Form::DestroyNative() { gtk_widget_destroy(hwnd_); }

bool Form::Visible() const { return hwnd_ && gtk_widget_get_visible(hwnd_); }

void Form::Activate() {
  if (hwnd_) gtk_window_present(GTK_WINDOW(hwnd_));
}

void Form::SetTopmost(bool on) {
  if (!hwnd_) return;
  gtk_window_set_keep_above(GTK_WINDOW(hwnd_), on);
  // A window manager lays its panels over a plain topmost window; its own
  // full-screen state keeps them under. The size is already the screen's.
  if (!ManagerHasFullScreen(hwnd_)) return;
  if (on && border_style_ == BorderStyle::None) {
    gtk_window_fullscreen(GTK_WINDOW(hwnd_));
  } else if (!on) {
    gtk_window_unfullscreen(GTK_WINDOW(hwnd_));
  }
}

bool Form::IsLive(NativeWindow window) {
  const auto& live = LiveWindows();
  return window != nullptr && std::find(live.begin(), live.end(), window) != live.end();
}

void Form::Close() {
  if (hwnd_) OnCloseRequest();
}

std::wstring Form::Caption() const { return caption_; }

void Form::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  if (hwnd_) gtk_window_set_title(GTK_WINDOW(hwnd_), GtkText(caption).c_str());
}

void Form::SetColor(Color color) {
  color_ = color;
  if (hwnd_) gtk_widget_queue_draw(hwnd_);
}

int Form::ClientWidth() const {
  if (!hwnd_) return initial_client_width_ >= 0 ? initial_client_width_ : initial_width_;
  return parts_->width;
}

int Form::ClientHeight() const {
  if (!hwnd_) return initial_client_height_ >= 0 ? initial_client_height_ : initial_height_;
  return std::max(0, parts_->height - FormWindowProc::MenuBarHeight(*this));
}

void Form::SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
void Form::SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }

void Form::SetClientSize(int width, int height) { SetClientBounds(Left(), Top(), width, height); }

void Form::MoveForClient(int left, int top, int width, int height, bool move) {
  // The manager sizes a window it holds full screen.
  if (FormWindowProc::Held(*this)) return;
  if (move) FormWindowProc::AskPlace(*this, left, top);
  ResizeWindow(left, top, std::max(1, width), std::max(1, height) + FormWindowProc::MenuBarHeight(*this), 0);
}

void Form::ResizeWindow(int, int, int width, int height, unsigned) { FormWindowProc::AskSize(*this, width, height); }

intptr_t Form::OnSize() {
  const int width = ClientWidth();
  const int height = ClientHeight();
  if (width == last_client_width_ && height == last_client_height_) return 0;
  last_client_width_ = width;
  last_client_height_ = height;
  if (!events_muted_ && OnResize) OnResize(this);
  return 0;
}

// The outer bounds: the manager's frame included, its corner where the
// frame's is (GTK's north-west gravity places the frame).
int Form::Left() const {
  if (!hwnd_) return initial_left_;
  return FormWindowProc::Held(*this) ? parts_->heldLeft : parts_->left;
}

int Form::Top() const {
  if (!hwnd_) return initial_top_;
  return FormWindowProc::Held(*this) ? parts_->heldTop : parts_->top;
}

int Form::Width() const {
  if (!hwnd_) return initial_width_;
  return FormWindowProc::Held(*this) ? parts_->heldWidth : parts_->width + FormWindowProc::Frame(*this).Width();
}

int Form::Height() const {
  if (!hwnd_) return initial_height_;
  return FormWindowProc::Held(*this) ? parts_->heldHeight : parts_->height + FormWindowProc::Frame(*this).Height();
}

void Form::SetOuterBounds(int left, int top, int width, int height) {
  if (!hwnd_) {
    initial_left_ = left;
    initial_top_ = top;
    initial_width_ = width;
    initial_height_ = height;
    initial_client_width_ = -1;
    initial_client_height_ = -1;
    return;
  }
  if (FormWindowProc::Held(*this)) {
    // Where the window goes once the manager gives it back.
    parts_->heldLeft = left;
    parts_->heldTop = top;
    parts_->heldWidth = width;
    parts_->heldHeight = height;
    return;
  }
  const lumivo::FrameExtents frame = FormWindowProc::Frame(*this);
  FormWindowProc::AskPlace(*this, left, top);
  width -= frame.Width();
  height -= frame.Height();
  if (width != parts_->width || height != parts_->height) ResizeWindow(left, top, width, height, 0);
}

lumivo::ScreenBox Form::WorkArea() const {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = nullptr;
  GdkWindow* window = hwnd_ ? gtk_widget_get_window(hwnd_) : nullptr;
  if (display && window) monitor = gdk_display_get_monitor_at_window(display, window);
  if (display && !monitor) monitor = gdk_display_get_primary_monitor(display);
  if (display && !monitor) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, 0, 0};
  if (monitor) gdk_monitor_get_workarea(monitor, &area);
  return lumivo::ScreenBox{area.x, area.y, area.width, area.height};
}

bool Form::PointerPosition(int& x, int& y) const {
  GdkWindow* window = hwnd_ ? gtk_widget_get_window(parts_->client) : nullptr;
  GdkDisplay* display = gdk_display_get_default();
  if (!window || !display) return false;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  if (!pointer) return false;
  gdk_window_get_device_position(window, pointer, &x, &y, nullptr);
  return true;
}

bool Form::Maximized() const { return hwnd_ && parts_->maximized; }
bool Form::Minimized() const { return hwnd_ && parts_->minimized; }

void Form::SetBorderStyle(BorderStyle style) {
  if (style == border_style_) return;
  if (!hwnd_ || !ManagerHasFullScreen(hwnd_)) {
    border_style_ = style;
    if (hwnd_) gtk_window_set_decorated(GTK_WINDOW(hwnd_), style != BorderStyle::None);
    return;
  }
  // A window manager takes the frame off a full-screen window itself, and
  // puts it back with the place and size the window had. Taking the
  // decorations away too would make it frame the window anew on the way
  // back, somewhere of its own choosing.
  Parts& parts = *parts_;
  if (style == BorderStyle::None) {
    parts.heldLeft = Left();
    parts.heldTop = Top();
    parts.heldWidth = Width();
    parts.heldHeight = Height();
    parts.managerFullScreen = true;
    border_style_ = style;
    return;
  }
  border_style_ = style;
  // The outer bounds set meanwhile, with the frame the window comes back to.
  const lumivo::FrameExtents frame = parts.frame;
  FormWindowProc::AskPlace(*this, parts.heldLeft, parts.heldTop);
  ResizeWindow(parts.heldLeft, parts.heldTop, parts.heldWidth - frame.Width(), parts.heldHeight - frame.Height(), 0);
}

void Form::SetMenu(MainMenu* menu) {
  if (menu == menu_) return;
  if (menu_ && menu_->owner_ == this) menu_->owner_ = nullptr;
  if (menu && menu->owner_ && menu->owner_ != this) menu->owner_->MenuGone();
  FormWindowProc::DetachMenuBar(*this);
  menu_ = menu;
  if (menu_) menu_->owner_ = this;
  if (hwnd_ && menu_) FormWindowProc::AttachMenuBar(*this);
  // The window keeps its size: the client area takes or gives the bar's room.
  if (hwnd_) OnSize();
}

void Form::MenuGone() {
  const bool muted = events_muted_;
  events_muted_ = true;
  FormWindowProc::DetachMenuBar(*this);
  events_muted_ = muted;
  menu_ = nullptr;
}

void Form::SetAcceptFiles(bool on) {
  accept_files_ = on;
  ApplyAcceptFiles();
}

void Form::ApplyAcceptFiles() {
  if (!hwnd_) return;
  if (accept_files_) {
    // File managers drop a URI list. Named here rather than through
    // gtk_drag_dest_add_uri_targets, which first asks the session bus for
    // the sandboxes' file portal: a wait at start-up, and a forked
    // dbus-launch where there is no session bus.
    static const GtkTargetEntry kUriList[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    gtk_drag_dest_set(hwnd_, GTK_DEST_DEFAULT_ALL, kUriList, 1, GDK_ACTION_COPY);
  } else {
    gtk_drag_dest_unset(hwnd_);
  }
}

bool Form::Post(std::function<void()> work) {
  if (!hwnd_ || !work) return false;
  posted_.push_back(std::move(work));
  if (parts_->postedSource == 0) {
    parts_->postedSource = g_idle_add_full(G_PRIORITY_DEFAULT, &FormWindowProc::RunPosted, this, nullptr);
  }
  return true;
}

void Form::RunPosted() {
  // Work posted while this batch runs waits for the next turn of the loop.
  std::deque<std::function<void()>> batch;
  batch.swap(posted_);
  for (auto& work : batch) work();
}

bool Form::PostAfterPaint(std::function<void()> work) {
  if (!hwnd_ || !work) return false;
  after_paint_.push_back(std::move(work));
  if (parts_->drawn) RunAfterPaint();
  return true;
}

void Form::RunAfterPaint() {
  // Below the redraw's priority: what the window shows comes first.
  if (after_paint_.empty() || parts_->afterPaintSource != 0) return;
  parts_->afterPaintSource =
      g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &FormWindowProc::RunAfterPaint, this, nullptr);
}

Control* Form::FocusedControl() const {
  if (!hwnd_) return nullptr;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(hwnd_));
  return focus ? Control::FromHandle(focus) : nullptr;
}

void Form::FocusWindow() {
  if (hwnd_) gtk_window_set_focus(GTK_WINDOW(hwnd_), nullptr);
}

namespace {

lumivo::FocusKind KindOf(const Control* control) {
  if (dynamic_cast<const TrackBar*>(control)) return lumivo::FocusKind::kSlider;
  if (dynamic_cast<const Button*>(control)) return lumivo::FocusKind::kButton;
  return lumivo::FocusKind::kNone;
}

}  // namespace

bool Form::OnKey(uintptr_t key, intptr_t state, bool) {
  uint16_t code = static_cast<uint16_t>(key);
  const ShiftState shift{(state & GDK_SHIFT_MASK) != 0, (state & GDK_CONTROL_MASK) != 0,
                         (state & GDK_MOD1_MASK) != 0};
  if (const uint16_t command = lumivo::AppCommandOfKey(code); command != 0 && RaiseAppCommand(command)) return true;
  // Tab, and a focused control's own keys, are GTK's to handle.
  const lumivo::KeyRoute route = lumivo::RouteKey(KindOf(FocusedControl()), code, shift.shift, shift.ctrl, shift.alt);
  if (route == lumivo::KeyRoute::kMoveFocus || route == lumivo::KeyRoute::kControl) return false;
  if (route == lumivo::KeyRoute::kReturnFocus) {
    FocusWindow();
    return true;
  }
  // The menu's shortcuts, with its bar shown or not.
  if (menu_) {
    const ShortCutValue value = lumivo::MakeShortCut(code, shift.shift, shift.ctrl, shift.alt);
    if (MenuItem* item = value != 0 ? menu_->FindByShortCut(value) : nullptr) {
      item->Click();
      return true;
    }
  }
  // Alt and a letter opens a menu by its access key; F10 the menu bar.
  if (route == lumivo::KeyRoute::kSystem) return false;
  if (events_muted_ || !OnKeyDown) return false;
  OnKeyDown(this, code, shift);
  // Arrows and the rest are ours: GTK would move the focus among the controls.
  return true;
}

bool Form::RaiseAppCommand(uint16_t command) {
  return !events_muted_ && OnAppCommand && OnAppCommand(this, command);
}

void Form::ForgetWindow() {
  if (!hwnd_) return;
  auto& live = LiveWindows();
  live.erase(std::remove(live.begin(), live.end(), hwnd_), live.end());
  if (parts_->postedSource != 0) g_source_remove(parts_->postedSource);
  if (parts_->afterPaintSource != 0) g_source_remove(parts_->afterPaintSource);
  if (parts_->checkSource != 0) g_source_remove(parts_->checkSource);
  *parts_ = Parts();
  hwnd_ = nullptr;
  events_muted_ = false;
  shown_before_ = false;
  posted_.clear();
  after_paint_.clear();
  last_client_width_ = -1;
  last_client_height_ = -1;
}

void Form::CentreOnFirstShow() {
  const Screen& screen = TheScreen();
  const int left = lumivo::CentreOnFirstShow(screen.DesktopLeft(), screen.DesktopWidth(), Width());
  const int top = lumivo::CentreOnFirstShow(screen.DesktopTop(), screen.DesktopHeight(), Height());
  SetOuterBounds(left, top, Width(), Height());
}

}  // namespace tk
