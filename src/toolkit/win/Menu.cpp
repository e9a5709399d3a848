#include "Menu.h"

#include <windows.h>

#include "AccessKeys.h"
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
    info.dwTypeData = &text[0];
  }
  return info;
}

}  // namespace

MenuItem::~MenuItem() = default;

void MenuItem::RemoveNative(int position) {
  // Deleting also frees the item's own drop-down, if it has one.
  DeleteMenu(native_popup_, static_cast<UINT>(position), MF_BYPOSITION);
}

void MenuItem::Add(MenuItem* item) {
  item->parent_ = this;
  items_.push_back(item);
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

std::wstring MenuItem::NativeText() const {
  // The access key's letter underlined ("&File"); Alt and it picks the item.
  const std::wstring caption = lumivo::CaptionWithAccessKey(caption_, access_key_);
  const std::wstring keys = lumivo::ShortCutText(shortcut_);
  return keys.empty() ? caption : caption + L"\t" + keys;
}

void MenuItem::UpdateNative() {
  if (!menu_ || !native_parent_) return;
  const int position = Position();
  if (position < 0) return;
  std::wstring text = NativeText();
  MENUITEMINFOW info = LookOf(IsSeparator(), checked_, text);
  SetMenuItemInfoW(native_parent_, static_cast<UINT>(position), TRUE, &info);
  if (native_parent_ == menu_->native_ && menu_->owner_ && menu_->owner_->Handle()) {
    DrawMenuBar(menu_->owner_->Handle());
  }
}

MainMenu::~MainMenu() {
  // Items may be gone already (they are not owned): only the native side is ours.
  if (owner_) owner_->MenuGone();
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
  InsertMenuItemW(parent, static_cast<UINT>(GetMenuItemCount(parent)), TRUE, &info);
}

ShortCutValue QuitShortCut() {
  // Alt+F4 is the window's own.
  return 0;
}

}  // namespace tk
