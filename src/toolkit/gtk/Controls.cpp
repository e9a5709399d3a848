#include "Controls.h"

#include <gtk/gtk.h>

#include <cmath>

#include "FileNameBytes.h"
#include "Form.h"
#include "FormParts.h"
#include "SpokenScale.h"
#include "X11.h"

namespace tk {

namespace {

constexpr char kControlKey[] = "tk-control";

// Set while the program itself moves a control, whose signals then raise no event.
bool g_setting = false;

struct Setting {
  Setting() { g_setting = true; }
  ~Setting() { g_setting = false; }
};

}  // namespace

// The GTK signals, handed to the control they belong to.
struct ControlProc {
  static Control* Of(GtkWidget* widget) {
    return static_cast<Control*>(g_object_get_data(G_OBJECT(widget), kControlKey));
  }

  // The control's widget goes into parent's layout at 0,0, shown.
  static bool Attach(Control& control, NativeWindow parent, GtkWidget* widget) {
    GtkWidget* layout = LayoutForParent(parent);
    if (!layout) {
      g_object_ref_sink(widget);
      g_object_unref(widget);
      return false;
    }
    control.hwnd_ = widget;
    g_object_set_data(G_OBJECT(widget), kControlKey, &control);
    g_signal_connect(widget, "destroy", G_CALLBACK(&ControlProc::Destroyed), nullptr);
    // The window keeps the keyboard: keys never stop at a control.
    gtk_widget_set_can_focus(widget, FALSE);
    gtk_layout_put(GTK_LAYOUT(layout), widget, 0, 0);
    gtk_widget_show(widget);
    return true;
  }

  // The first accessible object starts GTK's accessibility bridge, which
  // looks for its bus; named after the first picture, start-up does not wait.
  static void NameForScreenReadersSoon(GtkWidget* widget, const std::string& name) {
    g_object_set_data_full(G_OBJECT(widget), "tk-accessible-name", g_strdup(name.c_str()), g_free);
    g_idle_add_full(G_PRIORITY_LOW, &ControlProc::NameForScreenReaders, g_object_ref(widget), g_object_unref);
  }

  static gboolean NameForScreenReaders(gpointer data) {
    auto* widget = static_cast<GtkWidget*>(data);
    const auto* name = static_cast<const char*>(g_object_get_data(G_OBJECT(widget), "tk-accessible-name"));
    if (!Of(widget)) return G_SOURCE_REMOVE;
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    g_object_set_data(G_OBJECT(widget), "tk-accessible-made", GINT_TO_POINTER(1));
    if (name && accessible) atk_object_set_name(accessible, name);
    return G_SOURCE_REMOVE;
  }

  // The strip's rows are as tall as on Windows; the theme's buttons would
  // want a few pixels more and be cut off at the bottom.
  static void FitRows(GtkWidget* widget) {
    static GtkCssProvider* compact = [] {
      GtkCssProvider* css = gtk_css_provider_new();
      gtk_css_provider_load_from_data(css, "button { min-height: 0; padding-top: 1px; padding-bottom: 1px; }", -1,
                                      nullptr);
      return css;
    }();
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(compact),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }

  static void Destroyed(GtkWidget* widget, gpointer) {
    if (Control* control = Of(widget)) control->Forget();
  }

  static gboolean PanelDraw(GtkWidget* widget, cairo_t* cr, gpointer) {
    auto* panel = static_cast<Panel*>(Of(widget));
    // Lent to the player: its picture stays.
    if (!panel || WidgetIsLent(widget)) return FALSE;
    Form* form = FormOfWidget(widget);
    FillWithColor(cr, panel->parent_color_ && form ? form->GetColor() : panel->color_);
    return FALSE;
  }

  // GTK hands a child's unhandled press on to its parents: a click on a
  // control inside a panel is the control's, never the panel's too.
  static bool OnOwnWindow(GtkWidget* layout, GdkEventButton* event) {
    return event->window == gtk_layout_get_bin_window(GTK_LAYOUT(layout));
  }

