// A test program that ends its one case the way LUMIVO_PROBE_END says:
// pass, fail, skip, exit-early (code 0 before gtest reports the case),
// crash-after-report, wine-crash-after-report (Wine's crash line, then
// exit code 0, as Wine now and then gives), no-start (exit code 1 before
// gtest prints anything, as a program Wine failed to start), or
// no-start-once (that, only while the file LUMIVO_PROBE_MARK is missing; it
// is made). run_gtest_case.py is tested on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* End() {
  const char* end = std::getenv("LUMIVO_PROBE_END");
  return end ? end : "pass";
}

// Before gtest's main: the program never gets as far as its first line.
const bool kStarted = [] {
  const char* end = End();
  const char* mark = std::getenv("LUMIVO_PROBE_MARK");
  if (std::strcmp(end, "no-start") == 0) std::_Exit(1);
  if (std::strcmp(end, "no-start-once") == 0 && mark) {
    if (FILE* seen = std::fopen(mark, "r")) {
      std::fclose(seen);
    } else if (FILE* made = std::fopen(mark, "w")) {
      std::fclose(made);
      std::_Exit(1);
    }
  }
  return true;
}();

TEST(Probe, Case) {
  const char* end = End();
  if (std::strcmp(end, "fail") == 0) ADD_FAILURE() << "told to fail";
  if (std::strcmp(end, "skip") == 0) GTEST_SKIP() << "told to skip";
  if (std::strcmp(end, "exit-early") == 0) std::exit(0);
  if (std::strcmp(end, "crash-after-report") == 0) std::atexit([] { std::abort(); });
  if (std::strcmp(end, "wine-crash-after-report") == 0) {
    std::atexit([] {
      std::fputs("wine: Unhandled page fault on write access to 0000000000000000, starting debugger...\n", stderr);
      std::_Exit(0);
    });
  }
}

TEST(Probe, Other) {}

}  // namespace
