/*
 * Builds a GtkScale subclass whose accessible object answers value questions from data attached to
 * the widget: a text, a unit and an exact position. The setters store these under string keys, and
 * the ATK callbacks go from accessible to widget and read them back at each question. Values are
 * divided by the unit on the way out to a reader and multiplied by it on the way in. Both types
 * are registered when the first scale is made.
 */
#include "SpokenScale.h"

#include <gtk/gtk-a11y.h>

namespace tk {

namespace {

constexpr char kTextKey[] = "tk-spoken-text";
constexpr char kUnitKey[] = "tk-spoken-unit";
constexpr char kExactKey[] = "tk-exact-position";

struct SpokenScaleAccessible {
  GtkScaleAccessible parent;
};
struct SpokenScaleAccessibleClass {
  GtkScaleAccessibleClass parent_class;
};
struct SpokenScale {
  GtkScale parent;
};
struct SpokenScaleClass {
  GtkScaleClass parent_class;
};

// Null once the widget behind the accessible is gone: a reader may still hold the accessible then,
// so the callbacks that use this check for it.
GtkRange* RangeOf(AtkValue* value) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(value));
  return widget && GTK_IS_RANGE(widget) ? GTK_RANGE(widget) : nullptr;
}

// A scale without a stored unit reads as 0 here and counts as 1, so the divisions by this never
// meet zero.
double UnitOf(GtkRange* range) {
  const int unit = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(range), kUnitKey));
  return unit > 1 ? unit : 1;
}

// Either output may be null. With unit 10, a position of 235 is given as 23.5; a held exact
// position goes before the range's own value. The text is a fresh copy that passes to the caller,
// or null when none is set.
void ValueAndText(AtkValue* value, gdouble* current, gchar** text) {
  GtkRange* range = RangeOf(value);
  if (current && range) {
    // The exact position while the drawn thumb lags it.
    int exact = 0;
    const double position = ExactPosition(GTK_WIDGET(range), exact) ? exact : gtk_range_get_value(range);
    *current = position / UnitOf(range);
  } else if (current) {
    *current = 0;
  }
  if (!text) return;
  const auto* spoken = range ? static_cast<const char*>(g_object_get_data(G_OBJECT(range), kTextKey)) : nullptr;
  *text = spoken && *spoken ? g_strdup(spoken) : nullptr;
}

// The caller frees the result, as OldBound does; null when the widget is gone.
AtkRange* RangeBounds(AtkValue* value) {
  GtkRange* range = RangeOf(value);
  if (!range) return nullptr;
  GtkAdjustment* adjustment = gtk_range_get_adjustment(range);
  const double unit = UnitOf(range);
  return atk_range_new(gtk_adjustment_get_lower(adjustment) / unit, gtk_adjustment_get_upper(adjustment) / unit,
                       nullptr);
}

gdouble Increment(AtkValue* value) {
  GtkRange* range = RangeOf(value);
  return range ? gtk_adjustment_get_minimum_increment(gtk_range_get_adjustment(range)) / UnitOf(range) : 0;
}

// The reverse of the reading: with unit 10, a wanted 23.5 sets position 235. The range itself
// clamps what lies outside its bounds.
void SetValue(AtkValue* value, gdouble wanted) {
  if (GtkRange* range = RangeOf(value)) gtk_range_set_value(range, wanted * UnitOf(range));
}

// The older calls that some readers still use, in the same units.
void OldCurrent(AtkValue* value, GValue* out) {
  gdouble current = 0;
  ValueAndText(value, &current, nullptr);
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, current);
}

// The output is initialized even without a range, so that the caller gets a double, 0, in that
// case too.
void OldBound(AtkValue* value, GValue* out, bool upper) {
  AtkRange* range = RangeBounds(value);
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, range ? (upper ? atk_range_get_upper_limit(range) : atk_range_get_lower_limit(range)) : 0);
  if (range) atk_range_free(range);
}

void ValueInit(gpointer data, gpointer) {
  auto* iface = static_cast<AtkValueIface*>(data);
  iface->get_value_and_text = &ValueAndText;
  iface->get_range = &RangeBounds;
  iface->get_increment = &Increment;
  iface->set_value = &SetValue;
  iface->get_current_value = &OldCurrent;
  iface->get_minimum_value = [](AtkValue* value, GValue* out) { OldBound(value, out, false); };
  iface->get_maximum_value = [](AtkValue* value, GValue* out) { OldBound(value, out, true); };
  iface->get_minimum_increment = [](AtkValue* value, GValue* out) {
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, Increment(value));
  };
}

