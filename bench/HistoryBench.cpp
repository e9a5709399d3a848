// Reading the history at start-up: the lock, the file and the parse of a
// history of 1000 entries, against reading the same file's bytes alone.
#include <windows.h>

#include "Benches.h"
#include "History.h"
#include "HistoryStore.h"
#include "StateStore.h"

namespace bench {

namespace {

constexpr int kRuns = 50;
constexpr double kBoundMs = 5;

// The file read whole with plain calls: open, size, read, close.
bool PlainRead(const std::wstring& path, std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  DWORD got = 0;
  bool ok = GetFileSizeEx(file, &size) != 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    // A short read counts as a failure. An empty file passes, with 0 bytes asked for and 0 got.
    ok = ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size();
  }
  CloseHandle(file);
  return ok;
}

}  // namespace

std::vector<Figure> HistoryFigures() {
  const std::string what = "Reading the history of 1000 entries at start-up: lock, read, parse (median of 50)";
  wchar_t kept[MAX_PATH * 4] = {};
  const DWORD keptLength = GetEnvironmentVariableW(L"LOCALAPPDATA", kept, MAX_PATH * 4);
  // LOCALAPPDATA points at the scratch folder from before the history is saved until the last
  // load; the value read above is put back at the end.
  SetEnvironmentVariableW(L"LOCALAPPDATA", ScratchDir().c_str());

  lumivo::History history;
  // The number in the file name makes each path distinct, while the folders repeat every seven: i
  // = 8 gives "Series 1" and "episode-8". The dash and the accented letter put non-ASCII text in
  // the keys' source paths.
  for (int i = 0; i < 1000; ++i) {
    const std::wstring path = L"C:\\Users\\ann\\Videos\\Series " + std::to_wstring(i % 7) + L"\\episode-" +
                              std::to_wstring(i) + L" \u2014 caf\u00e9.flv";
    const std::string key = lumivo::HistoryKeyOf(path);
    history.Opened(key, 50'000'000 + i, 1'700'000'000'000ull + i);
    history.Left(key, 50'000'000 + i, 60.0 + i, 1'700'000'000'000ull + i);
  }
  std::vector<Figure> figures;
  const std::wstring file = tk::StateFolder() + tk::kHistoryFileName;
  std::string plain;
  // This first plain read checks that the saved file is there and supplies the size shown in the
  // row's title; it is not timed.
  if (!tk::SaveHistory(history) || !PlainRead(file, plain)) {
    figures.push_back(Failed(what, "the file could not be written"));
  } else {
    std::vector<double> loads, reads;
    size_t entries = 0;
    // Load and plain read alternate, so a slow spell of the machine touches both sets of samples.
    for (int run = 0; run < kRuns; ++run) {
      double start = NowMs();
      const lumivo::History loaded = tk::LoadHistory();
      loads.push_back(NowMs() - start);
      // Only the count from the last load reaches the check below.
      entries = loaded.Entries().size();
      // A string of its own each time, as the history's read has.
      std::string bytes;
      start = NowMs();
      PlainRead(file, bytes);
      reads.push_back(NowMs() - start);
    }
    const double load = Median(loads), read = Median(reads);
    Figure figure;
    figure.what = what + ", " + Bytes(static_cast<double>(plain.size())) + " file";
    figure.lumivo = MsSpread(loads);
    figure.floor = "the same file read whole (CreateFileW, ReadFile): " + MsSpread(reads);
    // A median read of 0 is replaced by 0.001 ms, which keeps the division finite.
    figure.ratio = Times(load / (read > 0 ? read : 1e-3));
    // The bound is on the load time itself, not on the ratio, and exactly 5 ms already fails. A
    // load that lost entries fails too, however fast it was.
    figure.failed = entries != 1000 || !(load < kBoundMs);
    figure.bound = std::string("under 5 ms: ") + (figure.failed ? "NOT HELD" : "held");
    figures.push_back(figure);
  }
  // A null value removes the variable again when it was not set before.
  SetEnvironmentVariableW(L"LOCALAPPDATA", keptLength ? kept : nullptr);
  return figures;
}

}  // namespace bench
