// Reading the history at start-up: the lock, the file and the parse of a
// history of 1000 entries, against reading the same file's bytes alone.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "History.h"
#include "HistoryStore.h"
#include "LinuxBenches.h"
#include "StateStore.h"

namespace bench {

namespace {

constexpr int kRuns = 50;
constexpr double kBoundMs = 5;

// The file read whole with plain calls: open, size, read, close.
bool PlainRead(const std::string& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool ok = fstat(fd, &info) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(info.st_size));
    // A read that returns fewer bytes than fstat gave counts as a failure, so bytes is never
    // reported good with an unfilled tail.
    ok = read(fd, &bytes[0], bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  close(fd);
  return ok;
}

}  // namespace

std::vector<Figure> HistoryFigures() {
  const std::string what = "Reading the history of 1000 entries at start-up: lock, read, parse (median of 50)";
  char folder[] = "/tmp/lumivo-bench-state-XXXXXX";
  if (!mkdtemp(folder)) return {Failed(what, "no scratch folder")};
  const char* kept = getenv("XDG_STATE_HOME");
  // Copied because the setenv below may invalidate the pointer getenv returned; afterwards kept
  // only tells whether the variable was set at all.
  const std::string keptValue = kept ? kept : "";
  setenv("XDG_STATE_HOME", folder, 1);

  lumivo::History history;
  for (int i = 0; i < 1000; ++i) {
    // The number i keeps the keys distinct while i % 7 spreads them over seven folders: i = 8
    // gives "Series 1/episode-8". The tail holds non-ASCII bytes. A hex escape swallows every hex
    // digit that follows, so the space and the dot after the escapes matter.
    const std::string key = "/home/ann/Videos/Series " + std::to_string(i % 7) + "/episode-" + std::to_string(i) +
                            " \xe2\x80\x94 caf\xc3\xa9.flv";
    history.Opened(key, 50'000'000 + i, 1'700'000'000'000ull + i);
    history.Left(key, 50'000'000 + i, 60.0 + i, 1'700'000'000'000ull + i);
  }
  std::vector<Figure> figures;
  const std::string file = std::string(folder) + "/lumivo/history";
  std::string plain;
  if (!tk::SaveHistory(history) || !PlainRead(file, plain)) {
    figures.push_back(Failed(what, "the file could not be written"));
  } else {
    std::vector<double> loads, reads;
    size_t entries = 0;
    for (int run = 0; run < kRuns; ++run) {
      double start = NowMs();
      const lumivo::History loaded = tk::LoadHistory();
      // The clock is read while loaded is still alive, so freeing its entries is not part of the
      // load time.
      loads.push_back(NowMs() - start);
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
    figure.floor = "the same file read whole (open, read): " + MsSpread(reads);
    // The 1e-3 stands in when the median read is 0, to avoid dividing by zero: a 2 ms load would
    // then give 2000.
    figure.ratio = Times(load / (read > 0 ? read : 1e-3));
    // The entry count, taken from the last run, guards against a fast load that lost entries.
    // Exactly 5 ms already fails.
    figure.failed = entries != 1000 || !(load < kBoundMs);
    figure.bound = std::string("under 5 ms: ") + (figure.failed ? "NOT HELD" : "held");
    figures.push_back(figure);
  }
  // Files go first, then the inner folder, then the outer one, since rmdir removes only empty
  // folders.
  unlink(file.c_str());
  unlink((file + ".lock").c_str());
  rmdir((std::string(folder) + "/lumivo").c_str());
  rmdir(folder);
  if (kept) {
    setenv("XDG_STATE_HOME", keptValue.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
  return figures;
}

}  // namespace bench
