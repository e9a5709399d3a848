// Main menu of nested items, realised as a native menu bar.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "NativeTypes.h"
#include "Object.h"

namespace tk {

using ShortCutValue = uint16_t;
class Form;

// The system's own key for quitting a program, for a menu's Exit item: Ctrl+Q
// on a Linux desktop; none on Windows, where Alt+F4 closes any window.
ShortCutValue QuitShortCut();
class MainMenu;

class MenuItem : public Object {
 public:
  MenuItem() = default;
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;
  ~MenuItem() override;

  // A caption of "-" makes the item a separator.
  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption);
  ShortCutValue ShortCut() const { return shortcut_; }
  void SetShortCut(ShortCutValue value);
  // The letter of the caption that Alt opens or picks it with, underlined
  // in the menu; 0 for none. The caption itself stays as set.
  wchar_t AccessKey() const { return access_key_; }
  void SetAccessKey(wchar_t key);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t tag) { tag_ = tag; }
  bool IsSeparator() const { return caption_ == L"-"; }

  // Sub-items are not owned; they live as long as the menu.
  void Add(MenuItem* item);
  // The sub-item taken off this item's drop-down; it may be added again.
  void Remove(MenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  MenuItem* Items(int index) const { return items_[static_cast<size_t>(index)]; }
  MenuItem* Parent() const { return parent_; }

  // Runs OnClick with this item as sender.
  void Click();
  std::function<void(Object* sender)> OnClick;

 private:
  friend class MainMenu;
  void UpdateNative();
  // The native item at position of this item's drop-down gone.
  void RemoveNative(int position);
  std::wstring NativeText() const;
  // Place among the siblings, which is also the place in the native menu.
  int Position() const;

  std::wstring caption_;
  ShortCutValue shortcut_ = 0;
  wchar_t access_key_ = 0;
  bool checked_ = false;
  int32_t tag_ = 0;
  std::vector<MenuItem*> items_;
  MenuItem* parent_ = nullptr;
  MainMenu* menu_ = nullptr;
  NativeMenu native_parent_ = nullptr;  // the native menu that shows this item
  NativeMenu native_popup_ = nullptr;   // this item's own drop-down, if it has items
  unsigned command_id_ = 0;
};

// Owns its native menu: a window it is attached to never destroys it, and
// destroying the MainMenu first takes it off that window. Items may be
// destroyed before the menu, but not used after it.
class MainMenu : public Object {
 public:
  MainMenu() = default;
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;
  ~MainMenu() override;

  // Top-level items, not owned.
  void Add(MenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  MenuItem* Items(int index) const { return items_[static_cast<size_t>(index)]; }

  // Builds the native menu bar on first use; the same handle is kept.
  NativeMenu Handle();
  // The item a WM_COMMAND id belongs to, or null.
  MenuItem* FindByCommand(unsigned id) const;
  // The first item, depth first in menu order, whose shortcut equals value.
  MenuItem* FindByShortCut(ShortCutValue value) const;

 private:
  friend class Form;      // attaching and detaching set the owner
  friend class MenuItem;  // a changed bar item redraws the owner's bar
  void Realise(MenuItem* item, NativeMenu parent);
  std::vector<MenuItem*> items_;
  NativeMenu native_ = nullptr;
  unsigned next_id_ = 100;
  Form* owner_ = nullptr;  // the form the bar is attached to, if any
};

}  // namespace tk
