// The dialog catcher against plain system boxes, so the toolkit tests can trust it.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "DialogCatcher.h"
#include "WindowRects.h"

namespace winetest {
namespace {

// Resources are looked up in the running program, so this checks the test executable itself and
// needs no window.
TEST(TestProgram, CarriesTheApplicationManifest) { EXPECT_TRUE(HasManifestResource()); }

struct IconCase {
  UINT flag;
  IconKind icon;
};

class MessageBoxIcon : public testing::TestWithParam<IconCase> {};

// Runs once for each flag and icon pair below, with caption and text the same, so only the icon
// may differ between runs.
TEST_P(MessageBoxIcon, IsRecordedWithCaptionTextAndKind) {
  DialogCatcher catcher;
  catcher.Expect(Answer::Ok);
  // The call blocks until the catcher, driven by the box's own message loop, has answered it.
  // Everything is therefore recorded by the time it returns. The line break in the text checks
  // that the message is kept as given.
  const int result = MessageBoxW(nullptr, L"Line one\r\nLine two", L"Some caption", MB_OK | GetParam().flag);
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  const CaughtBox& box = catcher.Boxes()[0];
  EXPECT_EQ(box.kind, BoxKind::MessageBox);
  EXPECT_EQ(box.caption, L"Some caption");
  EXPECT_EQ(box.text, L"Line one\r\nLine two");
  EXPECT_EQ(box.icon, GetParam().icon);
  EXPECT_TRUE(box.expected);
  EXPECT_TRUE(catcher.Problems().empty());
  EXPECT_EQ(catcher.Unused(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Icons, MessageBoxIcon,
                         testing::Values(IconCase{MB_ICONERROR, IconKind::Error},
                                         IconCase{MB_ICONINFORMATION, IconKind::Information},
                                         IconCase{MB_ICONWARNING, IconKind::Warning},
                                         IconCase{0, IconKind::None}));

TEST(DialogCatcher, AnswersBoxesInScriptOrderAndRecordsTheOwner) {
  // The owner is visible too, but its class is STATIC, so the catcher does not take it for a box.
  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  DialogCatcher catcher;
  // Two different answers, so that a swapped or repeated step would show in the return values.
  catcher.Expect(Answer::Cancel);
  catcher.Expect(Answer::Ok);
  EXPECT_EQ(MessageBoxW(owner, L"first", L"A", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBoxW(owner, L"second", L"B", MB_OKCANCEL), IDOK);
  ASSERT_EQ(catcher.Boxes().size(), 2u);
  EXPECT_EQ(catcher.Boxes()[0].text, L"first");
  EXPECT_EQ(catcher.Boxes()[1].text, L"second");
  EXPECT_EQ(catcher.Boxes()[1].owner, owner);
  // This is the state noted while the box was up; asking the owner now would not tell, as the box
  // is gone.
  EXPECT_FALSE(catcher.Boxes()[1].owner_enabled);
  EXPECT_TRUE(catcher.Problems().empty());
  DestroyWindow(owner);
}

TEST(DialogCatcher, CancelsAnUnexpectedBoxAndReportsIt) {
  DialogCatcher catcher;
  // No step is scripted. The box offers both buttons, so IDCANCEL shows that the catcher cancelled
  // it and did not accept it.
  EXPECT_EQ(MessageBoxW(nullptr, L"surprise", L"Oops", MB_OKCANCEL), IDCANCEL);
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_FALSE(catcher.Boxes()[0].expected);
  ASSERT_EQ(catcher.Problems().size(), 1u);
  EXPECT_NE(catcher.Problems()[0].find("unexpected"), std::string::npos);
}

TEST(DialogCatcher, ReportsAnOpenDialogAnswerLeftUnusedByAMessageBox) {
  DialogCatcher catcher;
  catcher.ExpectOpenDialogCancel();
  MessageBoxW(nullptr, L"not a file dialog", L"Kind", MB_OK);
  // The box was cancelled without using up the step meant for an open dialog.
  EXPECT_EQ(catcher.Unused(), 1u);
  ASSERT_EQ(catcher.Problems().size(), 1u);
  EXPECT_NE(catcher.Problems()[0].find("wrong kind"), std::string::npos);
}

// A box that ignores every button: only the watchdog can end it.
INT_PTR CALLBACK StubbornProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST(DialogCatcher, WatchdogEndsABoxThatIgnoresItsAnswer) {
  // A dialog template in memory has to start on a 4-byte boundary and be followed directly by its
  // menu, class and title. Zero in each means no menu, the standard dialog class and no title; the
  // zero item count in the head means no controls.
  struct alignas(4) {
    DLGTEMPLATE head;
    WORD menu, window_class, title;
  } stubborn{};
  stubborn.head.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME;
  stubborn.head.cx = 100;
  stubborn.head.cy = 50;
  // The posted OK is ignored after about 50 ms, so the box stays until 400 ms have passed.
  DialogCatcher catcher(400);
  catcher.Expect(Answer::Ok);
  const uint64_t start = GetTickCount64();
  // 0 is the result the watchdog passes to EndDialog; a dialog that could not be created would
  // give -1.
  EXPECT_EQ(DialogBoxIndirectW(nullptr, &stubborn.head, nullptr, StubbornProc), 0);
  // The limit lies below the default watchdog of 10000 ms, so passing shows that the shorter time
  // was used.
  EXPECT_LT(GetTickCount64() - start, 5000u);
  ASSERT_EQ(catcher.Problems().size(), 1u);
  EXPECT_NE(catcher.Problems()[0].find("watchdog"), std::string::npos);
}

}  // namespace
}  // namespace winetest
