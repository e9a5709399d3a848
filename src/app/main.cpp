// Program entry: one window, one event loop; the first argument names a file to open.
#include <windows.h>

#include "Application.h"
#include "PlayForms.h"
#include "ProductInfo.h"
#include "ProgramArguments.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  tk::Application& app = tk::TheApplication();
  app.Initialize();
  app.SetMainFormOnTaskBar(true);
  app.SetTitle(lumivo::kApplicationTitle);
  lumivo::TPlayForm form;
  lumivo::PlayForm = &form;
  if (!app.CreateForm(form)) return 1;
  // Further arguments are ignored.
  form.OpenFromCommandLine(lumivo::FirstArgument(GetCommandLineW()));
  app.Run();
  lumivo::AppDir.clear();
  form.Destroy();
  lumivo::PlayForm = nullptr;
  return 0;
}
