// What lumivo.exe carries: the icon group, the manifest and its version.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "StandInSupport.h"

namespace lumivo {
namespace {
using namespace lumivo::testing;

#pragma pack(push, 2)
// One image's entry in the icon group. Packed to 2 it takes 14 bytes, as in the resource; default
// alignment would pad it to 16 and shift the entries after the first. It ends in the id of an
// RT_ICON resource.
struct IconDirEntry {
  BYTE width, height, colors, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
struct IconDir {
  WORD reserved, type, count;
  // Declared with one entry but followed by count of them in the data, so the size must be checked
  // before indexing further.
  IconDirEntry entries[1];
};
#pragma pack(pop)

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loaded as data: the program's code does not run, but its resources can be found.
    module_ = LoadLibraryExW((BinDir() + L"lumivo.exe").c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }
  // Returns a copy of the resource, or an empty string when it is not found; callers check for
  // that before reading on.
  std::string Bytes(const wchar_t* name, const wchar_t* type) {
    HRSRC found = FindResourceW(module_, name, type);
    if (!found) return std::string();
    const char* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
    return std::string(data, SizeofResource(module_, found));
  }
  HMODULE module_ = nullptr;
};

TEST_F(ResourcesTest, IconGroupHas23ImagesFrom16To256InFourDepths) {
  const std::string group = Bytes(L"MAINICON", RT_GROUP_ICON);
  ASSERT_GE(group.size(), 6u);
  const auto* dir = reinterpret_cast<const IconDir*>(group.data());
  ASSERT_EQ(dir->count, 23);
  // The 6-byte header and 23 entries of 14 bytes make 328 bytes, which the loop below reads.
  ASSERT_GE(group.size(), 6u + 23u * sizeof(IconDirEntry));
  int smallest = 1000, largest = 0;
  bool depths[33] = {};
  for (int i = 0; i < dir->count; ++i) {
    const IconDirEntry& e = dir->entries[i];
    // The width is a single byte and cannot hold 256, which is stored as 0.
    const int side = e.width == 0 ? 256 : e.width;
    smallest = std::min(smallest, side);
    largest = std::max(largest, side);
    // The bound keeps an odd depth from writing past the 33 slots.
    if (e.bitCount <= 32) depths[e.bitCount] = true;
    EXPECT_NE(FindResourceW(module_, MAKEINTRESOURCEW(e.id), RT_ICON), nullptr) << "image " << i;
  }
  EXPECT_EQ(smallest, 16);
  EXPECT_EQ(largest, 256);
  EXPECT_TRUE(depths[1] && depths[4] && depths[8] && depths[32]);
}

// What an image of the icon shows once the system has loaded it at its own
// size: drawn over white, the corner stays white (transparent), the disc is
// blue and the triangle white. The large images are PNG, the small bitmaps.
TEST_F(ResourcesTest, EveryTrueColourImageLoadsAtItsSizeAndShowsThePicture) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  for (int side : {16, 20, 24, 32, 40, 48, 64, 96, 128, 256}) {
    SCOPED_TRACE(side);
    HICON icon = static_cast<HICON>(LoadImageW(module_, L"MAINICON", IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap = {};
    // An icon without a colour bitmap has just the mask. GetIconInfo hands both bitmaps to the
    // caller, so they are deleted below.
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, side);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = side;
    // A negative height puts the top row first in memory, so y in pixel counts down from the top.
    format.bmiHeader.biHeight = -side;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(canvas, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all = {0, 0, side, side};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, side, side, 0, nullptr, DI_NORMAL));
    // GDI may batch its drawing, so it is flushed before the bits are read directly.
    GdiFlush();
    // Takes fractions of the side, so the same spots serve at each size: at 16, (0.5, 0.1) is
    // column 8 of row 1, index 24. The mask drops the top byte, which is not colour.
    const auto pixel = [&](double x, double y) {
      return static_cast<const DWORD*>(bits)[static_cast<int>(y * side) * side + static_cast<int>(x * side)] &
             0xFFFFFF;
    };
    EXPECT_EQ(pixel(0.03, 0.03), 0xFFFFFFu) << "corner";
    const DWORD disc = pixel(0.5, 0.1);
    // Blue is the low byte and red the third, so blue must lead red by more than 60; the exact
    // shade may vary with scaling.
    EXPECT_GT(disc & 0xFF, ((disc >> 16) & 0xFF) + 60) << "disc is blue: " << std::hex << disc;
    EXPECT_EQ(pixel(0.52, 0.5), 0xFFFFFFu) << "triangle";
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(canvas);
    DestroyIcon(icon);
  }
  DeleteDC(dc);
}

TEST_F(ResourcesTest, ManifestAsksForCommonControls6AndNoElevation) {
  const std::string manifest = Bytes(MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_FALSE(manifest.empty());
  for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                           "level=\"asInvoker\"", "uiAccess=\"false\"", "type=\"win32\""}) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

TEST_F(ResourcesTest, VersionResourceNamesTheProduct) {
  const std::string version = Bytes(MAKEINTRESOURCEW(1), RT_VERSION);
  ASSERT_FALSE(version.empty());
  const std::wstring product(L"Lumivo");
  // Version strings are stored as UTF-16, so the name is searched for as its 12 raw bytes, without
  // a terminator.
  const std::string wide(reinterpret_cast<const char*>(product.data()), product.size() * sizeof(wchar_t));
  EXPECT_NE(version.find(wide), std::string::npos);
}

}  // namespace
}  // namespace lumivo
