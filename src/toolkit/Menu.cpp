/*
 * Turns a tree of menu items into a Windows menu bar and keeps the two in step. Items can be added
 * and changed before a native menu exists; the first Handle() call walks the tree through Realise,
 * which ties an item to its native menu and gives it a command id. From then on the setters go
 * through UpdateNative, and Add inserts into the native menu at once. Native items are addressed
 * by position, so items_ and the native menu must keep the same order.
 */
#include "Menu.h"

#include <windows.h>

#include <algorithm>

#include "Form.h"
#include "Keys.h"

namespace tk {

namespace {

// The parts of a native item that follow the item's properties.
MENUITEMINFOW LookOf(bool separator, bool checked, std::wstring& text) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_STATE;
  info.fType = separator ? MFT_SEPARATOR : MFT_STRING;
  info.fState = checked ? MFS_CHECKED : MFS_UNCHECKED;
  if (!separator) {
    info.fMask |= MIIM_STRING;
    // Points into the caller's string, so text must stay alive and unchanged until info has been
    // handed to the system.
    info.dwTypeData = &text[0];
  }
  return info;
}

template <typename Match>
MenuItem* FindDepthFirst(MenuItem* item, const Match& match) {
  if (match(item)) return item;
  for (int i = 0; i < item->Count(); ++i) {
    if (MenuItem* found = FindDepthFirst(item->Items(i), match)) return found;
  }
  return nullptr;
}

template <typename Match>
MenuItem* FindDepthFirst(const std::vector<MenuItem*>& items, const Match& match) {
  for (MenuItem* item : items) {
    if (MenuItem* found = FindDepthFirst(item, match)) return found;
  }
  return nullptr;
}

}  // namespace

MenuItem::~MenuItem() = default;

void MenuItem::SetCaption(const std::wstring& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  UpdateNative();
}

void MenuItem::SetShortCut(ShortCutValue value) {
  if (value == shortcut_) return;
  shortcut_ = value;
  UpdateNative();
}

void MenuItem::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  UpdateNative();
}

void MenuItem::Add(MenuItem* item) {
  item->parent_ = this;
  items_.push_back(item);
  // Before realisation the link in items_ is enough: Realise later builds the drop-down from it.
  if (!menu_ || !native_parent_) return;
  if (!native_popup_) {
    // The first sub-item of a realised item turns it into a drop-down.
    native_popup_ = CreatePopupMenu();
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_SUBMENU;
    info.hSubMenu = native_popup_;
    SetMenuItemInfoW(native_parent_, static_cast<UINT>(Position()), TRUE, &info);
  }
  menu_->Realise(item, native_popup_);
}

void MenuItem::Click() {
  // A copy: the handler may replace OnClick while it runs.
  const auto handler = OnClick;
  if (handler) handler(this);
}

// Windows sets what follows the tab in a column of its own: caption "Open" with shortcut text
// "Ctrl+O" gives "Open\tCtrl+O".
std::wstring MenuItem::NativeText() const {
  const std::wstring keys = lumivo::ShortCutText(shortcut_);
  return keys.empty() ? caption_ : caption_ + L"\t" + keys;
}

// A top-level item has no parent_ and is looked up through menu_, so callers check menu_ first.
int MenuItem::Position() const {
  const std::vector<MenuItem*>& siblings = parent_ ? parent_->items_ : menu_->items_;
  const auto at = std::find(siblings.begin(), siblings.end(), this);
  return at == siblings.end() ? -1 : static_cast<int>(at - siblings.begin());
}

void MenuItem::UpdateNative() {
  if (!menu_ || !native_parent_) return;
  const int position = Position();
  if (position < 0) return;
  std::wstring text = NativeText();
  MENUITEMINFOW info = LookOf(IsSeparator(), checked_, text);
  SetMenuItemInfoW(native_parent_, static_cast<UINT>(position), TRUE, &info);
  // Only an item on the bar itself needs a redraw; a drop-down is drawn when it opens.
  if (native_parent_ == menu_->native_ && menu_->owner_ && menu_->owner_->Handle()) {
    DrawMenuBar(menu_->owner_->Handle());
  }
}

MainMenu::~MainMenu() {
  // Items may be gone already (they are not owned): only the native side is ours.
  if (owner_) owner_->MenuGone();
  // DestroyMenu also destroys the attached drop-downs, so no item frees its native_popup_.
  if (native_) DestroyMenu(native_);
}

void MainMenu::Add(MenuItem* item) {
  item->parent_ = nullptr;
  items_.push_back(item);
  if (!native_) return;
  Realise(item, native_);
  if (owner_ && owner_->Handle()) DrawMenuBar(owner_->Handle());
}

NativeMenu MainMenu::Handle() {
  if (!native_) {
    native_ = CreateMenu();
    for (MenuItem* item : items_) Realise(item, native_);
  }
  return native_;
}

void MainMenu::Realise(MenuItem* item, NativeMenu parent) {
  item->menu_ = this;
  item->native_parent_ = parent;
  // Zero means no id yet. Ids are given parent first: from 100, a first item with two plain
  // sub-items takes 100, 101 and 102, and the next top-level item 103.
  if (item->command_id_ == 0) item->command_id_ = next_id_++;
  if (!item->items_.empty()) {
    item->native_popup_ = CreatePopupMenu();
    for (MenuItem* child : item->items_) Realise(child, item->native_popup_);
  }
  std::wstring text = item->NativeText();
  MENUITEMINFOW info = LookOf(item->IsSeparator(), item->checked_, text);
  info.fMask |= MIIM_ID;
  info.wID = item->command_id_;
  if (item->native_popup_) {
    info.fMask |= MIIM_SUBMENU;
    info.hSubMenu = item->native_popup_;
  }
  // Inserting at the current count appends, which matches the push_back in Add and keeps
  // Position() valid as a native position.
  InsertMenuItemW(parent, static_cast<UINT>(GetMenuItemCount(parent)), TRUE, &info);
}

MenuItem* MainMenu::FindByCommand(unsigned id) const {
  // Unrealised items all carry id 0, so a search for it could return an unrelated one.
  if (id == 0) return nullptr;
  return FindDepthFirst(items_, [id](const MenuItem* item) { return item->command_id_ == id; });
}

MenuItem* MainMenu::FindByShortCut(ShortCutValue value) const {
  if (value == 0) return nullptr;
  return FindDepthFirst(items_, [value](const MenuItem* item) { return item->ShortCut() == value; });
}

}  // namespace tk
