// Fixtures of the toolkit's Wine tests: a form with the player's kind of menu.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "Form.h"
#include "Menu.h"
#include "Pump.h"
#include "WindowRects.h"

namespace toolkit_test {

// File (Open... Ctrl+O, -, Exit), Play (Play P, Full Screen F, -, Forward Right).
struct TestMenu {
  tk::MainMenu bar;
  tk::MenuItem file, open, separator, exit, play, pause, fullscreen, separator2, forward;
  std::vector<std::wstring> clicks;  // captions of the items clicked, in order

  TestMenu() {
    Set(file, L"File", 0);
    Set(open, L"Open...", 0x4000 | 'O');
    Set(separator, L"-", 0);
    Set(exit, L"Exit", 0);
    Set(play, L"Play", 0);
    Set(pause, L"Play", 'P');
    Set(fullscreen, L"Full Screen", 'F');
    Set(separator2, L"-", 0);
    Set(forward, L"Forward", VK_RIGHT);
    bar.Add(&file);
    file.Add(&open);
    file.Add(&separator);
    file.Add(&exit);
    bar.Add(&play);
    play.Add(&pause);
    play.Add(&fullscreen);
    play.Add(&separator2);
    play.Add(&forward);
  }

  void Set(tk::MenuItem& item, const wchar_t* caption, tk::ShortCutValue shortcut) {
    item.SetCaption(caption);
    item.SetShortCut(shortcut);
    item.OnClick = [this](tk::Object* sender) { clicks.push_back(static_cast<tk::MenuItem*>(sender)->Caption()); };
  }
};

// A form made like the player's window: menu attached, 640x360 client, shown.
class FormTest : public testing::Test {
 protected:
  void SetUp() override {
    form.SetCaption(L"toolkit test");
    form.SetMenu(&menu.bar);
    form.OnResize = [this](tk::Object*) { ++resizes; };
    form.OnKeyDown = [this](tk::Object*, uint16_t& key, tk::ShiftState shift) { keys.push_back({key, shift}); };
    ASSERT_TRUE(form.CreateWindowHandle());
    form.SetClientWidth(640);
    form.SetClientHeight(360);
    form.Show();
    winetest::PumpMessages(50);
    resizes = 0;
  }
  void TearDown() override { form.Destroy(); }

  HWND Hwnd() const { return form.Handle(); }
  winetest::Bounds Outer() const { return winetest::OuterBounds(Hwnd()); }
  winetest::Bounds Client() const { return winetest::ClientBounds(Hwnd()); }

  struct Key {
    uint16_t code;
    tk::ShiftState shift;
  };
  TestMenu menu;
  tk::Form form;
  int resizes = 0;
  std::vector<Key> keys;
};

// A FormTest run once for each row of a table of Case, each row named by
// its `name`: INSTANTIATE_TEST_SUITE_P(..., testing::Values(...), RowName()).
template <class Case>
class FormCaseTest : public FormTest, public testing::WithParamInterface<Case> {};

struct RowName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// Holds keys down in this thread's keyboard state, as GetKeyState sees them.
class HeldKeys {
 public:
  explicit HeldKeys(const std::vector<int>& keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    CopyMemory(state, saved_, sizeof(state));
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256];
};

}  // namespace toolkit_test
