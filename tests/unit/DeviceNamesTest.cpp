#include "DeviceNames.h"

#include <gtest/gtest.h>

#include <string>

namespace lumivo {
namespace {

TEST(DeviceNames, DevicesAndPipesAreToldByTheirNames) {
  const struct {
    const wchar_t* name;
    bool device;
  } cases[] = {
      {L"C:\\Clips\\clip.flv", false},
      {L"clip.flv", false},
      {L"\\\\server\\share\\clip.flv", false},
      {L"NUL", true},
      {L"nul", true},
      {L"C:\\Clips\\NUL", true},
      {L"C:\\Clips\\con", true},
      {L"C:\\Clips\\Aux. .", true},
      {L"C:/Clips/prn", true},
      {L"C:NUL", true},
      {L"C:\\Clips\\COM1", true},
      {L"C:\\Clips\\lpt9", true},
      {L"C:\\Clips\\COM0", false},
      {L"C:\\Clips\\COM10", false},
      {L"C:\\Clips\\CONOUT$", true},
      {L"C:\\Clips\\conin$", true},
      {L"C:\\Clips\\CONSOLE.flv", false},
      {L"C:\\Clips\\nulled.flv", false},
      {L"C:\\NUL\\clip.flv", false},
      // Left to the file's own type, which the system tells once opened.
      {L"C:\\Clips\\NUL.flv", false},
      {L"\\\\.\\pipe\\lumivo", true},
      {L"\\\\.\\COM3", true},
      {L"\\\\?\\GLOBALROOT\\Device\\NamedPipe\\x", true},
      {L"\\\\.\\PhysicalDrive0", true},
      {L"\\\\.\\C:", true},
      {L"\\\\.\\C:\\Clips\\clip.flv", false},
      {L"\\\\?\\C:\\Clips\\clip.flv", false},
      {L"\\\\?\\UNC\\server\\share\\clip.flv", false},
      {L"//./pipe/lumivo", true},
      {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDeviceName(c.name), c.device) << std::wstring(c.name).size();
}

}  // namespace
}  // namespace lumivo