// The function's static runs the registration once; GType refuses a second type of the same name.
GType SpokenScaleAccessibleType() {
  static GType type = [] {
    const GTypeInfo info{sizeof(SpokenScaleAccessibleClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                         sizeof(SpokenScaleAccessible), 0, nullptr, nullptr};
    const GType made =
        g_type_register_static(GTK_TYPE_SCALE_ACCESSIBLE, "TkSpokenScaleAccessible", &info, GTypeFlags(0));
    const GInterfaceInfo value{&ValueInit, nullptr, nullptr};
    // The parent type has this interface already; adding it again on the derived type puts the
    // functions of ValueInit in place of the inherited ones.
    g_type_add_interface_static(made, ATK_TYPE_VALUE, &value);
    return made;
  }();
  return type;
}

void ScaleClassInit(gpointer klass, gpointer) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), SpokenScaleAccessibleType());
}

GType SpokenScaleType() {
  static GType type = [] {
    const GTypeInfo info{sizeof(SpokenScaleClass), nullptr, nullptr, &ScaleClassInit, nullptr, nullptr,
                         sizeof(SpokenScale), 0, nullptr, nullptr};
    return g_type_register_static(GTK_TYPE_SCALE, "TkSpokenScale", &info, GTypeFlags(0));
  }();
  return type;
}

// Tells readers listening for the value that what they would say changed.
void AnnounceValue(GtkWidget* scale) {
  AtkObject* accessible = gtk_widget_get_accessible(scale);
  if (!accessible || !ATK_IS_VALUE(accessible)) return;
  g_object_notify(G_OBJECT(accessible), "accessible-value");
}

}  // namespace

GtkWidget* NewSpokenScale() {
  // The new adjustment is floating, and the scale takes that reference over, so nothing is
  // released here.
  GtkAdjustment* adjustment = gtk_adjustment_new(0, 0, 1, 1, 10, 0);
  return GTK_WIDGET(
      g_object_new(SpokenScaleType(), "orientation", GTK_ORIENTATION_HORIZONTAL, "adjustment", adjustment, nullptr));
}

void SetSpokenText(GtkWidget* scale, const std::string& text) {
  const auto* before = static_cast<const char*>(g_object_get_data(G_OBJECT(scale), kTextKey));
  // No text and an empty text count as the same, so neither a repeat nor clearing what was never
  // set is announced.
  if (before ? text == before : text.empty()) return;
  g_object_set_data_full(G_OBJECT(scale), kTextKey, g_strdup(text.c_str()), g_free);
  // Only once a reader has asked for the accessible: making it starts the bridge.
  if (g_object_get_data(G_OBJECT(scale), "tk-accessible-made")) AnnounceValue(scale);
}

void SetSpokenUnit(GtkWidget* scale, int positions) {
  g_object_set_data(G_OBJECT(scale), kUnitKey, GINT_TO_POINTER(positions > 1 ? positions : 1));
}

// The number lives in an allocated int, not in the pointer itself, since position 0 would then
// look like none held. Later calls overwrite that int in place; the widget frees it.
void SetExactPosition(GtkWidget* scale, int position) {
  auto* held = static_cast<int*>(g_object_get_data(G_OBJECT(scale), kExactKey));
  if (held) {
    *held = position;
    return;
  }
  held = g_new(int, 1);
  *held = position;
  g_object_set_data_full(G_OBJECT(scale), kExactKey, held, g_free);
}

void ForgetExactPosition(GtkWidget* scale) {
  if (g_object_get_data(G_OBJECT(scale), kExactKey)) g_object_set_data(G_OBJECT(scale), kExactKey, nullptr);
}

// Leaves position untouched when none is held, so the result must be checked before it is used.
bool ExactPosition(GtkWidget* scale, int& position) {
  const auto* held = static_cast<const int*>(g_object_get_data(G_OBJECT(scale), kExactKey));
  if (held) position = *held;
  return held != nullptr;
}

}  // namespace tk