  static gboolean PanelPress(GtkWidget* widget, GdkEventButton* event, gpointer) {
    auto* panel = static_cast<Panel*>(Of(widget));
    if (!panel || event->button != 1 || !OnOwnWindow(widget, event)) return FALSE;
    // A double click's second press comes twice; it is not a click of its own.
    if (event->type == GDK_BUTTON_PRESS) panel->pressed_ = true;
    if (event->type == GDK_2BUTTON_PRESS) panel->pressed_ = false;
    return FALSE;
  }

  static gboolean PanelRelease(GtkWidget* widget, GdkEventButton* event, gpointer) {
    auto* panel = static_cast<Panel*>(Of(widget));
    if (!panel || event->button != 1 || !OnOwnWindow(widget, event)) return FALSE;
    const bool click = panel->pressed_;
    panel->pressed_ = false;
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    const bool inside = event->x >= 0 && event->y >= 0 && event->x < width && event->y < height;
    if (click && inside && panel->OnClick) panel->OnClick(panel);
    return FALSE;
  }

  static void ButtonClicked(GtkButton* widget, gpointer) {
    auto* button = static_cast<Button*>(Of(GTK_WIDGET(widget)));
    if (!button || g_setting) return;
    // GTK has already flipped a toggle; as with the system's push-like check
    // box, a click changes nothing by itself: the handler sets the state.
    if (GTK_IS_TOGGLE_BUTTON(widget)) {
      const Setting setting;
      auto* toggle = GTK_TOGGLE_BUTTON(widget);
      gtk_toggle_button_set_active(toggle, !gtk_toggle_button_get_active(toggle));
    }
    if (button->OnClick) button->OnClick(button);
  }

  static void TrackChanged(GtkRange* widget, gpointer) {
    auto* bar = static_cast<TrackBar*>(Of(GTK_WIDGET(widget)));
    if (!bar || g_setting) return;
    // The user moved it: GTK's value is the position now.
    ForgetExactPosition(GTK_WIDGET(widget));
    bar->painted_pixel_ = -1;
    if (bar->tracking_) {
      bar->changed_ = true;
      if (bar->OnChange) bar->OnChange(bar, false);
    } else if (bar->OnChange) {
      bar->OnChange(bar, true);
    }
  }

  static gboolean TrackPress(GtkWidget* widget, GdkEventButton* event, gpointer) {
    auto* bar = static_cast<TrackBar*>(Of(widget));
    if (bar) ShowExactPosition(*bar);
    // A click leaves the keyboard where it was: only Tab puts it on the bar.
    if (bar && !gtk_widget_is_focus(widget)) gtk_widget_set_can_focus(widget, FALSE);
    if (bar && event->button == 1 && event->type == GDK_BUTTON_PRESS) {
      bar->tracking_ = true;
      bar->changed_ = false;
      bar->pressed_at_ = bar->Position();
    }
    return FALSE;
  }

  static gboolean TrackRelease(GtkWidget* widget, GdkEventButton* event, gpointer) {
    if (auto* bar = static_cast<TrackBar*>(Of(widget))) gtk_widget_set_can_focus(widget, bar->TabStop());
    if (event->button != 1) return FALSE;
    // Once GTK has handled the release too: the drag's last move is in.
    g_object_ref(widget);
    g_idle_add_full(G_PRIORITY_HIGH, &ControlProc::TrackFinished, widget, nullptr);
    return FALSE;
  }

  static gboolean TrackFinished(gpointer data) {
    auto* widget = static_cast<GtkWidget*>(data);
    auto* bar = static_cast<TrackBar*>(Of(widget));
    if (bar && bar->tracking_) {
      bar->tracking_ = false;
      const bool changed = bar->changed_ || bar->Position() != bar->pressed_at_;
      bar->changed_ = false;
      if (changed && bar->OnChange) bar->OnChange(bar, true);
    }
    g_object_unref(widget);
    return G_SOURCE_REMOVE;
  }

