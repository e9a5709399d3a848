#include "Menu.h"

#include <gtk/gtk.h>

#include "AccessKeys.h"
#include "Form.h"
#include "FormParts.h"
#include "KeyCodes.h"
#include "Keys.h"

namespace tk {

namespace {

constexpr char kItemKey[] = "tk-menu-item";

void OnActivate(GtkMenuItem* widget, gpointer) {
  auto* item = static_cast<MenuItem*>(g_object_get_data(G_OBJECT(widget), kItemKey));
  if (!item || item->Count() > 0) return;
  item->Click();
  // A check item shows the item's own state, not GTK's toggle.
  if (GTK_IS_CHECK_MENU_ITEM(widget)) {
    g_signal_handlers_block_by_func(widget, reinterpret_cast<gpointer>(&OnActivate), nullptr);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), item->Checked());
    g_signal_handlers_unblock_by_func(widget, reinterpret_cast<gpointer>(&OnActivate), nullptr);
  }
}

// The shortcut shown beside the caption; the form's key handler acts on it,
// so it works with the menu bar hidden too.
void ShowShortCut(GtkWidget* widget, ShortCutValue value) {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
  if (!label || !GTK_IS_ACCEL_LABEL(label)) return;
  const unsigned keyval = value != 0 ? KeyvalOf(static_cast<uint16_t>(value & 0xFF)) : 0;
  unsigned mods = 0;
  if (value & lumivo::kShiftBit) mods |= GDK_SHIFT_MASK;
  if (value & lumivo::kCtrlBit) mods |= GDK_CONTROL_MASK;
  if (value & lumivo::kAltBit) mods |= GDK_MOD1_MASK;
  gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), keyval, static_cast<GdkModifierType>(mods));
}

// A caption's "&1" access key as GTK writes it ("_1"): "&&" is a plain '&',
// and a '_' of the name is doubled so it shows.
std::string MnemonicText(const std::wstring& caption) {
  std::wstring text;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&') {
      if (i + 1 < caption.size() && caption[i + 1] == L'&') {
        text += L'&';
        ++i;
      } else {
        text += L'_';
      }
    } else if (caption[i] == L'_') {
      text += L"__";
    } else {
      text += caption[i];
    }
  }
  return GtkText(text);
}

GtkWidget* MakeItemWidget(MenuItem* item, bool check) {
  if (item->IsSeparator()) return gtk_separator_menu_item_new();
  const std::string text = MnemonicText(lumivo::CaptionWithAccessKey(item->Caption(), item->AccessKey()));
  GtkWidget* widget = check ? gtk_check_menu_item_new_with_mnemonic(text.c_str())
                            : gtk_menu_item_new_with_mnemonic(text.c_str());
  if (check) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), item->Checked());
  ShowShortCut(widget, item->ShortCut());
  g_object_set_data(G_OBJECT(widget), kItemKey, item);
  g_signal_connect(widget, "activate", G_CALLBACK(&OnActivate), nullptr);
  gtk_widget_show(widget);
  return widget;
}

GtkWidget* NthChild(GtkWidget* shell, int position) {
  if (!shell || position < 0) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
  GtkWidget* found = static_cast<GtkWidget*>(g_list_nth_data(children, static_cast<guint>(position)));
  g_list_free(children);
  return found;
}

}  // namespace

MenuItem::~MenuItem() {
  // The widget outlives a dropped item only as long as its menu: it must not find it.
  if (GtkWidget* widget = menu_ ? NthChild(native_parent_, Position()) : nullptr) {
    g_object_set_data(G_OBJECT(widget), kItemKey, nullptr);
  }
}

void MenuItem::RemoveNative(int position) {
  if (GtkWidget* widget = NthChild(native_popup_, position)) {
    g_object_set_data(G_OBJECT(widget), kItemKey, nullptr);
    gtk_widget_destroy(widget);
  }
}

void MenuItem::Add(MenuItem* item) {
  item->parent_ = this;
  items_.push_back(item);
  if (!menu_ || !native_parent_) return;
  if (!native_popup_) {
    // The first sub-item of a realised item turns it into a drop-down.
    native_popup_ = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(NthChild(native_parent_, Position())), native_popup_);
  }
  menu_->Realise(item, native_popup_);
}

std::wstring MenuItem::NativeText() const { return caption_; }

void MenuItem::UpdateNative() {
  if (!menu_ || !native_parent_) return;
  const int position = Position();
  GtkWidget* widget = NthChild(native_parent_, position);
  if (!widget) return;
  const bool separator = GTK_IS_SEPARATOR_MENU_ITEM(widget);
  // A checked item, or a changed kind, gets a widget of the right kind in place.
  const bool wantCheck = checked_ || GTK_IS_CHECK_MENU_ITEM(widget);
  if (separator != IsSeparator() || wantCheck != static_cast<bool>(GTK_IS_CHECK_MENU_ITEM(widget))) {
    GtkWidget* popup = separator ? nullptr : gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget));
    if (popup) g_object_ref(popup);
    if (popup) gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), nullptr);
    gtk_widget_destroy(widget);
    GtkWidget* fresh = MakeItemWidget(this, wantCheck);
    if (popup) {
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(fresh), popup);
      g_object_unref(popup);
    }
    gtk_menu_shell_insert(GTK_MENU_SHELL(native_parent_), fresh, position);
    return;
  }
  if (separator) return;
  gtk_menu_item_set_use_underline(GTK_MENU_ITEM(widget), TRUE);
  gtk_menu_item_set_label(GTK_MENU_ITEM(widget), MnemonicText(lumivo::CaptionWithAccessKey(caption_, access_key_)).c_str());
  ShowShortCut(widget, shortcut_);
  if (GTK_IS_CHECK_MENU_ITEM(widget)) {
    g_signal_handlers_block_by_func(widget, reinterpret_cast<gpointer>(&OnActivate), nullptr);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), checked_);
    g_signal_handlers_unblock_by_func(widget, reinterpret_cast<gpointer>(&OnActivate), nullptr);
  }
}

MainMenu::~MainMenu() {
  // Items may be gone already (they are not owned): only the native side is ours.
  if (owner_) owner_->MenuGone();
  if (native_) {
    gtk_widget_destroy(native_);
    g_object_unref(native_);
  }
}

void MainMenu::Add(MenuItem* item) {
  item->parent_ = nullptr;
  items_.push_back(item);
  if (native_) Realise(item, native_);
}

NativeMenu MainMenu::Handle() {
  if (!native_) {
    // Ours: taking the bar off a window must not free it.
    native_ = gtk_menu_bar_new();
    g_object_ref_sink(native_);
    for (MenuItem* item : items_) Realise(item, native_);
    gtk_widget_show(native_);
  }
  return native_;
}

void MainMenu::Realise(MenuItem* item, NativeMenu parent) {
  item->menu_ = this;
  item->native_parent_ = parent;
  if (item->command_id_ == 0) item->command_id_ = next_id_++;
  GtkWidget* widget = MakeItemWidget(item, item->checked_);
  gtk_menu_shell_append(GTK_MENU_SHELL(parent), widget);
  if (!item->items_.empty()) {
    item->native_popup_ = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), item->native_popup_);
    for (MenuItem* child : item->items_) Realise(child, item->native_popup_);
  }
}

ShortCutValue QuitShortCut() {
  // Ctrl+Q, as GNOME programs quit.
  return 0x4051;
}

}  // namespace tk
