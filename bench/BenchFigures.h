// The benchmarks' table, the same on every system: its figures, how they
// are written, which groups run.
#pragma once
#include <string>
#include <vector>

namespace bench {

// --only: a comma list of groups; empty runs them all.
void SelectGroups(const std::string& commaList);
bool Wanted(const char* group);

// Milliseconds on the system's monotonic clock.
double NowMs();
double Median(std::vector<double> values);

// One line of the table: what is measured, Lumivo's figure, its floor
// measured in the same run, how the two compare, and the bound the figure
// is held to (empty: none), with whether it held.
struct Figure {
  std::string what;
  std::string lumivo;
  std::string floor;
  std::string ratio;
  std::string bound;
  bool failed = false;
};

// A figure that could not be measured.
Figure Failed(const std::string& what, const std::string& why);
// Lumivo's ratio to its floor, held to at most `most` times.
Figure Compared(const std::string& what, const std::string& lumivo, const std::string& floor, double ratio,
                double most);

std::string Ms(double ms);
std::string Bytes(double bytes);
std::string Times(double ratio);
std::string Percent(double ratio);
// The median and, in brackets, the lowest and highest sample: "12.3 ms (11.0 ms to 15.2 ms)".
std::string MsSpread(const std::vector<double>& samples);
std::string BytesSpread(const std::vector<double>& samples);

// The Markdown table on standard output; 1 when a figure failed or missed its bound.
int PrintTable(const std::vector<Figure>& figures);

}  // namespace bench
