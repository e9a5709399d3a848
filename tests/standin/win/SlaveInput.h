// The reading side of the slave channel: a thread reads standard input and
// keeps its lines until the frame loop takes them, as MPlayer's main loop
// takes its commands once a frame.
#pragma once
#include <string>
#include <vector>

namespace standin {

struct SlaveQueue;

class SlaveInput {
 public:
  // False when standard input is null or no pipe or file: then there is no
  // slave channel and Take stays empty.
  bool Start();
  // A stalled or hung player reads nothing, so a writer's pipe fills up as
  // it would with the real one. A read already waiting still completes.
  void Hold(bool held);
  std::vector<std::string> Take();

 private:
  SlaveQueue* shared_ = nullptr;  // outlives this object: the thread runs to the end of the process
};

}  // namespace standin
