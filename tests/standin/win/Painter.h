// Draws the stand-in's picture into a window.
#pragma once
#include <windows.h>

#include <string>

#include "PlayState.h"

namespace standin {

// Moving colour bars and a panel that names the stand-in, the file, the
// state and the position. overChildren draws across the window's child
// windows too. False when nothing could be drawn.
bool PaintTarget(HWND target, const std::wstring& fileName, const PlayState& state, bool overChildren = false);

}  // namespace standin
