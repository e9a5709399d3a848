// The programs the benchmarks start, watch and end, each by its own id.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// Starts words[0] (a path) with words as its arguments, its output and
// errors thrown away. Its input is /dev/null, or with `input` a pipe whose
// writing end comes back there, as the player's slave input is.
// With input, the write end of a pipe to its standard input; with output,
// the read end of one from its standard output and error.
bool Start(const std::vector<std::string>& words, pid_t& pid, int* input = nullptr, int* output = nullptr);
// Asks it to end (SIGTERM) and reaps it; kills it when it has not ended
// within patienceMs. False when it had to be killed.
bool End(pid_t pid, double patienceMs);
// Whether it still runs (a zombie does not).
bool Running(pid_t pid);

// Runs words to its end with its output and errors read from a pipe, as
// Lumivo reads its probe's; the milliseconds from the start to its end, or
// -1 when it did not start or did not end well.
double RunToEnd(const std::vector<std::string>& words);

// User plus system CPU time of the process, all its threads, no children.
bool CpuMs(pid_t pid, double& ms);
// Every thread's voluntary and involuntary context switches so far: how
// often the process has been woken.
bool ContextSwitches(pid_t pid, long& count);
// Waits until the process has used no CPU for quietMs; false when it kept
// busy for patienceMs.
bool WaitUntilQuiet(pid_t pid, double quietMs, double patienceMs);

// Its pages no other process maps (Private_Clean and Private_Dirty of
// /proc/<pid>/smaps_rollup), in bytes.
struct PrivateMemory {
  double clean = 0;
  double dirty = 0;
};
bool ReadPrivateMemory(pid_t pid, PrivateMemory& memory);

// A child of parent whose command is name; 0 when it has none.
pid_t ChildNamed(pid_t parent, const std::string& name);
// Among the parent's mplayer children, the play run: the one given a window
// (-wid); the identify run may run beside it.
pid_t PlayRunOf(pid_t parent);
// The program's full path as the shell finds it; empty when not found.
std::string OnPath(const std::string& program);

}  // namespace bench
