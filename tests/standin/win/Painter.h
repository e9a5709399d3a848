// Draws the stand-in's picture into the window it was given with -wid.
#pragma once
#include <windows.h>

#include <string>

#include "PlayState.h"

namespace standin {

// Moving colour bars and a panel that names the stand-in, the file, the
// state and the position. False when nothing could be drawn.
bool PaintTarget(HWND target, const std::wstring& fileName, const PlayState& state);

}  // namespace standin
