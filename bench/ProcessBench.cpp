/*
 * Measures lumivo.exe from outside, as a process and as a file, against small reference programs
 * in the same folder. ProcessFigures starts the three programs in turn through StartAndClose,
 * collects times and idle memory, and compares the medians. File sizes and the icon's share are
 * then read from disk without running anything. One failed start gives up the whole group with a
 * single failed row, while a failed size or icon figure costs only its own row.
 */
#include <cstdio>
#include <cstring>

#include "Benches.h"

namespace bench {
namespace {

constexpr int kRuns = 10;
// The bound's text in FileSizeFigure spells this limit out as 256 KiB, so the two have to change
// together.
constexpr double kMostBytes = 256 * 1024;

struct Start {
  bool ok = false;
  double ms = 0;
  size_t idleBytes = 0;
};

// From CreateProcess to the program's window being visible; then its
// private memory after half a second of idling; then it is closed.
Start StartAndClose(const std::wstring& exe, const wchar_t* className) {
  Start start;
  // The quotes keep a path with spaces together as the program's name.
  std::wstring command = L"\"" + exe + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  const double begin = NowMs();
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, BinDir().c_str(), &startup,
                      &info)) {
    return start;
  }
  HWND window = nullptr;
  // The lambda leaves the window it found in the outer variable, which the close below needs. The
  // time is taken right after the wait and means something only when ok is true.
  start.ok = PumpUntil([&] { return (window = FindWindowOf(info.dwProcessId, className)) != nullptr; }, 20000, kPollMs);
  start.ms = NowMs() - begin;
  if (start.ok) {
    // The condition is never true, so this pumps messages for the full 500 ms and lets start-up
    // work settle before memory is read.
    PumpUntil([] { return false; }, 500, kPollMs);
    start.idleBytes = PrivateBytesOf(info.hProcess);
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  // A program that ignores WM_CLOSE, or whose window never came and so was sent none, is ended by
  // force after 10 seconds. Otherwise it would still be running during the next start.
  if (WaitForSingleObject(info.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return start;
}

Figure FileSizeFigure(const std::string& what, const std::wstring& exe, double bare) {
  const double size = FileSize(exe);
  // FileSize gives 0 for a file it cannot find, so 0 is reported as a missing file and not as one
  // that holds the bound.
  if (size == 0) return Failed(what, "no file");
  const bool held = size <= kMostBytes;
  return {what, Bytes(size), "bare_window.exe: " + Bytes(bare), Times(size / bare),
          std::string("at most 256 KiB: ") + (held ? "held" : "NOT HELD"), !held};
}

#pragma pack(push, 2)
// One entry of the icon group as it lies in the resource: 4 + 2 * 2 + 4 + 2 = 14 bytes. With
// default packing the struct would take 16, and each entry after the first would be read from the
// wrong place.
struct IconEntry {
  BYTE width, height, colors, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// What the icon group in lumivo.exe costs, by kind of image.
Figure IconFigure(const std::wstring& exe) {
  const char* what = "lumivo.exe's icon: 23 images, 16 to 256 px, in 1, 4, 8 and 32 bits per pixel";
  // Loaded as data, the file gives up its resources without any of its code running, so a 32-bit
  // or 64-bit image would do.
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return Failed(what, "cannot read lumivo.exe");
  HRSRC group = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  const BYTE* dir = group ? static_cast<const BYTE*>(LockResource(LoadResource(module, group))) : nullptr;
  // The group starts with three WORDs, the last of them the image count, so entries begin at byte
  // 6: the first at 6, the second at 20. Without a group the count is 0 and the check below
  // reports it.
  const WORD count = dir ? *reinterpret_cast<const WORD*>(dir + 4) : 0;
  // 32 bpp bitmaps, 32 bpp PNG, 8, 4 and 1 bpp.
  double kinds[5] = {};
  double total = 0;
  for (WORD i = 0; i < count; ++i) {
    IconEntry entry;
    std::memcpy(&entry, dir + 6 + i * sizeof(IconEntry), sizeof entry);
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3));  // RT_ICON
    if (!image) continue;
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
    const double bytes = SizeofResource(module, image);
    const bool png = bytes >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
    // The result indexes kinds in the order given above. A depth other than 32, 8 or 4 lands in
    // the 1 bpp slot.
    const int kind = entry.bitCount == 32 ? (png ? 1 : 0) : entry.bitCount == 8 ? 2 : entry.bitCount == 4 ? 3 : 4;
    kinds[kind] += bytes;
    // The total also counts each image's 14-byte entry, which the kinds leave out, so the kinds
    // add up to slightly less: 23 * 14 = 322 bytes for a full group.
    total += bytes + sizeof(IconEntry);
  }
  // The data pointers end with the module; from here on only copied numbers are used.
  FreeLibrary(module);
  if (count != 23) return Failed(what, "the group holds " + std::to_string(count) + " images");
  char text[256];
  std::snprintf(text, sizeof text,
                "%s: 32 bpp 16-48 px bitmaps %.1f, 32 bpp 64-256 px PNG %.1f, 8 bpp %.1f, 4 bpp %.1f, 1 bpp %.1f KiB",
                Bytes(total).c_str(), kinds[0] / 1024, kinds[1] / 1024, kinds[2] / 1024, kinds[3] / 1024,
                kinds[4] / 1024);
  return {what, text, "lumivo.exe: " + Bytes(FileSize(exe)), Percent(total / FileSize(exe)), "", false};
}

}  // namespace

std::vector<Figure> ProcessFigures(const std::wstring& lumivo32) {
  const std::wstring lumivo = BinDir() + L"lumivo.exe";
  const std::wstring bare = BinDir() + L"bare_window.exe";
  const std::wstring controls = BinDir() + L"bare_controls.exe";
  std::vector<double> lumivoMs, bareMs, lumivoBytes, bareBytes, controlsBytes;
  // Taken in turns, after one unmeasured start of each.
  for (int i = 0; i <= kRuns; ++i) {
    const Start l = StartAndClose(lumivo, L"LumivoForm");
    const Start b = StartAndClose(bare, L"BareWindow");
    const Start c = StartAndClose(controls, L"BareWindow");
    if (!l.ok || !b.ok || !c.ok) return {Failed("Start-up", "no window")};
    // Round 0 is the unmeasured one, so eleven rounds leave ten samples and each median is the
    // mean of the middle two.
    if (i == 0) continue;
    lumivoMs.push_back(l.ms);
    bareMs.push_back(b.ms);
    lumivoBytes.push_back(static_cast<double>(l.idleBytes));
    bareBytes.push_back(static_cast<double>(b.idleBytes));
    controlsBytes.push_back(static_cast<double>(c.idleBytes));
  }
  const double startL = Median(lumivoMs), startB = Median(bareMs);
  const double memL = Median(lumivoBytes), memB = Median(bareBytes), memC = Median(controlsBytes);
  const double sizeB = FileSize(bare);
  std::vector<Figure> figures = {
      Compared("Start-up to window shown (median of 10)", Ms(startL), "bare Win32 window: " + Ms(startB),
               startL / startB, 1.15),
      // The seek bar and the volume are the system's trackbars, so that
      // screen readers see them; the floor pays for that library too.
      Compared("Private memory when idle (median of 10)", Bytes(memL),
               "bare_controls.exe, a window with a trackbar and a line of text: " + Bytes(memC) +
                   " (bare_window.exe alone: " + Bytes(memB) + ")",
               memL / memC, 1.4),
      FileSizeFigure("lumivo.exe file size (64-bit, as packaged)", lumivo, sizeB),
  };
  // The 32-bit program is held to the same limit and compared with the same bare_window.exe size
  // as the 64-bit one.
  if (!lumivo32.empty()) figures.push_back(FileSizeFigure("lumivo.exe file size (32-bit)", lumivo32, sizeB));
  figures.push_back(IconFigure(lumivo));
  return figures;
}

}  // namespace bench
