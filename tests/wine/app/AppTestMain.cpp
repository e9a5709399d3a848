// One application object for the whole run, as the program has.
#include <gtest/gtest.h>

#include "Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tk::TheApplication().Initialize();
  tk::TheApplication().SetMainFormOnTaskBar(true);
  tk::TheApplication().SetTitle(L"Lumivo");
  return RUN_ALL_TESTS();
}
