// Move-only owner of one kernel handle (process, thread, pipe end, file).
#pragma once

namespace tk {

class KernelHandle {
 public:
  KernelHandle() = default;
  explicit KernelHandle(void* handle) : handle_(handle) {}
  ~KernelHandle() { Close(); }
  KernelHandle(const KernelHandle&) = delete;
  KernelHandle& operator=(const KernelHandle&) = delete;
  KernelHandle(KernelHandle&& other) noexcept : handle_(other.Release()) {}
  KernelHandle& operator=(KernelHandle&& other) noexcept;

  void* Get() const { return handle_; }
  // Null and INVALID_HANDLE_VALUE both mean "none".
  bool IsValid() const;
  explicit operator bool() const { return IsValid(); }
  void* Release();
  void Reset(void* handle = nullptr);
  void Close() { Reset(); }
  // For out-parameters of Win32 calls; closes what it held first.
  void** Receive();

 private:
  void* handle_ = nullptr;
};

}  // namespace tk
