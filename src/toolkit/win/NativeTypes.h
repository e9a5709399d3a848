// Native handle types without pulling windows.h into every header.
#pragma once

struct HWND__;
struct HMENU__;
using NativeWindow = HWND__*;
using NativeMenu = HMENU__*;
