// GDK key values and the virtual-key codes the program's shortcuts and key
// handlers speak (toolkit-internal).
#pragma once
#include <cstdint>

namespace tk {

// 0 for a key the program has no code for.
uint16_t VirtualKeyOf(unsigned keyval);
// The key value a menu shows for a code; 0 for none.
unsigned KeyvalOf(uint16_t virtualKey);

}  // namespace tk
