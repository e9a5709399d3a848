// Colours as 32-bit values: RGB with red in the low byte, or a reference to a
// system colour (top bit set, system colour index in the low byte).
#pragma once
#include <cstdint>

namespace tk {

using Color = uint32_t;

inline constexpr Color kSystemColorFlag = 0x80000000u;
inline constexpr Color clBlack = 0x000000;
inline constexpr Color clBtnFace = kSystemColorFlag | 15;  // COLOR_BTNFACE

inline constexpr bool IsSystemColor(Color c) { return (c & kSystemColorFlag) != 0; }
// Resolves a system colour reference to its current RGB value.
Color ColorToRGB(Color c);

}  // namespace tk
