// Program entry: one window, one event loop; the command line may name a file to open.
#include "Application.h"
#include "Entry.h"
#include "Files.h"
#include "PlayForms.h"
#include "ProductInfo.h"

std::wstring tk::ProgramVersion() { return std::wstring(lumivo::kApplicationTitle) + L" " + lumivo::kVersion; }

int tk::ProgramMain(const std::wstring& file) {
  tk::Application& app = tk::TheApplication();
  app.Initialize();
  // One window per session: a second start hands its file to the first,
  // by its full name, as the first runs in another folder.
  if (app.HandOverToFirst(lumivo::kInstanceName, tk::FullFileName(file))) return 0;
  app.SetMainFormOnTaskBar(true);
  app.SetTitle(lumivo::kApplicationTitle);
  lumivo::TPlayForm form;
  lumivo::PlayForm = &form;
  if (!app.CreateForm(form)) return 1;
  // Through the same door as our own command line: an open under way ignores it.
  app.OnHandOver = [&form](const std::wstring& handed) { form.OpenFromCommandLine(handed); };
  form.OpenFromCommandLine(file);
  app.Run();
  app.OnHandOver = nullptr;
  lumivo::AppDir.clear();
  form.Destroy();
  lumivo::PlayForm = nullptr;
  return 0;
}
