// The error dialog and the open-file dialog, answered by the dialog catcher.
#include <gtest/gtest.h>
#include <windows.h>

#include "Application.h"
#include "DialogCatcher.h"
#include "DialogFilter.h"
#include "Dialogs.h"
#include "FormTestSupport.h"
#include "TempDir.h"

namespace toolkit_test {
namespace {

using winetest::Answer;
using winetest::BoxKind;
using winetest::DialogCatcher;
using winetest::IconKind;

// The dialog's file type list; the shown filter is read back from the caught box through this id.
constexpr int kFilterList = 0x470;  // cmb1
// A description and its patterns, parted by a bar. The trailing semicolon leaves an empty last
// pattern, which must not reach the native list.
const wchar_t kFilter[] = L"Flash Video File (*.f4v,*.flv)|*.f4v;*.flv;";

TEST_F(FormTest, ErrorDialogIsATaskDialogWithTheApplicationTitleOwnedByTheActiveWindow) {
  tk::TheApplication().SetTitle(L"Lumivo");
  // Tests running beside this one may have taken the activation away.
  SetActiveWindow(Hwnd());
  // The error dialog is given no owner and is expected to pick the active window, so the owner
  // check below means nothing unless this holds.
  ASSERT_EQ(GetActiveWindow(), Hwnd());
  DialogCatcher catcher;
  // The answer is queued first because the dialog is modal: the call does not return until
  // something closes the box.
  catcher.Expect(Answer::Ok);
  tk::ShowErrorDialog(L"Cannot find mplayer.exe in this folder.");
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  const winetest::CaughtBox& box = catcher.Boxes()[0];
  EXPECT_EQ(box.kind, BoxKind::TaskDialog);
  EXPECT_EQ(box.caption, L"Lumivo");
  EXPECT_EQ(box.text, L"Cannot find mplayer.exe in this folder.");
  EXPECT_EQ(box.icon, IconKind::Error);
  EXPECT_EQ(box.owner, Hwnd());
  EXPECT_FALSE(box.owner_enabled);
  EXPECT_TRUE(catcher.Problems().empty());
  EXPECT_TRUE(IsWindowEnabled(Hwnd()));  // modal only while it was open
}

class OpenDialogTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_FALSE(dir.Path().empty());
    // Has an extension other than DefaultExt, so picking it also shows that .f4v is not put in
    // place of .flv or added after it.
    ASSERT_TRUE(dir.Write(L"clip.flv", "FLV"));
    dialog.DefaultExt = L".f4v";
    dialog.Filter = kFilter;
  }
  winetest::TempDir dir;
  tk::OpenDialog dialog;
};

TEST_F(OpenDialogTest, ReturnsTheChosenFileAndShowsTheFilter) {
  DialogCatcher catcher;
  catcher.ExpectOpenDialog(dir.File(L"clip.flv"));
  EXPECT_TRUE(dialog.Execute(Hwnd()));
  EXPECT_EQ(dialog.FileName, dir.File(L"clip.flv"));
  ASSERT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_EQ(catcher.Boxes()[0].kind, BoxKind::OpenDialog);
  EXPECT_EQ(catcher.Boxes()[0].owner, Hwnd());
  EXPECT_FALSE(catcher.Boxes()[0].owner_enabled);
  // Only the part before the bar is shown; the patterns after it stay out of the list.
  EXPECT_EQ(catcher.Boxes()[0].ControlText(kFilterList), L"Flash Video File (*.f4v,*.flv)");
  EXPECT_TRUE(catcher.Problems().empty());
}

TEST_F(OpenDialogTest, ReturnsATypedNameAsTypedOrWithTheExtensionWhenThatFileExists) {
  // Of the two typed names only this one has a file once .f4v is added. So "other" comes back as
  // other.f4v, while "missing" comes back without the extension.
  ASSERT_TRUE(dir.Write(L"other.f4v", "F4V"));
  const struct {
    const wchar_t* typed;
    const wchar_t* returned;
  } cases[] = {
      {L"missing", L"missing"},
      {L"other", L"other.f4v"},
  };
  for (const auto& c : cases) {
    // A new catcher for each row, so that no expected answer or recorded problem carries over.
    DialogCatcher catcher;
    catcher.ExpectOpenDialog(dir.File(c.typed));
    EXPECT_TRUE(dialog.Execute(Hwnd())) << "typed: " << c.typed;
    EXPECT_EQ(dialog.FileName, dir.File(c.returned));
    EXPECT_TRUE(catcher.Problems().empty()) << "typed: " << c.typed;
  }
}

TEST_F(OpenDialogTest, CancelReturnsFalseAndKeepsTheFileName) {
  // Set beforehand so that a cancelled dialog that cleared or replaced the name would be noticed.
  dialog.FileName = L"before";
  DialogCatcher catcher;
  catcher.ExpectOpenDialogCancel();
  EXPECT_FALSE(dialog.Execute(Hwnd()));
  EXPECT_EQ(dialog.FileName, L"before");
  EXPECT_EQ(catcher.Boxes().size(), 1u);
  EXPECT_TRUE(catcher.Problems().empty());
}

struct FilterCase {
  const wchar_t* filter;
  // A string object and not a pointer, because the list holds NULs inside it and a plain pointer
  // comparison would stop at the first.
  std::wstring native;
};

TEST(OpenDialogFilter, BecomesADoubleNulTerminatedListWithoutEmptyPatterns) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NULs. In the third row ";;*.*;" splits into four patterns,
  // three of them empty, so only *.* is left. An empty filter gives an empty string with no
  // terminators at all.
  const FilterCase cases[] = {
      {kFilter, L"Flash Video File (*.f4v,*.flv)\0*.f4v;*.flv\0\0"s},
      {L"A|*.a|B|*.b;*.c", L"A\0*.a\0B\0*.b;*.c\0\0"s},
      {L"All|;;*.*;", L"All\0*.*\0\0"s},
      {L"", L""s},
  };
  for (const FilterCase& c : cases) EXPECT_EQ(tk::NativeFilter(c.filter), c.native) << "filter: " << c.filter;
}

}  // namespace
}  // namespace toolkit_test
