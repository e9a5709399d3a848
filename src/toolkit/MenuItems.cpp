/*
 * Keeps the item tree and its properties, and hands changes on to the native menu through
 * UpdateNative and RemoveNative. A setter stores the new value first, because the native side is
 * refreshed from the fields, and does nothing when the value is unchanged. Lookups by command id
 * or shortcut walk the tree from the top-level items down.
 */
#include "Menu.h"

#include <algorithm>

// The menu's bookkeeping, the same on every system; the native side is each system's.
namespace tk {

namespace {

// An item is tested before its sub-items, so the first match in menu order wins when two share a
// shortcut.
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

void MenuItem::SetAccessKey(wchar_t key) {
  if (key == access_key_) return;
  access_key_ = key;
  UpdateNative();
}

void MenuItem::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  UpdateNative();
}

void MenuItem::Remove(MenuItem* item) {
  const auto at = std::find(items_.begin(), items_.end(), item);
  if (at == items_.end()) return;
  // Done before the erase, while the index in items_ still equals the native position.
  if (menu_ && native_popup_) RemoveNative(static_cast<int>(at - items_.begin()));
  items_.erase(at);
  // With the links cleared, later setters on the item leave the old menu alone; its command id
  // stays.
  item->parent_ = nullptr;
  item->menu_ = nullptr;
  item->native_parent_ = nullptr;
  item->native_popup_ = nullptr;
}

void MenuItem::Click() {
  // A copy: the handler may replace OnClick while it runs.
  const auto handler = OnClick;
  if (handler) handler(this);
}

int MenuItem::Position() const {
  const std::vector<MenuItem*>& siblings = parent_ ? parent_->items_ : menu_->items_;
  const auto at = std::find(siblings.begin(), siblings.end(), this);
  return at == siblings.end() ? -1 : static_cast<int>(at - siblings.begin());
}

MenuItem* MainMenu::FindByCommand(unsigned id) const {
  if (id == 0) return nullptr;
  return FindDepthFirst(items_, [id](const MenuItem* item) { return item->command_id_ == id; });
}

MenuItem* MainMenu::FindByShortCut(ShortCutValue value) const {
  // Zero is the value of an item without a shortcut, so it must not match.
  if (value == 0) return nullptr;
  return FindDepthFirst(items_, [value](const MenuItem* item) { return item->ShortCut() == value; });
}

}  // namespace tk
