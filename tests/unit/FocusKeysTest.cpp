/*
 * Checks where RouteKey sends a key press: to the focused control, to a focus change, to the
 * system's menu handling or to the window's own shortcuts. The answer depends on what has the
 * focus and on the modifiers held. The table has plain keys for each kind of focus first, then the
 * combinations with modifiers, then the menu keys. Each row stands alone, as the call gets its
 * whole state in its arguments.
 */
#include "FocusKeys.h"

#include <gtest/gtest.h>

namespace lumivo {
namespace {

// These are Windows virtual-key codes; a letter's code is its capital in ASCII, so 'P' also stands
// for a p typed without Shift.
constexpr uint16_t kTab = 0x09, kReturn = 0x0D, kEscape = 0x1B, kSpace = 0x20, kHome = 0x24, kLeft = 0x25,
                   kUp = 0x26, kRight = 0x27, kDown = 0x28, kPageDown = 0x22, kF10 = 0x79, kP = 'P', kM = 'M',
                   kF = 'F';

// Several rules overlap, and the rows settle which one wins. Ctrl outweighs Alt: Ctrl+Alt+Tab goes
// to the window, though Alt without Ctrl goes to the system, even with Shift. Shift alone keeps
// Tab moving the focus, but takes a slider's arrow away from it and sends F10 to the window.
// Escape gives the focus back only when a control has it; otherwise the window gets it.
TEST(RouteKey, EachKeyGoesWhereItBelongs) {
  const struct {
    FocusKind focused;
    uint16_t key;
    bool shift, ctrl, alt;
    KeyRoute route;
  } cases[] = {
      // Nothing focused: Tab enters the controls, all else is the window's.
      {FocusKind::kNone, kTab, false, false, false, KeyRoute::kMoveFocus},
      {FocusKind::kNone, kTab, true, false, false, KeyRoute::kMoveFocus},
      {FocusKind::kNone, kLeft, false, false, false, KeyRoute::kWindow},
      {FocusKind::kNone, kSpace, false, false, false, KeyRoute::kWindow},
      {FocusKind::kNone, kEscape, false, false, false, KeyRoute::kWindow},
      // A slider takes its arrows, and only them.
      {FocusKind::kSlider, kLeft, false, false, false, KeyRoute::kControl},
      {FocusKind::kSlider, kRight, false, false, false, KeyRoute::kControl},
      {FocusKind::kSlider, kUp, false, false, false, KeyRoute::kControl},
      {FocusKind::kSlider, kDown, false, false, false, KeyRoute::kControl},
      {FocusKind::kSlider, kHome, false, false, false, KeyRoute::kWindow},
      {FocusKind::kSlider, kPageDown, false, false, false, KeyRoute::kWindow},
      {FocusKind::kSlider, kSpace, false, false, false, KeyRoute::kWindow},
      {FocusKind::kSlider, kP, false, false, false, KeyRoute::kWindow},
      {FocusKind::kSlider, kM, false, false, false, KeyRoute::kWindow},
      {FocusKind::kSlider, kF, false, false, false, KeyRoute::kWindow},
      {FocusKind::kSlider, kTab, false, false, false, KeyRoute::kMoveFocus},
      {FocusKind::kSlider, kTab, true, false, false, KeyRoute::kMoveFocus},
      {FocusKind::kSlider, kEscape, false, false, false, KeyRoute::kReturnFocus},
      // A button takes Space and Return.
      {FocusKind::kButton, kSpace, false, false, false, KeyRoute::kControl},
      {FocusKind::kButton, kReturn, false, false, false, KeyRoute::kControl},
      {FocusKind::kButton, kLeft, false, false, false, KeyRoute::kWindow},
      {FocusKind::kButton, kUp, false, false, false, KeyRoute::kWindow},
      {FocusKind::kButton, kP, false, false, false, KeyRoute::kWindow},
      {FocusKind::kButton, kEscape, false, false, false, KeyRoute::kReturnFocus},
      // With a modifier every key is a shortcut of the window's (Ctrl+O, Alt+F).
      {FocusKind::kSlider, kLeft, false, true, false, KeyRoute::kWindow},
      {FocusKind::kSlider, kLeft, false, false, true, KeyRoute::kSystem},
      {FocusKind::kSlider, kLeft, true, false, false, KeyRoute::kWindow},
      {FocusKind::kButton, kSpace, false, true, false, KeyRoute::kWindow},
      {FocusKind::kButton, kTab, false, true, false, KeyRoute::kWindow},
      {FocusKind::kNone, kTab, false, true, true, KeyRoute::kWindow},
      // Alt with a key opens a menu by its access key; F10 the menu bar.
      {FocusKind::kNone, kF, false, false, true, KeyRoute::kSystem},
      {FocusKind::kButton, kP, true, false, true, KeyRoute::kSystem},
      {FocusKind::kNone, kF10, false, false, false, KeyRoute::kSystem},
      {FocusKind::kSlider, kF10, false, false, false, KeyRoute::kSystem},
      {FocusKind::kNone, kF10, true, false, false, KeyRoute::kWindow},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RouteKey(c.focused, c.key, c.shift, c.ctrl, c.alt), c.route)
        << "kind " << static_cast<int>(c.focused) << " key " << c.key << " shift " << c.shift << " ctrl " << c.ctrl
        << " alt " << c.alt;
  }
}

}  // namespace
}  // namespace lumivo