  // Draws the thumb at the exact position SetPosition held back.
  static void ShowExactPosition(TrackBar& bar) {
    int exact = 0;
    if (!bar.Handle() || !ExactPosition(bar.Handle(), exact)) return;
    ForgetExactPosition(bar.Handle());
    const Setting setting;
    gtk_range_set_value(GTK_RANGE(bar.Handle()), exact);
    bar.painted_pixel_ = bar.ThumbPixel(exact);
  }

  // A key moves the thumb from where it is, not from where it was drawn.
  static gboolean TrackKey(GtkWidget* widget, GdkEventKey*, gpointer) {
    if (auto* bar = static_cast<TrackBar*>(Of(widget))) ShowExactPosition(*bar);
    return FALSE;
  }

  // The wheel belongs to the window (the volume), not to the bar under the pointer.
  static gboolean TrackScroll(GtkWidget* widget, GdkEventScroll* event, gpointer) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    gboolean handled = FALSE;
    if (top) g_signal_emit_by_name(top, "scroll-event", event, &handled);
    return TRUE;
  }
};

Control::~Control() {
  if (!hwnd_) return;
  GtkWidget* widget = hwnd_;
  g_object_set_data(G_OBJECT(widget), kControlKey, nullptr);
  hwnd_ = nullptr;
  gtk_widget_destroy(widget);
}

void Control::Forget() { hwnd_ = nullptr; }

void Control::SetBounds(int left, int top, int width, int height) {
  if (!hwnd_) return;
  GtkWidget* layout = gtk_widget_get_parent(hwnd_);
  if (layout && GTK_IS_LAYOUT(layout)) gtk_layout_move(GTK_LAYOUT(layout), hwnd_, left, top);
  gtk_widget_set_size_request(hwnd_, width > 0 ? width : 0, height > 0 ? height : 0);
}

void Control::SetVisible(bool visible) {
  if (!hwnd_) return;
  if (visible) {
    gtk_widget_show(hwnd_);
  } else {
    gtk_widget_hide(hwnd_);
  }
}

bool Control::Visible() const { return hwnd_ && gtk_widget_get_visible(hwnd_); }

void Control::SetEnabled(bool enabled) {
  if (hwnd_) gtk_widget_set_sensitive(hwnd_, enabled);
}

bool Control::Enabled() const { return hwnd_ && gtk_widget_get_sensitive(hwnd_); }

// GTK's widgets take the theme's font, which already follows the screen's scale.
void Control::SetFont(const Font&) {}

void Control::BringToFront() {
  GdkWindow* window = hwnd_ && gtk_widget_get_has_window(hwnd_) ? gtk_widget_get_window(hwnd_) : nullptr;
  if (window) gdk_window_raise(window);
}

Control* Control::FromHandle(NativeWindow window) { return window ? ControlProc::Of(window) : nullptr; }

void Control::SetAccessibleName(const std::wstring& name) {
  if (hwnd_) ControlProc::NameForScreenReadersSoon(hwnd_, GtkText(name));
}

void Control::SetTabStop(bool on) {
  tab_stop_ = on;
  if (!hwnd_) return;
  gtk_widget_set_can_focus(hwnd_, on);
  // A click leaves the keyboard with the window.
  gtk_widget_set_focus_on_click(hwnd_, FALSE);
  // Tab goes in the order the controls were made, which GTK's own order (by
  // rows, then columns) breaks where a taller control sits higher.
  GtkWidget* parent = gtk_widget_get_parent(hwnd_);
  if (!parent || !GTK_IS_CONTAINER(parent)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(parent));
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(GTK_CONTAINER(parent), children);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(children);
}

bool Control::Focused() const { return hwnd_ && gtk_widget_is_focus(hwnd_); }

