/*
 * Closes a kernel handle when its owner replaces or drops it, and hands it on by emptying the
 * source.
 */
#include "KernelHandle.h"

#include <windows.h>

namespace tk {

KernelHandle& KernelHandle::operator=(KernelHandle&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

bool KernelHandle::IsValid() const {
  return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE;
}

void* KernelHandle::Release() {
  void* handle = handle_;
  handle_ = nullptr;
  return handle;
}

void KernelHandle::Reset(void* handle) {
  if (IsValid()) CloseHandle(handle_);
  handle_ = handle;
}

// The pointer leads straight to the field, so it must not outlive this object.
void** KernelHandle::Receive() {
  Reset();
  return &handle_;
}

}  // namespace tk
