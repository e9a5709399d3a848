/*
 * Settles a key by the first test that matches, so the order of the tests is the rule.
 */
#include "FocusKeys.h"

namespace lumivo {

namespace {

constexpr uint16_t kTab = 0x09;
constexpr uint16_t kReturn = 0x0D;
constexpr uint16_t kEscape = 0x1B;
constexpr uint16_t kSpace = 0x20;
constexpr uint16_t kLeft = 0x25;
constexpr uint16_t kDown = 0x28;
constexpr uint16_t kF10 = 0x79;

}  // namespace

KeyRoute RouteKey(FocusKind focused, uint16_t key, bool shift, bool ctrl, bool alt) {
  if (alt && !ctrl) return KeyRoute::kSystem;
  // Ctrl with Alt lands here, not with the system keys.
  if (ctrl || alt) return KeyRoute::kWindow;
  if (key == kF10 && !shift) return KeyRoute::kSystem;
  // Before the shift test, so that Shift+Tab moves the focus too.
  if (key == kTab) return KeyRoute::kMoveFocus;
  if (focused == FocusKind::kNone || shift) return KeyRoute::kWindow;
  if (key == kEscape) return KeyRoute::kReturnFocus;
  // The codes from kLeft to kDown are the four arrows.
  if (focused == FocusKind::kSlider && key >= kLeft && key <= kDown) return KeyRoute::kControl;
  if (focused == FocusKind::kButton && (key == kSpace || key == kReturn)) return KeyRoute::kControl;
  return KeyRoute::kWindow;
}

}  // namespace lumivo