void Control::SetFocus() {
  if (hwnd_) gtk_widget_grab_focus(hwnd_);
}

void Control::Notified(unsigned, unsigned) {}

bool Control::PreHandle(unsigned, uintptr_t, intptr_t, intptr_t&) { return false; }

bool Panel::Create(NativeWindow parent, const wchar_t* name) {
  GtkWidget* layout = gtk_layout_new(nullptr, nullptr);
  gtk_widget_set_app_paintable(layout, TRUE);
  gtk_widget_set_name(layout, GtkText(name).c_str());
  ControlProc::NameForScreenReadersSoon(layout, GtkText(name));
  gtk_widget_add_events(layout, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(layout, "draw", G_CALLBACK(&ControlProc::PanelDraw), nullptr);
  g_signal_connect(layout, "button-press-event", G_CALLBACK(&ControlProc::PanelPress), nullptr);
  g_signal_connect(layout, "button-release-event", G_CALLBACK(&ControlProc::PanelRelease), nullptr);
  return ControlProc::Attach(*this, parent, layout);
}

void Panel::SetColor(Color color) {
  color_ = color;
  if (Handle()) gtk_widget_queue_draw(Handle());
}

void Panel::SetParentColor(bool on) {
  parent_color_ = on;
  if (Handle()) gtk_widget_queue_draw(Handle());
}

bool Panel::PreHandle(unsigned, uintptr_t, intptr_t, intptr_t&) { return false; }

bool Button::Create(NativeWindow parent, const std::wstring& caption, bool pushLike) {
  const std::string text = GtkText(caption);
  GtkWidget* button = pushLike ? gtk_toggle_button_new_with_label(text.c_str()) : gtk_button_new_with_label(text.c_str());
  g_signal_connect(button, "clicked", G_CALLBACK(&ControlProc::ButtonClicked), nullptr);
  ControlProc::FitRows(button);
  return ControlProc::Attach(*this, parent, button);
}

std::wstring Button::Caption() const {
  const gchar* label = Handle() ? gtk_button_get_label(GTK_BUTTON(Handle())) : nullptr;
  return label ? lumivo::FileNameFromBytes(label) : std::wstring();
}

void Button::SetCaption(const std::wstring& caption) {
  if (Handle() && Caption() != caption) gtk_button_set_label(GTK_BUTTON(Handle()), GtkText(caption).c_str());
}

bool Button::Checked() const {
  return Handle() && GTK_IS_TOGGLE_BUTTON(Handle()) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(Handle()));
}

void Button::SetChecked(bool checked) {
  if (!Handle() || !GTK_IS_TOGGLE_BUTTON(Handle()) || Checked() == checked) return;
  const Setting setting;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Handle()), checked);
}

void Button::Notified(unsigned, unsigned) {}

bool TrackBar::Create(NativeWindow parent) {
  GtkWidget* scale = NewSpokenScale();
  gtk_scale_set_digits(GTK_SCALE(scale), 0);
  gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
  gtk_range_set_round_digits(GTK_RANGE(scale), 0);
  g_signal_connect(scale, "value-changed", G_CALLBACK(&ControlProc::TrackChanged), nullptr);
  g_signal_connect(scale, "button-press-event", G_CALLBACK(&ControlProc::TrackPress), nullptr);
  g_signal_connect(scale, "button-release-event", G_CALLBACK(&ControlProc::TrackRelease), nullptr);
  g_signal_connect(scale, "scroll-event", G_CALLBACK(&ControlProc::TrackScroll), nullptr);
  g_signal_connect(scale, "key-press-event", G_CALLBACK(&ControlProc::TrackKey), nullptr);
  return ControlProc::Attach(*this, parent, scale);
}

