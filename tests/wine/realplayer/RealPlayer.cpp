/*
 * Drives a copy of mplayer.exe from outside and tells where playback stands by looking at a
 * picture. PlayerFolder sets up the folder the player runs in, and ForeignChildOf finds the window
 * it puts inside ours. ReadPlayPosition sends that window a key, waits for the PNG this produces
 * in the folder, and turns its centre pixel into seconds. Its result therefore holds only for
 * frames of the clock fixture.
 */
#include "RealPlayer.h"

#include <wincodec.h>

#include "Pump.h"
#include "StandInSupport.h"

namespace lumivo::realplayer {

namespace {

// The clock fixture's luma is 16 + 4 per second; the player saves it as
// RGB, scaled from video range (16 to 235) to 0 to 255.
constexpr double kSecondsPerRgbStep = 219.0 / 255.0 / 4.0;

// The centre pixel's red value of a PNG; false while the file is not whole.
bool ReadCentreRed(const std::wstring& png, int& red) {
  IWICImagingFactory* factory = nullptr;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(&factory)))) {
    return false;
  }
  bool ok = false;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT width = 0, height = 0;
  // The chain stops at the first failure, leaving the later pointers null for the releases below.
  // A half-written PNG fails here or at CopyPixels, and the caller simply tries again.
  if (SUCCEEDED(factory->CreateDecoderFromFilename(png.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                   &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) && width > 0 &&
      height > 0 && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                      WICBitmapPaletteTypeCustom))) {
    const WICRect centre = {static_cast<INT>(width / 2), static_cast<INT>(height / 2), 1, 1};
    BYTE pixel[4] = {};
    if (SUCCEEDED(converter->CopyPixels(&centre, 4, 4, pixel))) {
      // Bytes come in the order blue, green, red, alpha, so red is at index 2.
      red = pixel[2];
      ok = true;
    }
  }
  if (converter) converter->Release();
  if (frame) frame->Release();
  if (decoder) decoder->Release();
  factory->Release();
  return ok;
}

int CountShots(const std::wstring& folder) {
  int count = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"shot*.png").c_str(), &found);
  // No match yields the invalid handle, which must not reach FindClose.
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    ++count;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

}  // namespace

PlayerFolder::PlayerFolder() {
  if (temp_.Path().empty()) return;
  const std::wstring dir = temp_.Path() + L"\\";
  if (CopyFileW((testing::BinDir() + L"realplayer\\mplayer.exe").c_str(), (dir + L"mplayer.exe").c_str(), FALSE)) {
    // Set only after the copy worked, so a non-empty dir_ means the player is there.
    dir_ = dir;
  }
}

bool PlayerFolder::WriteConfig(const std::string& text) const {
  if (dir_.empty()) return false;
  const BOOL made = CreateDirectoryW((dir_ + L"mplayer").c_str(), nullptr);
  // An existing folder is fine, so the config can be written again.
  if (!made && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  return temp_.Write(L"mplayer\\config", text);
}

std::wstring Fixture(const std::wstring& name) { return testing::BinDir() + L"fixtures\\" + name; }

namespace {

struct ForeignSearch {
  HWND found;
  DWORD owner;
};

// A named CALLBACK, not a lambda: on 32-bit Windows the system calls it stdcall.
BOOL CALLBACK NoteForeignChild(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<ForeignSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  // TRUE goes on to the next window; FALSE below ends the walk, so the first foreign one is kept.
  if (pid == GetCurrentProcessId()) return TRUE;
  s->found = window;
  s->owner = pid;
  return FALSE;
}

}  // namespace

HWND ForeignChildOf(HWND host, DWORD* owner) {
  ForeignSearch search = {nullptr, 0};
  EnumChildWindows(host, NoteForeignChild, reinterpret_cast<LPARAM>(&search));
  if (owner) *owner = search.owner;
  return search.found;
}

bool ReadPlayPosition(HWND playerWindow, const std::wstring& folder, double& seconds, std::string* why) {
  static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  (void)com;
  // Counted before the key is sent, as the new file's name follows from it: with two shots
  // present, shot0003.png is awaited. Shots must stay in the folder, or the number no longer fits.
  const int before = CountShots(folder);
  wchar_t name[32];
  swprintf(name, 32, L"shot%04d.png", before + 1);
  const std::wstring png = folder + name;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(playerWindow, WM_CHAR, 's', 0x001F0001, SMTO_ABORTIFHUNG, 5000, &result)) {
    if (why) *why = "the player did not take the key (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  int red = -1;
  // The frame is written when the player shows its next one.
  if (!winetest::PumpUntil([&] { return ReadCentreRed(png, red); }, 15000)) {
    if (why) {
      *why = GetFileAttributesW(png.c_str()) == INVALID_FILE_ATTRIBUTES ? "no frame file appeared"
                                                                         : "the frame file could not be read";
      *why += " (" + std::to_string(CountShots(folder)) + " shot files)";
    }
    return false;
  }
  // At 23 s the luma is 108, saved as red 107, which gives 22.97. One step of red is about 0.21 s.
  seconds = red * kSecondsPerRgbStep;
  return true;
}

}  // namespace lumivo::realplayer
