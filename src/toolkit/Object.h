// Common base of everything that can send an event, so handlers take a sender.
#pragma once

namespace tk {

class Object {
 public:
  virtual ~Object() = default;
};

}  // namespace tk
