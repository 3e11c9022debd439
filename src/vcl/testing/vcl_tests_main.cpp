// src/vcl/testing/vcl_tests_main.cpp
#include <gtest/gtest.h>

#include "vcl/testing/WineSetup.h"

// The parent returns its child's result; only a process that wasn't relaunched runs tests.
int main(int argc, char** argv) {
  int exit_code = 0;
  if (vcl::testing::RelaunchWithUnmanagedWindows(&exit_code)) return exit_code;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
