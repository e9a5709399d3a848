// Ownership of kernel handles.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>

#include "KernelHandle.h"

namespace toolkit_test {
namespace {

// Checks who closes a kernel handle as it passes through tk::KernelHandle by reset, move, release
// and Receive. The tests keep the raw values and ask IsOpen about them afterwards; it requests the
// handle's flags, which fails once the handle is closed.
bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != FALSE;
}

TEST(KernelHandle, NullAndInvalidValueAreNone) {
  EXPECT_FALSE(tk::KernelHandle().IsValid());
  tk::KernelHandle invalid(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(invalid.IsValid());
  EXPECT_FALSE(static_cast<bool>(invalid));
}

TEST(KernelHandle, ClosesOnResetAndDestructionButNotAfterRelease) {
  HANDLE first = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE second = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE kept = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  {
    tk::KernelHandle owner(first);
    EXPECT_TRUE(owner.IsValid());
    owner.Reset(second);
    EXPECT_FALSE(IsOpen(first));
    EXPECT_EQ(owner.Get(), second);

    tk::KernelHandle moved(std::move(owner));
    EXPECT_FALSE(owner.IsValid());
    EXPECT_EQ(moved.Get(), second);

    tk::KernelHandle releasing(kept);
    EXPECT_EQ(releasing.Release(), kept);
    // The handle survives the move, and only the end of the block closes it, through the new
    // owner.
    EXPECT_TRUE(IsOpen(second));
  }
  EXPECT_FALSE(IsOpen(second));
  EXPECT_TRUE(IsOpen(kept));
  // Release gave ownership back, so the test closes this one itself.
  CloseHandle(kept);
}

TEST(KernelHandle, ReceiveClosesTheOldHandleAndTakesTheNewOne) {
  HANDLE old = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  tk::KernelHandle owner(old);
  HANDLE read_end = nullptr;
  HANDLE* write_end = reinterpret_cast<HANDLE*>(owner.Receive());
  // Checked before the pipe is made, since a new handle may reuse the value of a closed one.
  EXPECT_FALSE(IsOpen(old));
  ASSERT_TRUE(CreatePipe(&read_end, write_end, nullptr, 0));
  EXPECT_TRUE(owner.IsValid());
  EXPECT_TRUE(IsOpen(owner.Get()));
  CloseHandle(read_end);
}

}  // namespace
}  // namespace toolkit_test