void TrackBar::SetRange(int minimum, int maximum) {
  if (!Handle()) return;
  // GTK's range needs room to move; an empty range is a disabled bar anyway.
  const int upper = maximum > minimum ? maximum : minimum + 1;
  if (Min() == minimum && Max() == upper) return;
  ControlProc::ShowExactPosition(*this);
  const Setting setting;
  gtk_range_set_range(GTK_RANGE(Handle()), minimum, upper);
  painted_pixel_ = -1;
}

int TrackBar::Min() const {
  return Handle() ? static_cast<int>(gtk_adjustment_get_lower(gtk_range_get_adjustment(GTK_RANGE(Handle())))) : 0;
}

int TrackBar::Max() const {
  return Handle() ? static_cast<int>(gtk_adjustment_get_upper(gtk_range_get_adjustment(GTK_RANGE(Handle())))) : 0;
}

int TrackBar::Position() const {
  if (!Handle()) return 0;
  int exact = 0;
  if (ExactPosition(Handle(), exact)) return exact;
  return static_cast<int>(std::lround(gtk_range_get_value(GTK_RANGE(Handle()))));
}

int TrackBar::ThumbPixel(int position) const {
  GdkRectangle trough{};
  gtk_range_get_range_rect(GTK_RANGE(Handle()), &trough);
  int start = 0, end = 0;
  gtk_range_get_slider_range(GTK_RANGE(Handle()), &start, &end);
  const int travel = trough.width - (end - start);
  const int range = Max() - Min();
  if (travel <= 0 || range <= 0) return trough.x;
  return trough.x + static_cast<int>(static_cast<long long>(position - Min()) * travel / range);
}

void TrackBar::SetPosition(int position) {
  if (!Handle() || position == Position()) return;
  // The value is always exact; the thumb is drawn again once it has moved
  // a couple of pixels. Each redraw of the scale costs GTK more than all
  // else a playing second asks of us, and a short clip moves the thumb a
  // pixel every few answers.
  constexpr int kRedrawPixels = 2;
  const int pixel = ThumbPixel(position);
  if (painted_pixel_ >= 0 && pixel - painted_pixel_ < kRedrawPixels && painted_pixel_ - pixel < kRedrawPixels) {
    SetExactPosition(Handle(), position);
    return;
  }
  ForgetExactPosition(Handle());
  const Setting setting;
  gtk_range_set_value(GTK_RANGE(Handle()), position);
  painted_pixel_ = pixel;
}

void TrackBar::SetLineSize(int size) {
  if (!Handle()) return;
  GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(Handle()));
  gtk_adjustment_set_step_increment(adjustment, size > 0 ? size : 1);
}

void TrackBar::SetValueText(const std::wstring& text) {
  if (text == value_text_) return;
  value_text_ = text;
  if (Handle()) SetSpokenText(Handle(), GtkText(text));
}

void TrackBar::SetValueUnit(int positions) {
  if (Handle()) SetSpokenUnit(Handle(), positions);
}

void TrackBar::Notified(unsigned, unsigned) {}

bool TrackBar::PreHandle(unsigned, uintptr_t, intptr_t, intptr_t&) { return false; }

bool Label::Create(NativeWindow parent) {
  GtkWidget* label = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(label), 0.5f);
  return ControlProc::Attach(*this, parent, label);
}

std::wstring Label::Text() const {
  return Handle() ? lumivo::FileNameFromBytes(gtk_label_get_text(GTK_LABEL(Handle()))) : std::wstring();
}

void Label::SetText(const std::wstring& text) {
  if (Handle() && Text() != text) gtk_label_set_text(GTK_LABEL(Handle()), GtkText(text).c_str());
}

int Label::TextWidth(const std::wstring& text) const {
  if (!Handle()) return 0;
  PangoLayout* layout = gtk_widget_create_pango_layout(Handle(), GtkText(text).c_str());
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  g_object_unref(layout);
  return width;
}

Font::~Font() = default;

bool Font::CreateForDpi(int) { return true; }

}  // namespace tk
