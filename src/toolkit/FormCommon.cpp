// What a form does the same on every system; the native window is each system's.
#include "Form.h"

namespace tk {

void Form::Destroy() {
  if (!hwnd_ || destroying_) return;
  destroying_ = true;
  if (OnDestroy) OnDestroy(this);
  if (hwnd_) DestroyNative();
  destroying_ = false;
}

void Form::Show() {
  if (!hwnd_ && !CreateWindowHandle()) return;
  if (!shown_before_) {
    shown_before_ = true;
    CentreOnFirstShow();
  }
  ShowNative();
}

void Form::OnCloseRequest() {
  // The window stays until Destroy(), so OnDestroy still finds it.
  if (OnClosed) {
    OnClosed();
  } else {
    Destroy();
  }
}

void Form::SetClientBounds(int left, int top, int width, int height) {
  if (!hwnd_) {
    initial_left_ = left;
    initial_top_ = top;
    initial_client_width_ = width;
    initial_client_height_ = height;
    return;
  }
  MoveForClient(left, top, width, height, true);
}

void Form::SetLeft(int left) { SetOuterBounds(left, Top(), Width(), Height()); }
void Form::SetTop(int top) { SetOuterBounds(Left(), top, Width(), Height()); }
void Form::SetWidth(int width) { SetOuterBounds(Left(), Top(), width, Height()); }
void Form::SetHeight(int height) { SetOuterBounds(Left(), Top(), Width(), height); }

void Form::ClearHandlers() {
  OnCreate = nullptr;
  OnDestroy = nullptr;
  OnClick = nullptr;
  OnResize = nullptr;
  OnKeyDown = nullptr;
  OnDropFiles = nullptr;
  OnAppCommand = nullptr;
  OnMouseWheel = nullptr;
  OnDpiChanged = nullptr;
  OnClosed = nullptr;
}

}  // namespace tk
