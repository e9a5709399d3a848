/*
 * Turns benchmark measurements into rows of a Markdown table and the exit code that goes with
 * them. Samples become text through Median and a unit writer, Compared or Failed puts that text in
 * a Figure with its failed flag, and PrintTable folds the flags into 0 or 1. SelectGroups and
 * Wanted share one string, so the selection has to be made before the groups are asked for.
 */
#include "BenchFigures.h"

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

std::string selected;

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Spread(const std::vector<double>& samples, std::string (*write)(double)) {
  if (samples.empty()) return "no samples";
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  return write(Median(samples)) + " (" + write(*low) + " to " + write(*high) + ")";
}

}  // namespace

// The outer commas make Wanted match whole names: "open,cpu" is kept as ",open,cpu,", which holds
// ",cpu," but not ",pen,".
void SelectGroups(const std::string& commaList) { selected = "," + commaList + ","; }

bool Wanted(const char* group) {
  return selected.empty() || selected.find("," + std::string(group) + ",") != std::string::npos;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  // Sorting works on the by-value copy, so callers keep their sample order. 1, 2, 3, 10 gives (2 +
  // 3) / 2 = 2.5.
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

Figure Failed(const std::string& what, const std::string& why) { return {what, "failed: " + why, "", "", "", true}; }

Figure Compared(const std::string& what, const std::string& lumivo, const std::string& floor, double ratio,
                double most) {
  // A NaN or infinite ratio, as a zero floor gives, compares false here and so counts as not held.
  const bool held = ratio <= most;
  return {what, lumivo, floor, Times(ratio), Format("at most %.2f x: ", most) + (held ? "held" : "NOT HELD"), !held};
}

std::string Ms(double ms) { return ms < 10 ? Format("%.3f ms", ms) : Format("%.1f ms", ms); }
std::string Bytes(double bytes) {
  return bytes >= 1 << 20 ? Format("%.2f MiB", bytes / (1 << 20)) : Format("%.1f KiB", bytes / 1024);
}
std::string Times(double ratio) { return Format("%.2f x", ratio); }
std::string Percent(double ratio) { return Format("%.2f %%", ratio * 100); }
std::string MsSpread(const std::vector<double>& samples) { return Spread(samples, Ms); }
std::string BytesSpread(const std::vector<double>& samples) { return Spread(samples, Bytes); }

int PrintTable(const std::vector<Figure>& figures) {
  std::printf("| Figure | Lumivo | Floor (same run) | Ratio | Bound |\n|---|---|---|---|---|\n");
  bool failed = false;
  for (const Figure& f : figures) {
    std::printf("| %s | %s | %s | %s | %s |\n", f.what.c_str(), f.lumivo.c_str(), f.floor.c_str(), f.ratio.c_str(),
                f.bound.c_str());
    failed = failed || f.failed;
  }
  return failed ? 1 : 0;
}

}  // namespace bench
