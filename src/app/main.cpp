// Program entry: one window, one event loop; the first argument names a file to open.
#include "Application.h"
#include "Entry.h"
#include "PlayForms.h"
#include "ProductInfo.h"

int tk::ProgramMain(const std::wstring& firstArgument) {
  tk::Application& app = tk::TheApplication();
  app.Initialize();
  app.SetMainFormOnTaskBar(true);
  app.SetTitle(lumivo::kApplicationTitle);
  lumivo::TPlayForm form;
  lumivo::PlayForm = &form;
  if (!app.CreateForm(form)) return 1;
  form.OpenFromCommandLine(firstArgument);
  app.Run();
  lumivo::AppDir.clear();
  form.Destroy();
  lumivo::PlayForm = nullptr;
  return 0;
}
