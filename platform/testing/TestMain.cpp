/*
 * Runs the tests inside a test home, set up before the watching thread starts because it changes
 * the environment.
 */
#include <gtest/gtest.h>

#include "platform/testing/HangStacks.h"
#include "platform/testing/TestHome.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  yrel::testing::SetUpTestHome();
  yrel::testing::PrintStacksWhenStillRunning();
  int result = RUN_ALL_TESTS();
  yrel::testing::TearDownTestHome();
  return result;
}
