// The clock the Linux figures are timed by.
#include <time.h>

#include "BenchFigures.h"

namespace bench {

double NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace bench
