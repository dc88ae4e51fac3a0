/*
 * Checks that debug texts gather in one process-wide log, which each test clears first because
 * earlier output would otherwise show up in its result.
 */
#include "platform/base/DebugOutput.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugOutput, TextsAreKeptInOrderUntilCleared) {
  yrel::platform::ClearDebugOutputLog();
  OutputDebugString("event 1\n");
  OutputDebugString(nullptr);
  OutputDebugString("event 2\n");
  EXPECT_EQ(yrel::platform::DebugOutputLog(), "event 1\nevent 2\n");
  yrel::platform::ClearDebugOutputLog();
  EXPECT_EQ(yrel::platform::DebugOutputLog(), "");
}

TEST(DebugOutput, TheLogKeepsTheLatestTextWithinItsLimit) {
  yrel::platform::ClearDebugOutputLog();
  const std::string block(1000, 'x');
  // The loop stops once more than the limit has been written, so "last" fits only if older text is
  // dropped.
  for (size_t written = 0; written <= yrel::platform::kDebugOutputLimit; written += block.size())
    OutputDebugString(block.c_str());
  OutputDebugString("last");
  const std::string log = yrel::platform::DebugOutputLog();
  EXPECT_EQ(log.size(), yrel::platform::kDebugOutputLimit);
  EXPECT_EQ(log.substr(log.size() - 4), "last");
  yrel::platform::ClearDebugOutputLog();
}

}  // namespace
