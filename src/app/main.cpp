// Program entry: one window, one event loop; command-line arguments are ignored.
#include <windows.h>

#include "Application.h"
#include "PlayForms.h"
#include "ProductInfo.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  tk::Application& app = tk::TheApplication();
  app.Initialize();
  app.SetMainFormOnTaskBar(true);
  app.SetTitle(lumivo::kApplicationTitle);
  lumivo::TPlayForm form;
  lumivo::PlayForm = &form;
  if (!app.CreateForm(form)) return 1;
  app.Run();
  lumivo::AppDir.clear();
  form.Destroy();
  lumivo::PlayForm = nullptr;
  return 0;
}
