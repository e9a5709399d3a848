// The application object: the main form, its taskbar button and the event loop.
#include <gtest/gtest.h>
#include <windows.h>

#include "Application.h"
#include "DialogCatcher.h"
#include "FormTestSupport.h"

namespace toolkit_test {
namespace {

// One test only: the application object is one per process.
TEST(Application, MainFormOwnsTheTaskbarButtonAndClosingItEndsRun) {
  tk::Application& app = tk::TheApplication();
  app.Initialize();
  app.SetTitle(L"Lumivo");
  app.SetMainFormOnTaskBar(true);
  static tk::Form main_form;  // the application keeps pointing at it
  tk::Form other;
  int created = 0;
  main_form.OnCreate = [&](tk::Object*) { ++created; };
  ASSERT_TRUE(app.CreateForm(main_form));
  ASSERT_TRUE(app.CreateForm(other));
  EXPECT_EQ(created, 1);
  EXPECT_EQ(app.MainForm(), &main_form);
  EXPECT_NE(GetWindowLongW(main_form.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_EQ(GetWindowLongW(other.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_FALSE(main_form.Visible());

  PostMessageW(main_form.Handle(), WM_CLOSE, 0, 0);
  app.Run();
  EXPECT_TRUE(app.Terminated());
  EXPECT_TRUE(main_form.Visible());  // shown by Run, still there after it
  EXPECT_TRUE(IsWindow(main_form.Handle()));

  // No quit message is left over to end the next modal box at once.
  winetest::DialogCatcher catcher;
  catcher.Expect(winetest::Answer::Ok);
  EXPECT_EQ(MessageBoxW(main_form.Handle(), L"after the loop", L"Lumivo", MB_OK), IDOK);
  EXPECT_EQ(catcher.Boxes().size(), 1u);

  int clicked = 0;
  tk::MenuItem item;
  item.OnClick = [&](tk::Object*) { ++clicked; };
  tk::MainMenu bar;
  bar.Add(&item);
  other.SetMenu(&bar);
  PostMessageW(other.Handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(bar.Handle(), 0), 0), 0);
  app.ProcessMessages();
  EXPECT_EQ(clicked, 1);
  other.Destroy();
  main_form.Destroy();
  main_form.OnCreate = nullptr;
}

}  // namespace
}  // namespace toolkit_test
