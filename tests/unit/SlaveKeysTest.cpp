#include "SlaveKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace lumivo {
namespace {

TEST(SlaveKeys, PauseAndTheTenSecondSeeksOnly) {
  const struct {
    uint16_t key;
    const char* command;
  } cases[] = {
      {112, "pause"}, {0x27, "seek 10 0"}, {0x25, "seek -10 0"},
      // The P shortcut's own key, modifier bits and high bytes are not ours to send.
      {'P', nullptr}, {0, nullptr}, {0x26, nullptr}, {0x28, nullptr}, {'M', nullptr},
      {27, nullptr}, {112 | 0x2000, nullptr}, {0x27 | 0x4000, nullptr}, {0x125, nullptr},
      {0xFFFF, nullptr},
  };
  for (const auto& c : cases) {
    const char* command = SlaveCommandForKey(c.key);
    if (c.command == nullptr) {
      EXPECT_EQ(command, nullptr) << c.key;
    } else {
      ASSERT_NE(command, nullptr) << c.key;
      EXPECT_EQ(std::string(command), c.command) << c.key;
    }
  }
}

}  // namespace
}  // namespace lumivo
